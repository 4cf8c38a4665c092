#include "measure/time_run.h"

#include "measure/measure_window.h"

TimeRunPanel::TimeRunPanel(frmMeasure& window) : w_(window) {}
