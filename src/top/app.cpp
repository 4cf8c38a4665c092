/*
 * Maps a form id to its window and gives typed access to the same windows. Both routes end in
 * reach, which asks the registry for the window and supplies a factory that builds it with this
 * App as its Program. The window headers are included here because building a window and returning
 * it as a Form need the complete class.
 */
#include "top/app.h"

#include "diagnostics/about_box.h"
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "front_panel/front_panel.h"
#include "measure/measure_window.h"
#include "registers/main_window.h"
#include "registers/measout_gain_dialog.h"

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
