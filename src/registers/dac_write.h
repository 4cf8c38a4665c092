#pragma once
// The "WRITE DAC REG" tab: DAC code boxes with their gain and offset registers, the force-voltage
// readout, the offset and DGS boxes, the ramp and the place of the reference choice.
#include "platform/forms/controls.h"
#include "words/dac.h"

#include <array>
#include <cstdint>
#include <map>

class RegisterTabs;

class DacWritePanel {
public:
    DacWritePanel(RegisterTabs& window, QWidget* vrefFrame);
    void outputV();

    // ---- key handlers (each passes the key on unchanged, so takes it by value) ----
    void txtstart_KeyPress(int KeyAscii);
    void txtFINx1_KeyPress(int KeyAscii);
    void txtFINM_KeyPress(int KeyAscii);
    void txtFINC_KeyPress(int KeyAscii);
    void txtDGS_KeyPress(int KeyAscii);
    void OFFSETx1_KeyPress(int Index, int KeyAscii);
    void txtCLLx1_KeyPress(int Index, int KeyAscii);
    void txtCLLM_KeyPress(int Index, int KeyAscii);
    void txtCLLC_KeyPress(int Index, int KeyAscii);
    void txtCLHx1_KeyPress(int Index, int KeyAscii);
    void txtCLHM_KeyPress(int Index, int KeyAscii);
    void txtCLHC_KeyPress(int Index, int KeyAscii);
    void txtCPLx1_KeyPress(int Index, int KeyAscii);
    void txtCPLM_KeyPress(int Index, int KeyAscii);
    void txtCPLC_KeyPress(int Index, int KeyAscii);
    void txtCPHx1_KeyPress(int Index, int KeyAscii);
    void txtCPHM_KeyPress(int Index, int KeyAscii);
    void txtCPHC_KeyPress(int Index, int KeyAscii);
    // ---- ramp ----
    void txtRAMP_KeyPress(int KeyAscii);
    void txtRampStep_KeyPress(int KeyAscii);
    void txtRCLKDiv_KeyPress(int KeyAscii);
    void cmdENRAMP_Click();
    void cmdINTRAMP_Click();
    void cmdReadEnableRamp_Click();

    // ---- controls ----
    forms::TabControl* tabDACS;
    forms::Entry* txtstart;
    forms::Entry* txtFINx1;
    forms::Entry* txtFINM;
    forms::Entry* txtFINC;
    forms::Entry* OFFSETx1_0;   // OFFSETx1(0), the only element of its array
    forms::Entry* txtDGS;
    forms::Entry* txtOutputV;
    // The clamp boxes are arrays whose only element is 4.
    std::map<int, forms::Entry*> txtCLLx1, txtCLLM, txtCLLC;
    std::map<int, forms::Entry*> txtCLHx1, txtCLHM, txtCLHC;
    // Comparator boxes, element r = row r.
    std::array<forms::Entry*, 8> txtCPLx1{}, txtCPLM{}, txtCPLC{};
    std::array<forms::Entry*, 8> txtCPHx1{}, txtCPHM{}, txtCPHC{};
    forms::Entry* txtRAMP;
    forms::Entry* txtRampStep;
    forms::Entry* txtRCLKDiv;
    forms::Button* cmdENRAMP;
    forms::Button* cmdINTRAMP;
    forms::Button* cmdReadEnableRamp;
    forms::Entry* txtRampStatus;

private:
    QWidget* buildRampTab();
    QWidget* buildFinTab();
    QWidget* buildClampTab();
    QWidget* buildComparatorTab();
    QWidget* buildSideColumn(QWidget* vrefFrame);

    // One code box: the entry procedure, then the word to the register.
    bool writeCode(forms::Entry& box, int keyAscii, int address, const QString& message, uint32_t maximum = 0xFFFF);
    void writeComparator(std::array<forms::Entry*, 8>& boxes, int Index, int keyAscii, dac::ComparatorSide side, int k);
    // The clamp m and c boxes load their x1 again, as its box reads, unchecked.
    void resendClampX1(const std::map<int, forms::Entry*>& x1Boxes, int Index, int address);
    void load(uint32_t code, int address);
    void rampEntry(forms::Entry& box, int keyAscii, int address, uint32_t maximum, const QString& message);

    RegisterTabs& w_;
};
