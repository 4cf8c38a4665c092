#pragma once
// The front panel's twins of the DPS register 2 fields and its compensation register 1 controls;
// every change here goes out at once.
#include "platform/forms/controls.h"
#include "words/comp1.h"

#include <cstdint>

class FrontPanelFrames;

class Dps2CompTwins {
public:
    explicit Dps2CompTwins(FrontPanelFrames& window);

    void cboSysforce_Click();
    void cboSlew_Click();
    void chkGPO_Click();
    void cboSlave_Click();
    void chk10k_Click();
    void cboCR_Click();
    void cboRC_Click();
    void Option2_Click(int index);
    void cmdManualComp_Click();

    // "OTHER SETTINGS"
    forms::Frame* fraDps2Settings;   // the force/sense group, no caption
    forms::Frame* fraGangMode;       // "GANG MODE"
    forms::Check* chk10k;
    forms::Combo* cboSysforce;
    forms::Combo* cboSlew;
    forms::Check* chkGPO;
    forms::Combo* cboSlave;
    // "COMPENSATION"
    forms::OptionGroup* Option2;
    forms::Combo* cboRC;
    forms::Combo* cboCR;
    forms::Label* lblMilli;
    forms::Label* lblOhm;
    forms::Label* lblMicroFarad;
    forms::Button* cmdManualComp;

private:
    void sendComp1();
    FrontPanelFrames& w_;
};
