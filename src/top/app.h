#pragma once
// The program with its windows: the one place that knows every window class. It builds each
// window at its first reference and hands it out by id to the windows below.
#include "app/program.h"

class frmMAINQX7310;
class frmMEASOUTGAIN;
class frmMain;
class frmMeasure;
class frmDIAG;
class frmCompensation;
class frmAbout;

class App final : public Program {
public:
    using Program::Program;

    forms::Form& form(FormId id) override;

    // Windows, created at first reference.
    ::frmMAINQX7310& frmMAINQX7310();
    ::frmMEASOUTGAIN& frmMEASOUTGAIN();
    ::frmMain& frmMain();
    ::frmMeasure& frmMeasure();
    ::frmDIAG& frmDIAG();
    ::frmCompensation& frmCompensation();
    ::frmAbout& frmAbout();

private:
    // Made at its first reference, with its run-starting buttons guarded.
    template <class Window>
    Window& reach();
};
