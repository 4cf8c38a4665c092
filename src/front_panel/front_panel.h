#pragma once
// The front panel: the window shown after start-up, working in engineering units.
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <QAction>

class Program;
class SystemDps1Twins;
class Dps2CompTwins;

class frmMain : public forms::Form {
    Q_OBJECT
public:
    explicit frmMain(Program& program);
    ~frmMain() override;
    void Form_Load() override;

    void cboCurrent_Click();
    void SetIrangeList();
    void optRef_Click(int index);
    Program& program() { return program_; }

    // Shows a word in txtWrite and sends it: the front panel's fields go out at once.
    void showAndSend(int32_t word);

    // ---- controls ----
    forms::Entry* txtWrite;
    forms::Entry* txtRead;
    forms::Combo* cboCurrent;
    forms::Label* lblmA;
    forms::OptionGroup* optRef;
    forms::Entry* txtVREF;
    QAction* mnuExit;

    // Frames that the field groups fill.
    forms::Frame* fraCompensation;
    forms::Frame* fraOtherSettings;
    forms::Frame* fraForceAndMeasure;
    forms::Frame* fraForceVoltage;
    forms::Frame* fraVref;
    forms::Frame* fraClamps;

    SystemDps1Twins* sysTwins = nullptr;
    Dps2CompTwins* dps2Twins = nullptr;

private:
    Program& program_;
};

// Range names of the front panel's current list: the full set and the halved set.
QStringList fullRangeNames();
QStringList halvedRangeNames();
