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
    Q_UNREACHABLE();
}

::frmMAINQX7310& App::frmMAINQX7310()
{
    return registry().get<::frmMAINQX7310>([this] { return new ::frmMAINQX7310(*this); });
}

::frmMEASOUTGAIN& App::frmMEASOUTGAIN()
{
    return registry().get<::frmMEASOUTGAIN>([this] { return new ::frmMEASOUTGAIN(*this); });
}

::frmMain& App::frmMain()
{
    return registry().get<::frmMain>([this] { return new ::frmMain(*this); });
}

::frmMeasure& App::frmMeasure()
{
    return registry().get<::frmMeasure>([this] { return new ::frmMeasure(*this); });
}

::frmDIAG& App::frmDIAG()
{
    return registry().get<::frmDIAG>([this] { return new ::frmDIAG(*this); });
}

::frmCompensation& App::frmCompensation()
{
    return registry().get<::frmCompensation>([this] { return new ::frmCompensation(*this); });
}

::frmAbout& App::frmAbout()
{
    return registry().get<::frmAbout>([this] { return new ::frmAbout(*this); });
}
