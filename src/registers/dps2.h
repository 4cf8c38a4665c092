#pragma once
// DPS register 2 (address 0x03): system force/sense, slew rate, GPO, gang mode, 10k resistor and
// guard disable, written on "WRITE DPS2 REG" and read back as bits on "READ DPS2 REG".
#include "platform/forms/controls.h"

#include <cstdint>

class frmMAINQX7310;

// Field edits of the DPS2 image, shared by this window and the front panel's twins so the word
// never depends on which handler ran last. Every mask keeps the address and the guard-disable
// bit 7, which follows its own check box only; bits 6..0 are cleared.
namespace dps2 {
constexpr int32_t kReadWord = 0x830000;
constexpr int32_t kGangModeMask = 0x3F980;
constexpr int32_t kSlewRateMask = 0x38F80;
constexpr int32_t kSysForceMask = 0x37F80;
constexpr int32_t kGpoMask = 0x3F780;
constexpr int32_t k10kMask = 0x3FE80;
constexpr int32_t kGuardKeepMask = 0x3FF80;    // before the guard box is read
constexpr int32_t kGuardClearMask = 0x3FF00;   // guard box unchecked

int32_t withGangMode(int32_t word, int index);      // bits 10..9
int32_t withSlewRate(int32_t word, int index);      // bits 14..12
int32_t withSysForce(int32_t word, int index);      // bit 15
int32_t withGpo(int32_t word, bool on);             // bit 11
int32_t with10k(int32_t word, bool on);             // bit 8
int32_t withGuardDisable(int32_t word, bool on);    // bit 7

QStringList gangModeItems();
QStringList slewRateItems();
QStringList sysForceItems();
}  // namespace dps2

class Dps2Panel {
public:
    explicit Dps2Panel(frmMAINQX7310& window);

    void cboSlave_Click();
    void cboSlew_Click();
    void cboSysforce_Click();
    void cboSysforce_KeyPress(int& keyAscii);
    void chkGPO_Click();
    void chk10k_Click();
    void Check2_Click();
    void cmdWriteDPS2_Click();
    void cmdReadDPS2_Click();

    // "WRITE DPS2 REG"
    forms::Combo* cboSlave;
    forms::Combo* cboSlew;
    forms::Combo* cboSysforce;
    forms::Check* chkGPO;
    forms::Check* chk10k;
    forms::Check* Check2;
    forms::Button* cmdWriteDPS2;
    // "READ DPS2 REG"
    forms::Button* cmdReadDPS2;

private:
    void showWord();
    frmMAINQX7310& w_;
};

// Box labels and field captions of a DPS2 bit display, write and read tab alike.
void labelDps2Display(forms::BitDisplay& display);
