/*
 * Declares a tabbed form that edits two compensation registers, one per tab, each with its own
 * write button, read button and bit display. The controls are public raw pointers without
 * initialisers, so none may be used before it has been assigned. The handlers are plain public
 * methods, which lets other code call them just as a click would.
 */
#pragma once
// The compensation window: compensation register 1 (safe mode or automatic compensation) and
// compensation register 2 (the manual network), loaded and read back; a schematic of the manual
// network shows each switch as the controls set it.
#include "app/ports.h"
#include "diagnostics/compensation_schematic.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"
#include "words/comp1.h"
#include "words/comp2.h"

#include <QAction>
#include <cstdint>

// Used only by reference here, so this forward declaration is enough and the header does not pull
// in the program's own.
class Program;

// Items of the compensation register 2 lists.
namespace comp2 {
QStringList rzItems();
QStringList rpItems();
QStringList gmItems();
}  // namespace comp2

class frmCompensation final : public forms::Form, public TabbedForm {
    Q_OBJECT
public:
    explicit frmCompensation(Program& program);
    void Form_Load() override;
    Program& program() { return program_; }
    // Dereferences SSTab1 without a null test, so it must not be called until the tab control
    // exists.
    forms::TabControl& mainTabs() override { return *SSTab1; }

    // ---- public procedures ----
    void DecToBinComp1(int32_t& word);
    // The parameter is a non-const reference: pass a variable, not a literal, and do not count on
    // its value being unchanged afterwards.
    void DecToBinComp2(int32_t& word);

    // ---- handlers ----
    void cboCR_Click();
    void cboRC_Click();
    void Option2_Click(int index);
    void chkManualMode_Click();
    void cboRZ_Click();
    void cboRp_Click();
    void cboGM_Click();
    void Option1_Click(int index);
    void chkCc1_Click();
    void chkCc2_Click();
    void chkCc3_Click();
    void cmdWriteCOMP1_Click();
    void cmdWriteCOMP2_Click();
    void cmdREADC1_Click();
    void cmdREADC2_Click();
    void cmdRESET_Click();
    void cmdEXIT_Click();
    void mnuEnd_Click();
    void mnuClose_Click();
    void mnuAbout_Click();
    void mnuDiag_Click();
    void mnuMain_Click();
    void mnuSweepM_Click();

    // ---- controls ----
    forms::TabControl* SSTab1;
    // tab 0
    forms::OptionGroup* Option2;
    forms::Combo* cboRC;
    forms::Combo* cboCR;
    forms::Label* lblMilli;
    forms::Label* lblOhm;
    forms::Label* lblMicroFarad;
    forms::Button* cmdWriteCOMP1;
    forms::Button* cmdREADC1;
    forms::BitDisplay* txtCP1;
    LoadPicture* picLoad;
    // tab 1
    forms::Check* chkManualMode;
    forms::Combo* cboRZ;
    forms::Combo* cboRp;
    forms::Combo* cboGM;
    forms::Check* chkCc1;
    forms::Check* chkCc2;
    forms::Check* chkCc3;
    forms::OptionGroup* Option1;
    forms::Button* cmdWriteCOMP2;
    forms::Button* cmdREADC2;
    forms::BitDisplay* txtCP2;
    CompensationSchematic* schematic;
    // outside the tabs
    forms::Entry* Text1;
    forms::Label* lblREADSPI;
    forms::Button* cmdRESET;
    forms::Button* cmdEXIT;
    QAction* mnuClose;
    QAction* mnuEnd;
    QAction* mnuSweepM;
    QAction* mnuDiag;
    QAction* mnuMain;
    QAction* mnuAbout;

private:
    void showWord(int32_t word);
    void setAutomaticControls(bool enabled);
    void ccSwitch(forms::Check* box, int k, SwitchLine& closed, SwitchLine& open);
    // A reference, so it stays bound for the window's whole life and the program has to outlive
    // it.
    Program& program_;
};
