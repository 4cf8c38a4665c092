#pragma once
// The front panel: the window shown after start-up, working in engineering units.
#include "platform/forms/controls.h"
#include "front_panel/front_panel_frames.h"
#include "platform/forms/registry.h"

#include <QAction>
#include <cstdint>
#include <memory>

class Program;
class SystemDps1Twins;
class Dps2CompTwins;
class AlarmIndicators;

namespace clamps { enum class Side; }

class frmMain final : public forms::Form, public FrontPanelFrames {
    Q_OBJECT
public:
    explicit frmMain(Program& program);
    ~frmMain() override;
    void Form_Load() override;

    void cboCurrent_Click();
    void SetIrangeList() override;
    void optRef_Click(int index);

    // ---- what its field groups use ----
    forms::Form& form() override { return *this; }
    void showAndSend(int32_t word) override;

    // ---- navigation, reset and exit ----
    void Command1_Click();
    void mnuSweep_Click();
    void Command2_Click();
    void mnuDiag_Click();
    void Command3_Click();
    void mnuComp_Click();
    void mnuIndi_Click();
    void cmdManualComp_Click() override;
    void Command6_Click();
    void mnuAbout_Click();
    void cmdEXIT_Click();
    void mnuExit_Click();
    void cmdRESET_Click();
    // ---- register reads ----
    void Command4_Click();
    void readDPS2_Click();
    void readSYS_Click();
    void Command5_Click();
    void readcomp2_Click();

    // ---- force voltage, offset, clamps (the keys go on to their boxes unchanged) ----
    void txtV_KeyPress(int KeyAscii);
    void OFFSETx1_KeyPress(int Index, int KeyAscii);
    void txtclamph_KeyPress(int KeyAscii);
    void txtClampl_KeyPress(int KeyAscii);
    void txtEXT1rsense_KeyPress(int KeyAscii);
    void txtEXT2Rsense_KeyPress(int KeyAscii);

    // ---- controls ----
    forms::Combo* cboCurrent;
    forms::Label* lblmA;
    forms::OptionGroup* optRef;
    forms::Entry* txtVREF;

    forms::Button* Command4;    // "READ DPS1"
    forms::Button* readDPS2;
    forms::Button* readSYS;
    forms::Button* Command5;    // "READ COMP1"
    forms::Button* readcomp2;
    forms::Button* Command6;    // "LOAD DACS"
    forms::Button* Command1;    // "SWEEP VOLTAGES - USE ADC"
    forms::Button* Command2;    // "DIAGNOSTIC FUNCTIONS"
    forms::Button* Command3;    // "COMPENSATION SETTINGS"
    forms::Button* cmdRESET;
    forms::Button* cmdEXIT;

    forms::Entry* txtV;
    forms::Entry* OFFSETx1_0;   // OFFSETx1(0), the only element of its array
    forms::Entry* txtOutputV;
    forms::Entry* txtDaccode;
    forms::Entry* txtOutputVl;  // "Z/S"
    forms::Entry* txtOutputVh;  // "F/S"

    forms::Entry* txtclamph;
    forms::Entry* txtClampl;
    forms::Entry* txtEXT1rsense;
    forms::Entry* txtEXT2Rsense;

    QAction* mnuExit;
    QAction* mnuSweep;
    QAction* mnuDiag;
    QAction* mnuIndi;
    QAction* mnuComp;
    QAction* mnuAbout;

    forms::Frame* fraVref;

    std::unique_ptr<SystemDps1Twins> sysTwins;
    std::unique_ptr<Dps2CompTwins> dps2Twins;
    std::unique_ptr<AlarmIndicators> alarms;

private:
    // F/S and Z/S for the present codes; false (readouts left as they were) when a code box
    // holds no 16-bit code.
    bool outputVrange();
    void SetForceV();
    void readRegister(int32_t readWord);
    void clampEntry(forms::Entry& box, clamps::Side side, int keyAscii);
    void rsenseEntry(forms::Entry& box, int keyAscii);
    void buildForceVoltage();
    void orderOtherSettings();
    QWidget* buildButtons(QWidget* parent);
};

// Range names of the front panel's current list: the full set and the halved set.
QStringList fullRangeNames();
QStringList halvedRangeNames();
