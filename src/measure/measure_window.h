#pragma once
// The measurement window: sweeps, measurements against time and settling tests on the board ADC.
#include "app/run_context.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <QAction>
#include <functional>
#include <vector>

class Program;
class TimeRunPanel;
class SettlingPanel;
namespace chart { class StripChart; }

class frmMeasure : public forms::Form {
    Q_OBJECT
public:
    explicit frmMeasure(Program& program);
    ~frmMeasure() override;
    Program& program() { return program_; }
    void Form_Load() override;

    // ---- public operations ----
    void SweepV(const float& gain, const int32_t& il);
    void cboSweepI_Click();
    QString NumberToHex(const int32_t& number, int16_t length) const;

    // ---- runs ----
    // The preparation of the sweep and the time run, with this window's lists and DPS 1 word;
    // clearResults empties the calling run's own result boxes (between the two range
    // applications).
    RunSetup PrepareRun(std::function<void()> clearResults);
    // The conversion, the clock wait and the event pass of this window's runs.
    RunContext runContext;
    // A run has left point handles on the sweep chart / the time chart ("No Handles" hides them).
    bool sweepChartHandles = false;
    bool timeChartHandles = false;

    // ---- handlers ----
    void cmdPlot_Click();
    void Strip1_PointSelected(double x);
    void txtstartV_KeyPress(int& keyAscii);
    void txtendV_KeyPress(int& keyAscii);
    void txtstep_KeyPress(int& keyAscii);
    // The force-voltage entry check on any box (the time run's force box uses it too).
    void forceVoltageKeyPress(forms::Entry* box, int& keyAscii);

    void SSTab1_Click(int previousTab);
    void cboMeasureVI_Click();
    void cboDela_Click();
    void cboMDelay_Click();
    void optRef_Click(int index);
    void txtVREF_KeyPress(int& keyAscii);
    void Check1_Click();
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
    forms::TabControl* SSTab1;
    forms::Frame* fraMeasure;
    forms::Combo* cboMeasureVI;
    forms::Frame* fraRange;
    forms::Combo* cboSweepI;
    forms::Frame* fraCycle;
    forms::Combo* cboDela;
    forms::Frame* fraSample;
    forms::Combo* cboMDelay;
    forms::Frame* fraVref;
    forms::OptionGroup* optRef;
    forms::Entry* txtVREF;
    forms::Entry* Text1;
    forms::Label* lblREADSPI;
    forms::Check* Check1;
    forms::Button* cmdEXIT;

    // Sweep tab.
    forms::Entry* txtstartV;
    forms::Entry* txtendV;
    forms::Entry* txtstep;
    forms::Entry* txtstart;
    forms::Entry* txtend;
    forms::Entry* txtstepcode;
    forms::Button* cmdPlot;
    forms::ListBox* List1;
    forms::Button* cmdCOPYTOCLIP;
    forms::Entry* txtmin;
    forms::Entry* txtMax;
    forms::Entry* txtdifff;
    forms::Entry* Text2;
    forms::Entry* Text3;
    forms::TabControl* SSTab2;
    chart::StripChart* Strip1;
    forms::Frame* FrmHELP;
    forms::Label* Label16;
    forms::Label* Label30;

    // Time tab: its help frame and copy button; the panel holds the rest.
    forms::Button* cmdCopy;
    forms::Frame* Frame9;
    forms::Label* Label29;
    forms::Label* Label17;

    QAction* mnuClose;
    QAction* menuExit;
    QAction* mnuMain;
    QAction* mnuDiag;
    QAction* mnuComp;
    QAction* menuAbout;

    // The tabs 1 and 2 of SSTab1 (their pages carry a QVBoxLayout).
    TimeRunPanel* timeRun = nullptr;
    SettlingPanel* settling = nullptr;

    int32_t MeasPmuWord = 0;
    int16_t MeasureMode = 0;

    // Sweep arrays, indices 0..N of the last sweep (AdcVolts and MeasVolts also the time run's).
    std::vector<double> SweepCodes, SweepVolts, AdcVolts, MeasVolts, SweepCurrent, LinearityError;

private:
    // Sweep rows measured but not yet in List1 (they go in a few times a second).
    void flushSweepRows();
    QStringList sweepRows_;
    Program& program_;
};
