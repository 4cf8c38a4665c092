#pragma once
// What one window offers the others. A window implements the interface and the program hands it
// out by id (Program::port), so no window needs another window's header.
#include "platform/forms/controls.h"

#include <cstdint>

// The register window's word path: every window sends its SPI words through it.
class SpiPort {
public:
    virtual void SPIout(int32_t code) = 0;

protected:
    ~SpiPort() = default;
};

// The register window's FIN and offset DAC boxes: the front panel's force voltage reads the FIN
// gain and offset codes from them and copies its codes into them (texts only, nothing is sent).
class ForceDacBoxes {
public:
    virtual forms::Entry& txtFINx1() = 0;
    virtual forms::Entry& txtFINM() = 0;
    virtual forms::Entry& txtFINC() = 0;
    virtual forms::Entry& OFFSETx1_0() = 0;

protected:
    ~ForceDacBoxes() = default;
};

// A window whose pages another window opens it on.
class TabbedForm {
public:
    virtual forms::TabControl& mainTabs() = 0;

protected:
    ~TabbedForm() = default;
};
