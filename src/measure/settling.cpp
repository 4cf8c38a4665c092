#include "measure/settling.h"

#include "measure/measure_window.h"

SettlingPanel::SettlingPanel(frmMeasure& window) : w_(window) {}
