#pragma once
// The "READ DAC REG" tab: selector lists that build the read words, the three read buttons, the
// ramp read-back, and the FIN x1 read when the DAC tab control turns to a FIN DAC tab.
#include "platform/forms/controls.h"

#include <cstdint>

class RegisterTabs;
class DacWritePanel;

// What a box shows for an answer A to the read of the register at `address`: A less the address
// bits, or A's bits 15..0 when that difference is negative or above `widest` (an answer that
// carries another address, or none without a board).
int32_t answerLessAddress(int32_t answer, int address, int32_t widest);

class DacReadPanel {
public:
    // The FIN x1 read follows the DAC tab control of the write tab.
    DacReadPanel(RegisterTabs& window, DacWritePanel& dac);

    void cboCOMPDACs_Click();
    void cboCurrentRange_Click();
    void Combo2_Click();
    void cboCLAMPS_Click();
    void cboDAC_Click();
    void cmdREADCOMPDACs_Click();
    void cmdREADCLAMPDACs_Click();
    void cmdREADDAC_Click();
    void cmdREADRAMPREGS_Click();
    void tabDACS_Click(int previousTab);

    // ---- controls ----
    forms::Combo* cboCOMPDACs;
    forms::Combo* cboCurrentRange;
    forms::Combo* Combo2;
    forms::Combo* cboCLAMPS;
    forms::Combo* cboDAC;
    forms::Button* cmdREADCOMPDACs;
    forms::Button* cmdREADCLAMPDACs;
    forms::Button* cmdREADDAC;
    forms::Button* cmdREADRAMPREGS;
    forms::Entry* txtDACcomp;
    forms::Entry* txtDACC;
    forms::Entry* txtDaccode;
    forms::Entry* txtOFFSET;
    forms::Entry* txtRRampEnd;
    forms::Entry* txtRRampStep;   // shows the RCLK divider (register 0x40)
    forms::Entry* txtRRCLKDiv;    // shows the step size (register 0x3F)

    // The read words are the program's (CompSel, CompRangeRead, ...): they outlive this window.

private:
    // Sends a read word, fetches the answer and shows it in the answer box, the code box and the bit display.
    int32_t readInto(int32_t readWord, forms::Entry* codeBox);
    void paintAnswer(int32_t answer);
    void finX1Into(forms::Entry* box);

    RegisterTabs& w_;
    DacWritePanel& dac_;
};
