#pragma once
// The measurement window: sweeps, measurements against time and settling tests on the board ADC.
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <QAction>

class Program;
class TimeRunPanel;
class SettlingPanel;

class frmMeasure : public forms::Form {
    Q_OBJECT
public:
    explicit frmMeasure(Program& program);
    ~frmMeasure() override;
    Program& program() { return program_; }
    void Form_Load() override;

    void optRef_Click(int index);
    void cboMeasureVI_Click();
    void mnuClose_Click();
    QString NumberToHex(const int32_t& number, int16_t length) const;

    forms::TabControl* SSTab1;
    forms::Combo* cboMeasureVI;
    forms::OptionGroup* optRef;
    forms::Entry* txtVREF;
    forms::Entry* Text1;
    forms::Label* lblREADSPI;
    QAction* mnuClose;
    QAction* menuExit;
    QAction* mnuMain;

    // The tabs 1 and 2 of SSTab1.
    TimeRunPanel* timeRun = nullptr;
    SettlingPanel* settling = nullptr;

    int32_t MeasPmuWord = 0;
    int16_t MeasureMode = 0;

private:
    Program& program_;
};
