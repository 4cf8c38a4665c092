#pragma once
// DPS register 1 (address 0x02, the program's PMU register): the write tab "WRITE DPS1 REG" and
// the read-back tab "READ DPS1 REG" of the register-level window.
#include "platform/forms/controls.h"

#include <QStringList>
#include <array>
#include <cstdint>

class RegisterTabs;

class Dps1Panel {
public:
    explicit Dps1Panel(RegisterTabs& window);

    void chkENABLECH_Click();
    void cboCurrent_Click();
    void cboCompare_Click();
    void cboMEASURE_Click();
    void chkMEASOUT_Click();
    void chkCLAMPEN_Click();
    void cmdWRITEPMU_Click();
    void READPMU_Click();
    void cboCurrent_KeyPress(int& keyAscii);
    void cboCompare_KeyPress(int& keyAscii);
    void cboMEASURE_KeyPress(int& keyAscii);

    // ---- tab 1 "WRITE DPS1 REG" ----
    // The channel-enable and clamp-enable frames also take the board-pin boxes.
    forms::Frame* fraChannelEnable;   // "CHANNEL ENABLE", QVBoxLayout
    forms::Frame* fraForceMeasure;    // "FORCE AND MEASURE"
    forms::Frame* fraClampEnable;     // "CLAMP Enable (OR Function)", QVBoxLayout
    forms::Check* chkENABLECH;
    forms::Combo* cboCurrent;
    forms::Combo* cboCompare;
    forms::Combo* cboMEASURE;
    forms::Check* chkMEASOUT;
    forms::Check* chkCLAMPEN;
    forms::Button* cmdWRITEPMU;

    // ---- tab 6 "READ DPS1 REG" ----
    forms::Button* READPMU;
    std::array<forms::Label*, 6> RPMU{};

private:
    void showWord();
    RegisterTabs& w_;
};
