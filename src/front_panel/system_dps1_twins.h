#pragma once
// The front panel's twins of the system control and DPS register 1 fields. Unlike their
// register-level twins, their handlers send the word at once.
#include "platform/forms/controls.h"

class FrontPanelFrames;

class SystemDps1Twins {
public:
    explicit SystemDps1Twins(FrontPanelFrames& window);

    void tempset_Click();
    void MEASOUTG_Click();
    void IMEASG_Click();
    void chkPD_Click();
    void chkENABLECH_Click();
    void cboCompare_Click();
    void cboMEASURE_Click();
    void chkCLAMPEN_Click();

    forms::Frame* fraCompare;   // "COMPARE"
    forms::Frame* fraGain;      // "GAIN SETTING"
    forms::Frame* fraThermal;   // "DIE THERMAL SHUTDOWN"
    forms::Combo* tempset;
    forms::Combo* MEASOUTG;
    forms::Combo* IMEASG;
    forms::Check* chkPD;
    forms::Check* chkENABLECH;
    forms::Combo* cboCompare;
    forms::Combo* cboMEASURE;
    forms::Check* chkCLAMPEN;

private:
    FrontPanelFrames& w_;
};
