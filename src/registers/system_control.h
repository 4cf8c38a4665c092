#pragma once
// The system control register (address 0x01): the write tab "WRITE SYSTEM CONTROL REG" and the
// read-back tab "READ SYSTEM CONTROL REG" of the register-level window.
#include "platform/forms/controls.h"

#include <QStringList>
#include <cstdint>

class frmMAINQX7310;

// Masks of the system control fields. Each keeps the register address (bit 16) and clears the
// unused bits 8..0 or 7..0 along with its field, as the handlers of both windows apply them.
namespace sysmask {
constexpr int32_t kTempField = 0x13FFF;          // clears bits 15..14
constexpr int32_t kTempLowest = 0x3FE00;         // index 0 also clears bits 8..0
constexpr int32_t kTemp120 = 0x4000;
constexpr int32_t kTemp110 = 0x8000;
constexpr int32_t kMeasoutGainFifth = 0x2000;    // bit 13 set: gain 0.2
constexpr int32_t kMeasoutGainOne = static_cast<int32_t>(0xFFFFDF00);   // clears bit 13 and 7..0
constexpr int32_t kImeasGainTen = 0x1000;        // bit 12 set: gain 10
constexpr int32_t kImeasGainTwenty = static_cast<int32_t>(0xFFFFEF00);  // clears bit 12 and 7..0
constexpr int32_t kWindowComparator = 0x400;
constexpr int32_t kWindowComparatorOff = static_cast<int32_t>(0xFFFFFA00);  // clears 10, 8..0
constexpr int32_t kFinToGround = 0x800;
constexpr int32_t kFinToGroundOff = static_cast<int32_t>(0xFFFFF600);       // clears 11, 8..0
constexpr int32_t kPowerUp = 0x200;
constexpr int32_t kPowerDown = 0x1FC00;          // clears bits 9..0
constexpr int32_t kReadWord = 0x810000;
}  // namespace sysmask

// Items of the lists, the same in both windows.
QStringList tempsetItems();
QStringList measoutGainItems();
QStringList imeasGainItems();

class SystemControlPanel {
public:
    explicit SystemControlPanel(frmMAINQX7310& window);

    void tempset_Click();
    void MEASOUTG_Click();
    void IMEASG_Click();
    void CPEN_Click();
    void chkFINGND_Click();
    void chkPD_Click();
    void cmdWRITESYS_Click();
    void readSYS_Click();
    void tempset_KeyPress(int& keyAscii);
    void MEASOUTG_KeyPress(int& keyAscii);
    void IMEASG_KeyPress(int& keyAscii);

    // ---- tab 0 "WRITE SYSTEM CONTROL REG" ----
    forms::Frame* fraThermal;      // "DIE THERMAL SHUTDOWN"
    forms::Frame* fraGain;         // "GAIN SETTING"
    forms::Frame* fraWindow;       // "WINDOW COMPARATOR EN"
    forms::Combo* tempset;
    forms::Combo* MEASOUTG;
    forms::Combo* IMEASG;
    forms::Check* CPEN;
    forms::Check* chkFINGND;
    forms::Check* chkPD;
    forms::Button* cmdWRITESYS;

    // ---- tab 5 "READ SYSTEM CONTROL REG" ----
    forms::Button* readSYS;
    forms::Label* lbltemp;
    forms::Label* lblGAIN1;
    forms::Label* lblGAIN0;
    forms::Label* lblfin;
    forms::Label* lblcpo;
    forms::Label* lblPD;

private:
    void showWord();
    frmMAINQX7310& w_;
};
