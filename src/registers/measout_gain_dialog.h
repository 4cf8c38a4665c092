#pragma once
// The MEASOUT gain confirmation: gain 1 needs the board's link 4 out. Shown modeless when gain 1 is
// chosen; the device already has gain 1 by then, and neither button sends anything.
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

class Program;

class frmMEASOUTGAIN final : public forms::Form {
    Q_OBJECT
public:
    explicit frmMEASOUTGAIN(Program& program);

    void cmdOK_Click();
    void cmdSysInfo_Click();

    QWidget* picture;
    forms::Label* lblChange;
    forms::Label* lblLink;
    forms::Label* lblUpdates;
    forms::Button* cmdOK;
    forms::Button* cmdSysInfo;

private:
    Program& program_;
};
