#pragma once
// The diagnostics window: the diagnostic register (DIAG path, TSENSE point, force-amplifier stage
// test), its read-back, and the temperature sensor tab with the thermal log.
#include "app/run_context.h"
#include "platform/forms/click_label.h"
#include "platform/forms/controls.h"
#include "platform/forms/help_frame.h"
#include "platform/forms/registry.h"

#include <QAction>
#include <cstdint>
#include <functional>

class Program;
namespace chart { class StripChart; }

class frmDIAG final : public forms::Form {
    Q_OBJECT
public:
    explicit frmDIAG(Program& program);
    ~frmDIAG() override;
    Program& program() { return program_; }

    // ---- public procedures ----
    QString NumberToHex(int32_t number, int16_t length) const;
    void DecToBinRDIAG(int32_t& word);
    void DecToBinDIAG(int32_t& word);
    void optTSENSE_Click(int index);

    // ---- diagnostic register ----
    void Form_Load() override;
    void optDIAGA_Click(int index);
    void optDIAGB_Click(int index);
    void optTESTFORCE_Click(int index);
    void optMEASAB_Click(int index);
    void cmdWRITEDIAGREG_Click();
    void cmdREADDIAG_Click();
    void cmdRESET_Click();
    void SSTab2_Click(int previousTab);
    void cmdEXIT_Click();
    void menuExit_Click();
    void mnuClose_Click();
    void menuAbout_Click();
    void mnuComp_Click();
    void mnuMain_Click();
    void mnuSweep_Click();

    // ---- temperature sensor and thermal log ----
    void cmdReadI2C_Click();
    void cmdREADTempSensor_Click();
    void cmdwriteTempSensor_Click();
    void txtAddrPtr_KeyPress(int& keyAscii);
    void txtPTR_KeyPress(int& keyAscii);
    void txtdata_KeyPress(int& keyAscii);
    void cmdPLOTTEMP_Click();
    void Check1_Click();
    void cboDelay_Click();
    void Check2_Click();
    void cmdCopy_Click();
    void Strip1_PointSelected(double x);
    void Label29_Click();
    void Label30_Click();

    // ---- controls ----
    forms::TabControl* SSTab2;
    forms::OptionGroup* optDIAGA;
    forms::OptionGroup* optDIAGB;
    forms::OptionGroup* optTSENSE;
    forms::OptionGroup* optTESTFORCE;
    forms::OptionGroup* optMEASAB;
    forms::Button* cmdWRITEDIAGREG;
    forms::Button* cmdREADDIAG;
    forms::Button* cmdRESET;
    forms::Button* cmdEXIT;
    forms::BitDisplay* txtRD1;
    forms::BitDisplay* txtCP1;
    forms::Frame* frmDiagREG;
    forms::Frame* frmDIAGA;
    forms::Frame* frmwrite;
    forms::Entry* Text1;
    forms::Label* lblREADSPI;
    QAction* mnuClose;
    QAction* menuExit;
    QAction* mnuSweep;
    QAction* mnuMain;
    QAction* mnuComp;
    QAction* menuAbout;

    forms::Button* cmdReadI2C;
    forms::Entry* txtLocal;
    forms::Entry* txtExt;
    forms::Entry* txtAddrPtr;
    forms::Button* cmdREADTempSensor;
    forms::Entry* txttempdata;
    forms::Entry* txtPTR;
    forms::Entry* txtdata;
    forms::Button* cmdwriteTempSensor;
    forms::Button* cmdPLOTTEMP;
    forms::Check* Check1;
    forms::Combo* cboDelay;
    forms::Entry* txtcount;
    forms::Check* Check2;
    chart::StripChart* Strip1;
    forms::Entry* txtY;
    forms::Entry* txtX;
    forms::ListBox* List2;
    forms::Button* cmdCopy;
    forms::ClickLabel* Label29;
    forms::HelpFrame* FrmHELP;
    forms::ClickLabel* Label30;

private:
    void buildRegisterTabs();
    void buildTemperatureTab(QWidget* page);
    // Makes the edited word DiagWord, sends it and shows it.
    void setDiagField(int32_t word);
    void sendDiag(int32_t word);
    void paintDiag();
    // A sensor register from a box's text; refuses and returns false when there is none.
    bool sensorValue(forms::Entry* box, uint32_t& value);
    void hexKeyPress(forms::Entry* box, int& keyAscii);

    Program& program_;
    // The thermal log's clock and event pass.
    RunContext runContext;
};
