/*
 * Checks how a 24-bit status answer becomes twelve coloured, captioned indicators on the front
 * panel, first through the plain functions in alarmview and then through the window itself. The
 * window tests compare what is shown with tables of twelve expected states, either after handing
 * showStatus a made-up answer or after clicking a button that reads the simulated board. The
 * tables and the control names share one index order, so an entry moved in one must be moved in
 * the others. Later tests cover what a read must leave untouched, the latching of an alarm, and
 * indicators holding their state between reads.
 */
#include "app/program.h"
#include "front_panel/alarms.h"
#include "front_panel/front_panel.h"
#include "link/board_link.h"
#include "platform/simboard/simboard.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QGridLayout>
#include <QLabel>
#include <sstream>
#include <gtest/gtest.h>

namespace {

// The expected look of one indicator; green false stands for the red 255, 0, 0, as the tests know
// no third colour.
struct Shown { const char* caption; bool green; };

// Bits 15..4 in order: TEMP, OPEN SENSE, DUTGND, CLAMP, GUARD, COMPARE, left then right.
const char* const kNames[12] = {"cmdTEMP(0)",  "cmdTEMP(1)",  "cmdosalm(0)", "cmdosalm(1)",
                                "cmddut(0)",   "cmddut(1)",   "cmdclamp(0)", "cmdclamp(1)",
                                "cmdguard(0)", "cmdguard(1)", "cmdcpo(0)",   "cmdcpo(1)"};

class AlarmIndicatorsTest : public ProgramFixture {
protected:
    frmMain& w() { return program().frmMain(); }
    // Index i stands for bit 15 - i, so entry 3 is bit 12, cmdosalm(1). The text in what tells
    // table cases apart in a failure message. A missing control ends this helper through ASSERT,
    // which returns from the helper only; the calling test runs on.
    void expectShown(const std::array<Shown, 12>& expected, const std::string& what)
    {
        for (int i = 0; i < 12; ++i) {
            auto* ind = control<forms::Indicator>(&w(), QString::fromLatin1(kNames[i]));
            ASSERT_NE(ind, nullptr);
            EXPECT_EQ(ind->text(), QString::fromLatin1(expected[i].caption)) << what << " " << kNames[i];
            EXPECT_EQ(ind->BackColor(), expected[i].green ? QColor(0, 128, 0) : QColor(255, 0, 0))
                << what << " " << kNames[i];
        }
    }
};

const std::array<Shown, 12> kAllGreen = {{{"OK", true}, {"OK", true}, {"OK", true}, {"OK", true},
                                          {"OK", true}, {"OK", true}, {"OK", true}, {"OK", true},
                                          {"OK", true}, {"OK", true}, {"L = 1", true}, {"H = 1", true}}};
// The picture for bits 15..4 all clear.
const std::array<Shown, 12> kAllRed = {{{"HOT", false}, {"HOT", false}, {"Open", false}, {"Open", false},
                                        {"Open", false}, {"Open", false}, {"CLAMP", false}, {"CLAMP", false},
                                        {"s/c", false}, {"s/c", false}, {"L = 0", false}, {"H = 0", false}}};
// Element 0 of each pair set and element 1 clear: the bit pattern 1010 repeated, hence the answer
// 0x43AAA0 further down.
const std::array<Shown, 12> kLeftGreen = {{{"OK", true}, {"HOT", false}, {"OK", true}, {"Open", false},
                                           {"OK", true}, {"Open", false}, {"OK", true}, {"CLAMP", false},
                                           {"OK", true}, {"s/c", false}, {"L = 1", true}, {"H = 0", false}}};

TEST(AlarmIndicatorState, EachBitHasItsPlaceColourAndCaption)
{
    struct Case { int bit; const char* array; int element; const char* one; const char* zero; };
    const Case cases[] = {
        {15, "cmdTEMP", 0, "OK", "HOT"},     {14, "cmdTEMP", 1, "OK", "HOT"},
        {13, "cmdosalm", 0, "OK", "Open"},   {12, "cmdosalm", 1, "OK", "Open"},
        {11, "cmddut", 0, "OK", "Open"},     {10, "cmddut", 1, "OK", "Open"},
        {9, "cmdclamp", 0, "OK", "CLAMP"},   {8, "cmdclamp", 1, "OK", "CLAMP"},
        {7, "cmdguard", 0, "OK", "s/c"},     {6, "cmdguard", 1, "OK", "s/c"},
        {5, "cmdcpo", 0, "L = 1", "L = 0"},  {4, "cmdcpo", 1, "H = 1", "H = 0"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(alarmview::placeOf(c.bit).array, c.array) << c.bit;
        EXPECT_EQ(alarmview::placeOf(c.bit).element, c.element) << c.bit;
        // One bit set over the address byte 0x43: for bit 15 the answer is 0x438000, which must
        // give OK in green.
        const auto on = alarmview::stateOf(0x430000 | (1 << c.bit), c.bit);
        EXPECT_EQ(on.caption, QString::fromLatin1(c.one)) << c.bit;
        EXPECT_EQ(on.colour, QColor(0, 128, 0)) << c.bit;
        // Only its own bit counts: every other bit set, this one clear.
        const auto off = alarmview::stateOf(0x43FFFF & ~(1 << c.bit), c.bit);
        EXPECT_EQ(off.caption, QString::fromLatin1(c.zero)) << c.bit;
        EXPECT_EQ(off.colour, QColor(255, 0, 0)) << c.bit;
    }
}

TEST_F(AlarmIndicatorsTest, StartGreenWithTheirDesignCaptions)
{
    // Before a read the indicators are green, yet the COMPARE pair says 0, a mix that stateOf does
    // not produce. The first of the two captions has two spaces before its 0, and the comparison
    // is exact.
    std::array<Shown, 12> design = kAllGreen;
    design[10] = {"L =  0", true};
    design[11] = {"H = 0", true};
    expectShown(design, "design");
    auto* frame = control<forms::Frame>(&w(), QStringLiteral("fraAlarms"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("ALARMS"));
    EXPECT_TRUE(w().fraOtherSettings->isAncestorOf(frame));
    EXPECT_EQ(w().alarms->cmdCheckAlarms->text(), QStringLiteral("Check Alarm Status"));
    EXPECT_EQ(w().alarms->cmdCLEAR->text(), QStringLiteral("CLEAR"));
}

TEST_F(AlarmIndicatorsTest, RowsCarryTheirCaptionsBesideTheirPair)
{
    const char* const rows[6] = {"TEMP", "OPEN SENSE", "DUTGND", "CLAMP", "GUARD", "COMPARE"};
    auto* grid = qobject_cast<QGridLayout*>(w().alarms->fraAlarms->layout());
    ASSERT_NE(grid, nullptr);
    for (int row = 0; row < 6; ++row) {
        // An empty cell gives a null item, so the cell is tested before its widget is asked for. A
        // widget of another kind also ends as null and fails with its row number.
        auto* caption = grid->itemAtPosition(row, 0) ? qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()) : nullptr;
        ASSERT_NE(caption, nullptr) << row;
        EXPECT_EQ(caption->text(), QString::fromLatin1(rows[row])) << row;
        // Element 0 (the L bit) in the left column, element 1 in the right.
        for (int element = 0; element < 2; ++element) {
            QLayoutItem* item = grid->itemAtPosition(row, 1 + element);
            ASSERT_NE(item, nullptr) << row;
            // Row 2, element 1 is kNames[5], cmddut(1), so this ties the grid order to the bit
            // order.
            EXPECT_EQ(item->widget()->objectName(), QString::fromLatin1(kNames[2 * row + element])) << row;
        }
    }
}

TEST_F(AlarmIndicatorsTest, AnswersPaintTheIndicators)
{
    struct Case { int32_t answer; const std::array<Shown, 12>* shown; };
    // The last two answers differ from the first two only in bits 3..0, which no indicator shows,
    // so the picture must be the same.
    const Case cases[] = {
        {0x43FFF0, &kAllGreen}, {0x430000, &kAllRed}, {0x43AAA0, &kLeftGreen},
        {0x43FFFF, &kAllGreen}, {0x43000F, &kAllRed},
    };
    for (const auto& c : cases) {
        w().alarms->showStatus(c.answer);
        std::ostringstream what;
        what << std::hex << c.answer;
        expectShown(*c.shown, what.str());
    }
}

TEST_F(AlarmIndicatorsTest, ButtonsReadTheStatusAndShowWordAndAnswer)
{
    // The buttons differ here only in the word they send, so a pointer to member lets one body
    // click either of them.
    struct Case { forms::Button* AlarmIndicators::*button; int32_t readWord; };
    const Case cases[] = {{&AlarmIndicators::cmdCheckAlarms, 0xC30000}, {&AlarmIndicators::cmdCLEAR, 0xC40000}};
    for (const auto& c : cases) {
        frmMAINQX7310& regs = program().frmMAINQX7310();
        // A marker text and copies of the register window's alarm state; the end of the loop
        // checks that the read left them alone.
        regs.lblREADSPI->setCaption(QStringLiteral("keep"));
        const QString alm = regs.txtALM->bits();
        // Taken before the click, because the CLEAR button changes what the board holds after its
        // read.
        const int32_t answer = 0x430000 | board()->registerValue(0x43);
        const int32_t alarmWord = program().AlarmWord;
        clearLog();
        ((*w().alarms).*c.button)->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.readWord}));
        // One word takes two board calls; the second, with direction 1, is the one that brings the
        // answer back.
        ASSERT_EQ(calls().size(), 2u);
        EXPECT_EQ(calls()[1].request, boardlink::req::Spi);
        EXPECT_EQ(calls()[1].direction, 1);
        EXPECT_EQ(w().txtWrite->Text(), hex6(c.readWord));
        EXPECT_EQ(regs.Text1->Text(), hex6(c.readWord));
        // The whole answer as fetched, address bits included.
        const auto& io = program().board().IoBuffer;
        // The buffer holds the answer low byte first: the bytes F0, FF, 43 show as 43FFF0.
        EXPECT_EQ(w().txtRead->Text(), hex6(io[0] | (io[1] << 8) | (io[2] << 16)));
        const int32_t shown = w().txtRead->Text().toInt(nullptr, 16);
        EXPECT_EQ(shown & 0xFFFF, answer & 0xFFFF);
        EXPECT_EQ(shown & 0xFFFF, 0xFFF0);   // the steady bench state: all green
        expectShown(kAllGreen, hex6(c.readWord).toStdString());
        EXPECT_EQ(regs.lblREADSPI->Caption(), QStringLiteral("keep"));
        EXPECT_EQ(regs.txtALM->bits(), alm);
        EXPECT_EQ(program().AlarmWord, alarmWord);
    }
}

// Element 0 shows the latched alarm and element 1 the present condition: both are HOT while the
// condition lasts, and once it ends only element 0 stays HOT. It then takes CLEAR and one more
// check to bring element 0 back to OK.
TEST_F(AlarmIndicatorsTest, AThermalAlarmLatchesUntilCleared)
{
    board()->setAlarmCondition(simboard::Alarm::Thermal, true);
    w().alarms->cmdCheckAlarms->click();
    EXPECT_EQ(w().alarms->cmdTEMP[0]->text(), QStringLiteral("HOT"));
    EXPECT_EQ(w().alarms->cmdTEMP[1]->text(), QStringLiteral("HOT"));
    EXPECT_EQ(w().alarms->cmdTEMP[1]->BackColor(), QColor(255, 0, 0));
    EXPECT_EQ(w().alarms->cmdosalm[0]->text(), QStringLiteral("OK"));

    board()->setAlarmCondition(simboard::Alarm::Thermal, false);
    w().alarms->cmdCheckAlarms->click();   // gone, but still latched
    EXPECT_EQ(w().alarms->cmdTEMP[0]->text(), QStringLiteral("HOT"));
    EXPECT_EQ(w().alarms->cmdTEMP[1]->text(), QStringLiteral("OK"));

    w().alarms->cmdCLEAR->click();         // the read before the clear still shows the latch
    EXPECT_EQ(w().alarms->cmdTEMP[0]->text(), QStringLiteral("HOT"));
    w().alarms->cmdCheckAlarms->click();
    EXPECT_EQ(w().alarms->cmdTEMP[0]->text(), QStringLiteral("OK"));
    EXPECT_EQ(w().alarms->cmdTEMP[0]->BackColor(), QColor(0, 128, 0));
}

// Clicking an indicator sends nothing, and choosing a range repaints nothing. The single word in
// the log is the range word, 0x028150 with 4 << 11 added.
TEST_F(AlarmIndicatorsTest, IndicatorsKeepTheirStateUntilTheNextRead)
{
    w().alarms->showStatus(0x430000);
    clearLog();
    w().alarms->cmdTEMP[0]->click();
    pick(w().cboCurrent, 4);
    EXPECT_EQ(w().alarms->cmdTEMP[0]->text(), QStringLiteral("HOT"));
    EXPECT_EQ(w().alarms->cmdcpo[1]->text(), QStringLiteral("H = 0"));
    EXPECT_EQ(words(), (std::vector<int32_t>{0x02A150}));
}

}  // namespace
