#pragma once
// The system control register (address 0x01): the write tab "WRITE SYSTEM CONTROL REG" and the
// read-back tab "READ SYSTEM CONTROL REG" of the register-level window.
#include "platform/forms/controls.h"

#include <QStringList>
#include <cstdint>

class RegisterTabs;

class SystemControlPanel {
public:
    explicit SystemControlPanel(RegisterTabs& window);

    void tempset_Click();
    void MEASOUTG_Click();
    void IMEASG_Click();
    void CPEN_Click();
    void chkFINGND_Click();
    void chkPD_Click();
    void cmdWRITESYS_Click();
    void readSYS_Click();
    // The lists take no typing: these discard the key.
    void tempset_KeyPress(int& keyAscii);
    void MEASOUTG_KeyPress(int& keyAscii);
    void IMEASG_KeyPress(int& keyAscii);

    // ---- tab 0 "WRITE SYSTEM CONTROL REG" ----
    forms::Frame* fraThermal;      // "DIE THERMAL SHUTDOWN"
    forms::Frame* fraGain;         // "GAIN SETTING"
    forms::Frame* fraWindow;       // "WINDOW COMPARATOR EN"
    forms::Combo* tempset;
    forms::Combo* MEASOUTG;
    forms::Combo* IMEASG;
    forms::Check* CPEN;
    forms::Check* chkFINGND;
    forms::Check* chkPD;
    forms::Button* cmdWRITESYS;

    // ---- tab 5 "READ SYSTEM CONTROL REG" ----
    forms::Button* readSYS;
    forms::Label* lbltemp;
    forms::Label* lblGAIN1;
    forms::Label* lblGAIN0;
    forms::Label* lblfin;
    forms::Label* lblcpo;
    forms::Label* lblPD;

private:
    void showWord();
    RegisterTabs& w_;
};
