#pragma once
// The front panel's alarm indicators: the alarm status register as twelve coloured buttons.
#include "platform/forms/controls.h"

#include <QColor>
#include <array>
#include <cstdint>

class FrontPanelFrames;

namespace alarmview {

struct IndicatorState {
    QColor colour;
    QString caption;
};

// Where bit b (15..4) is shown: the array's name and element; and its state for an answer.
struct Place {
    const char* array;
    int element;
};
Place placeOf(int bit);
const char* rowCaption(int row);   // 0 "TEMP" .. 5 "COMPARE"
IndicatorState stateOf(int32_t answer, int bit);

QColor green();
QColor red();

}  // namespace alarmview

class AlarmIndicators {
public:
    explicit AlarmIndicators(FrontPanelFrames& window);

    void cmdCheckAlarms_Click();
    void cmdCLEAR_Click();
    // Paints every indicator from one answer of the alarm status register.
    void showStatus(int32_t answer);
    forms::Indicator* indicator(int bit) const;

    forms::Frame* fraAlarms;
    std::array<forms::Indicator*, 2> cmdTEMP{}, cmdosalm{}, cmddut{}, cmdclamp{}, cmdguard{}, cmdcpo{};
    forms::Button* cmdCheckAlarms;
    forms::Button* cmdCLEAR;

private:
    void readStatus(int32_t readWord);
    FrontPanelFrames& w_;
};
