#include "top/app.h"

#include "diagnostics/about_box.h"
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "diagnostics/temp_sensor.h"
#include "front_panel/front_panel.h"
#include "measure/measure_window.h"
#include "measure/settling.h"
#include "measure/sweep_panel.h"
#include "measure/time_run.h"
#include "registers/main_window.h"
#include "registers/measout_gain_dialog.h"

#include <type_traits>
#include <vector>

namespace {

// The one table of what a run refuses: the buttons that start a run or a test sequence. A second
// run from a running run's event pass would clear the lists and arrays under it and mix two runs
// in one list, and a test sequence would write its words between the run's requests and wait
// inside its event pass. Every other control of every window stays live during a run.
template <class Window>
std::vector<forms::Button*> runStarters([[maybe_unused]] Window& w)
{
    if constexpr (std::is_same_v<Window, ::frmMeasure>)
        return {w.sweep->cmdPlot, w.timeRun->cmdPlotit, w.settling->cmdRangeChange, w.settling->cmdWRITESET};
    else if constexpr (std::is_same_v<Window, ::frmDIAG>)
        return {w.tempSensor->cmdPLOTTEMP};
    else
        return {};
}

}  // namespace

template <class Window>
Window& App::reach()
{
    return registry().get<Window>([this] {
        auto* window = new Window(*this);
        for (forms::Button* button : runStarters(*window))
            button->refuseDuringRuns(run());
        return window;
    });
}

forms::Form& App::form(FormId id)
{
    switch (id) {
    case FormId::frmMAINQX7310: return frmMAINQX7310();
    case FormId::frmMEASOUTGAIN: return frmMEASOUTGAIN();
    case FormId::frmMain: return frmMain();
    case FormId::frmMeasure: return frmMeasure();
    case FormId::frmDIAG: return frmDIAG();
    case FormId::frmCompensation: return frmCompensation();
    case FormId::frmAbout: return frmAbout();
    }
    // The switch has no default, so a new FormId needs its own case; reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

::frmMAINQX7310& App::frmMAINQX7310() { return reach<::frmMAINQX7310>(); }
::frmMEASOUTGAIN& App::frmMEASOUTGAIN() { return reach<::frmMEASOUTGAIN>(); }
::frmMain& App::frmMain() { return reach<::frmMain>(); }
::frmMeasure& App::frmMeasure() { return reach<::frmMeasure>(); }
::frmDIAG& App::frmDIAG() { return reach<::frmDIAG>(); }
::frmCompensation& App::frmCompensation() { return reach<::frmCompensation>(); }
::frmAbout& App::frmAbout() { return reach<::frmAbout>(); }
