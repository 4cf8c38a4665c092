#pragma once
// Alarm setup register (0x06) on "ALARM SETUP REG" and the alarm status register (0x43, with its
// read-and-clear address 0x44) on "READ ALARM STATUS".
#include "platform/forms/controls.h"

#include <QColor>
#include <array>
#include <cstdint>

class frmMAINQX7310;

namespace alarmreg {
constexpr int32_t kAddressBits = 0x060000;
constexpr int32_t kStatusReadWord = 0xC30000;
constexpr int32_t kStatusReadClearWord = 0xC40000;

// Box n (1..10) sets one LATCH or DISABLE bit, 15 down to 6; its mask clears that bit together
// with bits 5..0 and 23..20 and keeps the address and the other nine alarm bits.
struct SetupBit { int bit; int32_t mask; };
constexpr std::array<SetupBit, 10> kSetupBits{{{15, 0xF7FC0}, {14, 0xFBFC0}, {13, 0xFDFC0}, {12, 0xFEFC0},
                                               {11, 0xFF7C0}, {10, 0xFFBC0}, {9, 0xFFDC0}, {8, 0xFFEC0},
                                               {7, 0xFFF40}, {6, 0xFFF80}}};
int32_t withSetupBox(int32_t word, int box, bool checked);

// A status bit of 1 means no alarm.
const QColor kOkColour(0, 128, 0);
const QColor kAlarmColour(255, 0, 0);
// What temperature indicator i (0: latched bit 15, 1: live bit 14) shows for a status answer.
struct IndicatorState { QColor colour; QString caption; };
IndicatorState temperatureState(int32_t answer, int indicator);
}  // namespace alarmreg

class AlarmPanel {
public:
    explicit AlarmPanel(frmMAINQX7310& window);

    void chk1_Click();
    void chk2_Click();
    void chk3_Click();
    void chk4_Click();
    void chk5_Click();
    void chk6_Click();
    void chk7_Click();
    void chk8_Click();
    void chk9_Click();
    void chk10_Click();
    void cmdALAM_Click();
    void READCOMP_Click();
    void READALARM_Click();

    // "ALARM SETUP REG": chk1 .. chk10 stand under bits 15 .. 6 of txtWALM.
    forms::Check* chk1;
    forms::Check* chk2;
    forms::Check* chk3;
    forms::Check* chk4;
    forms::Check* chk5;
    forms::Check* chk6;
    forms::Check* chk7;
    forms::Check* chk8;
    forms::Check* chk9;
    forms::Check* chk10;
    forms::Button* cmdALAM;
    // "READ ALARM STATUS"
    forms::Button* READCOMP;
    forms::Button* READALARM;
    std::array<forms::Indicator*, 2> cmdTEMP{};   // under bits 15 and 14 of txtALM

private:
    forms::Check* box(int n) const;
    void setupBox_Click(int n);
    void statusRead(int32_t readWord);
    frmMAINQX7310& w_;
};
