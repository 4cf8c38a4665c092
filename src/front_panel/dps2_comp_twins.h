#pragma once
// The front panel's twins of the DPS register 2 fields and its compensation register 1 controls;
// every change here goes out at once.
#include "platform/forms/controls.h"

#include <cstdint>

class frmMain;

// Field edits of the compensation register 1 image (address 0x04).
namespace comp1 {
constexpr int32_t kCapacitanceMask = 0x40F80;   // bits 15..12
constexpr int32_t kEsrMask = 0x4F080;           // bits 11..8
constexpr int32_t kModeMask = 0x4FF00;          // bit 7
int32_t withCapacitance(int32_t word, int index);
int32_t withEsr(int32_t word, int index);
// index 1: automatic compensation (bit 7 set); index 0: safe mode.
int32_t withCompensationMode(int32_t word, int index);
QStringList capacitanceItems();
QStringList esrItems();
}  // namespace comp1

class Dps2CompTwins {
public:
    explicit Dps2CompTwins(frmMain& window);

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
    frmMain& w_;
};
