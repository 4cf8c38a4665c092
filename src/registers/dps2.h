#pragma once
// DPS register 2 (address 0x03): system force/sense, slew rate, GPO, gang mode, 10k resistor and
// guard disable, written on "WRITE DPS2 REG" and read back as bits on "READ DPS2 REG".
#include "platform/forms/controls.h"
#include "words/dps2.h"

#include <cstdint>

class RegisterTabs;

class Dps2Panel {
public:
    explicit Dps2Panel(RegisterTabs& window);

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
    RegisterTabs& w_;
};

// Box labels and field captions of a DPS2 bit display, write and read tab alike.
void labelDps2Display(forms::BitDisplay& display);
