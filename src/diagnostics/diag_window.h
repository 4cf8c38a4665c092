#pragma once
// The diagnostics window: the diagnostic register (DIAG path, TSENSE point, force-amplifier stage
// test), its read-back, and the tab of the temperature sensor with the thermal log (its panel).
#include "diagnostics/diag_tabs.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <QAction>
#include <cstdint>
#include <memory>

class Program;
class TempSensorPanel;

class frmDIAG final : public forms::Form, public DiagTabs {
    Q_OBJECT
public:
    explicit frmDIAG(Program& program);
    ~frmDIAG() override;
    forms::Form& form() override { return *this; }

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
    void cmdWRITEDIAGREG_Click() override;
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
    QAction* mnuClose;
    QAction* menuExit;
    QAction* mnuSweep;
    QAction* mnuMain;
    QAction* mnuComp;
    QAction* menuAbout;

    // The temperature tab (tab 2).
    std::unique_ptr<TempSensorPanel> tempSensor;

private:
    void buildRegisterTabs();
    // Makes the edited word DiagWord, sends it and shows it.
    void setDiagField(int32_t word);
    void sendDiag(int32_t word);
    void paintDiag();
};
