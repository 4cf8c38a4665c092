#pragma once
// Controls that act on the evaluation board rather than on a device register: the multiplexer,
// the /HW-INH and clamp-enable pins, one ADC conversion, the device reset, the raw SPI word box
// and the silicon revision read through the device's test registers.
#include "platform/forms/controls.h"

#include <cstdint>

class RegisterTabs;
class Dps1Panel;

namespace board_controls {
// The device's own code that opens its test registers, written to the access register 0x56.
constexpr int32_t kTestModeAccessCode = 0x4A3C;
constexpr int32_t kTestAccessWord = 0x560000 | kTestModeAccessCode;
constexpr int32_t kTestModeWord = 0x56E0F4;
constexpr int32_t kRevisionSelectWord = 0x520050;
constexpr int32_t kRevisionReadWord = 0xD30000;
constexpr int32_t kTestCloseWord = 0x56E0F6;
constexpr uint32_t kMaximumWord = 0xFFFFFF;
extern const QString kWordRangeMessage;   // "Number too large. Please reenter code between 0 and xFFFFFF."
}  // namespace board_controls

class BoardControlsPanel {
public:
    // The two pin boxes sit in the DPS 1 tab's frames.
    BoardControlsPanel(RegisterTabs& window, Dps1Panel& dps1);

    void Check1_Click();
    void optComp0_Click(int index);
    void chkHWINHB_Click();
    void chkCLEN_Click();
    void cmdREADADC_Click();
    void cmdRESET_Click();
    void Text1_KeyPress(int keyAscii);
    void Text1_LostFocus();
    void Command1_Click();

    // Frame "QXM9071 CH Select", beside the tabs
    forms::Check* Check1;
    forms::OptionGroup* optComp0;
    forms::Button* cmdREADADC;
    forms::Button* cmdRESET;
    // Tab 1
    forms::Check* chkHWINHB;
    forms::Check* chkCLEN;
    // Tab 0
    forms::Button* Command1;
    forms::Entry* Text2;

private:
    RegisterTabs& w_;
};
