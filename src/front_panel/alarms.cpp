/*
 * Shows one status word from the device as six rows of two coloured indicators. The alarmview
 * functions hold the mapping from bits 15 to 4 to row, element, colour and caption, and
 * AlarmIndicators builds the widgets and paints them through that mapping. Either button leads to
 * readStatus, which sends a read word, fetches the answer, shows both words in the window's text
 * boxes and repaints every indicator. The window's fraOtherSettings frame and its layout must
 * exist before construction.
 */
#include "front_panel/alarms.h"

#include "app/program.h"
#include "front_panel/front_panel_frames.h"
#include "link/text_routines.h"
#include "words/alarm.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace alarmview {

namespace {

// One display row covers two adjacent status bits, leftBit and leftBit - 1, with a caption for
// each side and state.
struct Row {
    const char* caption;
    const char* array;
    int leftBit;
    const char* okLeft;
    const char* okRight;
    const char* alarmLeft;
    const char* alarmRight;
};

// Left column: the latched (L) bit; right column: the alarm's own bit.
const Row kRows[6] = {
    {"TEMP", "cmdTEMP", 15, "OK", "OK", "HOT", "HOT"},
    {"OPEN SENSE", "cmdosalm", 13, "OK", "OK", "Open", "Open"},
    {"DUTGND", "cmddut", 11, "OK", "OK", "Open", "Open"},
    {"CLAMP", "cmdclamp", 9, "OK", "OK", "CLAMP", "CLAMP"},
    {"GUARD", "cmdguard", 7, "OK", "OK", "s/c", "s/c"},
    {"COMPARE", "cmdcpo", 5, "L = 1", "H = 1", "L = 0", "H = 0"},
};

// bit must lie in 4 to 15. Bits 13 and 12 give 2 / 2 and 3 / 2, both row 1, while bit 3 would
// index past the last row.
const Row& rowOf(int bit) { return kRows[(15 - bit) / 2]; }

}  // namespace

QColor green() { return QColor(0, 128, 0); }
QColor red() { return QColor(255, 0, 0); }

const char* rowCaption(int row) { return kRows[row].caption; }

Place placeOf(int bit)
{
    const Row& r = rowOf(bit);
    return {r.array, r.leftBit == bit ? 0 : 1};
}

IndicatorState stateOf(int32_t answer, int bit)
{
    const Row& r = rowOf(bit);
    const bool left = r.leftBit == bit;
    // A set bit means OK and a clear bit means alarm, so the answer 0xBFFF, with just bit 14
    // clear, turns only the right TEMP indicator red.
    if ((answer >> bit) & 1)
        return {green(), QString::fromUtf8(left ? r.okLeft : r.okRight)};
    return {red(), QString::fromUtf8(left ? r.alarmLeft : r.alarmRight)};
}

}  // namespace alarmview

AlarmIndicators::AlarmIndicators(FrontPanelFrames& window) : w_(window)
{
    fraAlarms = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraAlarms"), QStringLiteral("ALARMS"));
    auto* grid = new QGridLayout(fraAlarms);
    grid->setVerticalSpacing(2);
    // The order must match kRows and the list in indicator(), because all three are indexed by the
    // same row number.
    std::array<forms::Indicator*, 2>* arrays[6] = {&cmdTEMP, &cmdosalm, &cmddut, &cmdclamp, &cmdguard, &cmdcpo};
    for (int row = 0; row < 6; ++row) {
        const int leftBit = 15 - 2 * row;
        const auto& r = alarmview::placeOf(leftBit);
        grid->addWidget(new QLabel(QString::fromUtf8(alarmview::rowCaption(row)), fraAlarms), row, 0);
        for (int element = 0; element < 2; ++element) {
            QString caption = QStringLiteral("OK");
            if (row == 5)
                caption = element == 0 ? QStringLiteral("L =  0") : QStringLiteral("H = 0");
            auto* ind = new forms::Indicator(fraAlarms, forms::elementName(QString::fromUtf8(r.array), element), caption);
            // This first look is set without asking the device; showStatus later replaces both
            // colour and caption.
            ind->setState(alarmview::green(), caption);
            ind->setMinimumWidth(60);
            (*arrays[row])[element] = ind;
            grid->addWidget(ind, row, 1 + element);
        }
    }
    cmdCheckAlarms = new forms::Button(fraAlarms, QStringLiteral("cmdCheckAlarms"), QStringLiteral("Check Alarm Status"),
                                       [this] { cmdCheckAlarms_Click(); });
    cmdCLEAR = new forms::Button(fraAlarms, QStringLiteral("cmdCLEAR"), QStringLiteral("CLEAR"),
                                 [this] { cmdCLEAR_Click(); });
    grid->addWidget(cmdCheckAlarms, 6, 0, 1, 2);
    grid->addWidget(cmdCLEAR, 6, 2);
    // The cast is unchecked and relies on the frame having a QVBoxLayout. Index 0 places the
    // alarms above whatever that layout already holds.
    static_cast<QVBoxLayout*>(w_.fraOtherSettings->layout())->insertWidget(0, fraAlarms);
}

forms::Indicator* AlarmIndicators::indicator(int bit) const
{
    const std::array<forms::Indicator*, 2>* arrays[6] = {&cmdTEMP, &cmdosalm, &cmddut, &cmdclamp, &cmdguard, &cmdcpo};
    return (*arrays[(15 - bit) / 2])[alarmview::placeOf(bit).element];
}

void AlarmIndicators::showStatus(int32_t answer)
{
    for (int bit = 15; bit >= 4; --bit) {
        const auto state = alarmview::stateOf(answer, bit);
        indicator(bit)->setState(state.colour, state.caption);
    }
}

void AlarmIndicators::readStatus(int32_t readWord)
{
    Program& p = w_.program();
    // The read word has to go out before USBRead24, since the answer fetched there is taken as the
    // reply to it.
    p.SPIout(readWord);
    const int32_t answer = p.board().USBRead24();
    w_.txtRead->setText(text::HexPad(answer, 6));
    w_.txtWrite->setText(text::HexPad(readWord, 6));
    showStatus(answer);
}

void AlarmIndicators::cmdCheckAlarms_Click() { readStatus(alarmreg::kStatusReadWord); }
// The indicators show the answer to this word itself; no second read follows.
void AlarmIndicators::cmdCLEAR_Click() { readStatus(alarmreg::kStatusReadClearWord); }
