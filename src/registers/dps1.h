#pragma once
// DPS register 1 (address 0x02, the program's PMU register): the write tab "WRITE DPS1 REG" and
// the read-back tab "READ DPS1 REG" of the register-level window.
#include "platform/forms/controls.h"

#include <QStringList>
#include <array>
#include <cstdint>

class frmMAINQX7310;

// Masks of the DPS register 1 fields; each keeps the address (bit 17) and clears the reserved
// bit 14 and the unused bits 3..0 with its field.
namespace pmumask {
constexpr int32_t kChannelEnable = 0x23FF0;      // clears bit 15
constexpr int32_t kRange = 0x287F0;              // clears bits 13..11
constexpr int32_t kCompare = 0x2B9F0;            // clears bits 10..9
constexpr int32_t kMeasoutSource = 0x2BF10;      // clears bits 7..5
constexpr int32_t kMeasoutEnable = 0x2BEF0;      // clears bit 8
constexpr int32_t kClampEnable = 0x2BFE0;        // clears bit 4
constexpr int32_t kWrite = 0x2FFF0;              // what WRITE sends: bits 3..0 cleared
constexpr int32_t kChannelEnableBit = 0x8000;
constexpr int32_t kCompareLow = 0x200;
constexpr int32_t kCompareHigh = 0x400;
constexpr int32_t kMeasoutEnableBit = 0x100;
constexpr int32_t kClampEnableBit = 0x10;
constexpr int32_t kReadWord = 0x820000;
}  // namespace pmumask

// Items of the compare and MEASOUT lists, the same in both windows.
QStringList compareItems();
QStringList measureItems();

class Dps1Panel {
public:
    explicit Dps1Panel(frmMAINQX7310& window);

    void chkENABLECH_Click();
    void cboCurrent_Click();
    void cboCompare_Click();
    void cboMEASURE_Click();
    void chkMEASOUT_Click();
    void chkCLAMPEN_Click();
    void cmdWRITEPMU_Click();
    void READPMU_Click();
    void cboCurrent_KeyPress(int& keyAscii);
    void cboCompare_KeyPress(int& keyAscii);
    void cboMEASURE_KeyPress(int& keyAscii);

    // ---- tab 1 "WRITE DPS1 REG" ----
    // The channel-enable and clamp-enable frames also take the board-pin boxes.
    forms::Frame* fraChannelEnable;   // "CHANNEL ENABLE", QVBoxLayout
    forms::Frame* fraForceMeasure;    // "FORCE AND MEASURE"
    forms::Frame* fraClampEnable;     // "CLAMP Enable (OR Function)", QVBoxLayout
    forms::Check* chkENABLECH;
    forms::Combo* cboCurrent;
    forms::Combo* cboCompare;
    forms::Combo* cboMEASURE;
    forms::Check* chkMEASOUT;
    forms::Check* chkCLAMPEN;
    forms::Button* cmdWRITEPMU;

    // ---- tab 6 "READ DPS1 REG" ----
    forms::Button* READPMU;
    std::array<forms::Label*, 6> RPMU{};

private:
    void showWord();
    frmMAINQX7310& w_;
};
