#pragma once
// What the front panel's field groups reach of their window: the program, the frames they fill,
// the write and read boxes and the window routines they call. The window implements it and hands
// it to each group it builds, so no group needs the window's header.
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <cstdint>

class Program;

class FrontPanelFrames {
public:
    explicit FrontPanelFrames(Program& program) : program_(program) {}

    Program& program() { return program_; }
    // The window itself, owner of the option groups a field group builds.
    virtual forms::Form& form() = 0;
    // Shows a word in txtWrite and sends it: the front panel's fields go out at once.
    virtual void showAndSend(int32_t word) = 0;
    virtual void SetIrangeList() = 0;
    virtual void cmdManualComp_Click() = 0;   // the button lives with the compensation fields

    forms::Entry* txtWrite = nullptr;
    forms::Entry* txtRead = nullptr;

    // Frames that the field groups fill.
    forms::Frame* fraCompensation = nullptr;
    forms::Frame* fraOtherSettings = nullptr;
    forms::Frame* fraForceAndMeasure = nullptr;
    forms::Frame* fraForceVoltage = nullptr;
    forms::Frame* fraClamps = nullptr;

protected:
    ~FrontPanelFrames() = default;
    Program& program_;
};
