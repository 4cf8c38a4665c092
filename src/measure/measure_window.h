#pragma once
// The measurement window: sweeps, measurements against time and settling tests on the board ADC.
#include "measure/measure_tabs.h"
#include "platform/forms/click_label.h"
#include "platform/forms/controls.h"
#include "platform/forms/help_frame.h"
#include "platform/forms/registry.h"

#include <QAction>
#include <array>
#include <functional>
#include <memory>

class Program;
class SweepPanel;
class TimeRunPanel;
class SettlingPanel;

class frmMeasure final : public forms::Form, public MeasureTabs {
    Q_OBJECT
public:
    explicit frmMeasure(Program& program);
    ~frmMeasure() override;
    void Form_Load() override;

    // ---- public operations (the sweep's and the time run's are their panels') ----
    void cboSweepI_Click();
    QString NumberToHex(int32_t number, int16_t length) const override;

    // ---- what its tab panels use ----
    forms::Form& form() override { return *this; }
    RunSetup PrepareRun(std::function<void()> clearResults) override;

    // ---- handlers ----
    void forceVoltageKeyPress(forms::Entry* box, int& keyAscii) override;

    void SSTab1_Click(int previousTab);
    void cboMeasureVI_Click() override;
    void cboDela_Click();
    void cboMDelay_Click();
    void optRef_Click(int index);
    void txtVREF_KeyPress(int& keyAscii);
    void Check1_Click() override;
    void cmdCOPYTOCLIP_Click();
    void cmdCopy_Click();
    void cmdEXIT_Click();
    void Label16_Click();
    void Label30_Click();
    void Label29_Click();
    void Label17_Click();
    void mnuClose_Click();
    void menuExit_Click();
    void mnuMain_Click();
    void mnuDiag_Click();
    void mnuComp_Click();
    void menuAbout_Click();

    // ---- controls ----
    forms::Frame* fraMeasure = nullptr;
    forms::Combo* cboMeasureVI = nullptr;
    forms::Frame* fraRange = nullptr;
    forms::Combo* cboSweepI = nullptr;
    forms::Frame* fraCycle = nullptr;
    forms::Combo* cboDela = nullptr;
    forms::Frame* fraSample = nullptr;
    forms::Combo* cboMDelay = nullptr;
    forms::Frame* fraVref = nullptr;
    forms::Check* Check1 = nullptr;
    forms::Button* cmdEXIT = nullptr;

    // Sweep tab: its help frame and copy button; the panel holds the rest.
    forms::Button* cmdCOPYTOCLIP = nullptr;
    forms::HelpFrame* FrmHELP = nullptr;
    forms::ClickLabel* Label16 = nullptr;
    forms::ClickLabel* Label30 = nullptr;

    // Time tab: its help frame and copy button; the panel holds the rest.
    forms::Button* cmdCopy = nullptr;
    forms::HelpFrame* Frame9 = nullptr;
    forms::ClickLabel* Label29 = nullptr;
    forms::ClickLabel* Label17 = nullptr;

    QAction* mnuClose = nullptr;
    QAction* menuExit = nullptr;
    QAction* mnuMain = nullptr;
    QAction* mnuDiag = nullptr;
    QAction* mnuComp = nullptr;
    QAction* menuAbout = nullptr;

    // The tabs of SSTab1 (the pages of tabs 1 and 2 carry a QVBoxLayout).
    std::unique_ptr<SweepPanel> sweep;
    std::unique_ptr<TimeRunPanel> timeRun;
    std::unique_ptr<SettlingPanel> settling;

    int32_t MeasPmuWord = 0;

private:
    // The frames and boxes that the settling tab hides.
    std::array<QWidget*, 7> settingsOfTheRuns() const;
    // The shared delays into the run's own; see MeasureTabs::runDelays.
    void takeRunDelays();
};
