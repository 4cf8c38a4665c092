#pragma once
// What the measurement window's tab panels reach of it: the program, the run context, the shared
// boxes and lists, the results of the last run and the window routines they call. The window
// implements it and hands it to each panel it builds, so no panel needs the window's header.
#include "app/run_context.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <functional>
#include <vector>

class Program;

class MeasureTabs {
public:
    MeasureTabs(Program& program, forms::Form& window) : runContext(program, window), program_(program) {}

    Program& program() { return program_; }
    // The window itself: whether it is still loaded.
    virtual forms::Form& form() = 0;
    virtual QString NumberToHex(int32_t number, int16_t length) const = 0;

    // The preparation of the sweep and the time run, with this window's lists and DPS 1 word and
    // the run's delays; clearResults empties the calling run's own result boxes (between the two
    // range applications).
    virtual RunSetup PrepareRun(std::function<void()> clearResults) = 0;
    // The conversion, the clock wait and the event pass of this window's runs.
    RunContext runContext;
    // A run has left point handles on the sweep chart / the time chart ("No Handles" hides them).
    bool sweepChartHandles = false;
    bool timeChartHandles = false;

    // The force-voltage entry check on any box: the sweep's start and end boxes, the time run's
    // force box.
    virtual void forceVoltageKeyPress(forms::Entry* box, int& keyAscii) = 0;
    virtual void cboMeasureVI_Click() = 0;
    virtual void Check1_Click() = 0;

    forms::TabControl* SSTab1 = nullptr;
    forms::OptionGroup* optRef = nullptr;
    forms::Entry* txtVREF = nullptr;
    forms::Entry* Text1 = nullptr;
    forms::Label* lblREADSPI = nullptr;

    // The delays a sweep or time run waits by and counts its time column with: taken from the
    // shared values at the run's start, and followed by this window's own delay lists, which set
    // rest wait and cycle together. A delay another window sets during a run (the diagnostics
    // window's interval and load set the rest wait alone) waits for the next run.
    struct RunDelays {
        float settle = 0.0f, rest = 0.0f, cycle = 0.0f;
    };
    RunDelays runDelays;

    int16_t MeasureMode = 0;
    // ADC volts and measured voltages of the last sweep or time run, whichever ran last.
    std::vector<double> AdcVolts, MeasVolts;

protected:
    ~MeasureTabs() = default;
    Program& program_;
};
