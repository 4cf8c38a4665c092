#pragma once
// What the diagnostics window's tab panels reach of it: the program, the window itself, the READ
// word box and the register write that READ TEMPS runs first. The window implements it and hands
// it to each panel it builds, so no panel needs the window's header.
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

class Program;

class DiagTabs {
public:
    explicit DiagTabs(Program& program) : program_(program) {}

    Program& program() { return program_; }
    // The window itself: whether it is still loaded, the owner of a run's event pass.
    virtual forms::Form& form() = 0;
    // WRITE DIAG REG: the diagnostic register and DPS register 1 sent from their images.
    virtual void cmdWRITEDIAGREG_Click() = 0;

    forms::Label* lblREADSPI = nullptr;

protected:
    ~DiagTabs() = default;
    Program& program_;
};
