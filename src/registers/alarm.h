#pragma once
// Alarm setup register (0x06) on "ALARM SETUP REG" and the alarm status register (0x43, with its
// read-and-clear address 0x44) on "READ ALARM STATUS".
#include "platform/forms/controls.h"
#include "words/alarm.h"

#include <QColor>
#include <array>
#include <cstdint>

class RegisterTabs;

namespace alarmreg {
// A status bit of 1 means no alarm.
const QColor kOkColour(0, 128, 0);
const QColor kAlarmColour(255, 0, 0);
// What temperature indicator i (0: latched bit 15, 1: live bit 14) shows for a status answer.
struct IndicatorState { QColor colour; QString caption; };
IndicatorState temperatureState(int32_t answer, int indicator);
}  // namespace alarmreg

class AlarmPanel {
public:
    explicit AlarmPanel(RegisterTabs& window);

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
    RegisterTabs& w_;
};
