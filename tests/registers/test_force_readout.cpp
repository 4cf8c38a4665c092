// The force-voltage readout "FV" and the reference choice it takes its scale from.
#include "app/reference.h"
#include "front_panel/front_panel.h"
#include "measure/measure_window.h"
#include "registers/dac_write.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <cmath>
#include <functional>

namespace {

// One row is the texts put into the boxes and the "FV" text expected after Enter. They go in
// exactly as written, so a row can hold an empty, unreadable or lower-case entry.
struct ReadoutCase {
    const char* label;
    int vref;                 // option index: 0 5V, 1 2.5V
    // The expected texts follow x2 = x1 * (m + 1) / 65536 + c - 0x8000, held to 0..65536, then
    // volts = 5.125 * reference * (x2 - offset) / 65536. In the "offset register" row 0x4000 +
    // 0x9000 - 0x8000 = 0x5000; less 0x8000 that is -12288, and 25.625 * -12288 / 65536 = -4.8047,
    // shown as "-04.805".
    QString x1, m, c, offset;
    QString shown;
};

const std::vector<ReadoutCase>& readoutCases()
{
    static const std::vector<ReadoutCase> cases = {
        {"start texts", 0, "8000", "FFFF", "8000", "8000", "00.000"},
        {"three quarters", 0, "C000", "FFFF", "8000", "8000", "06.406"},
        {"top code", 0, "FFFF", "FFFF", "8000", "8000", "12.812"},
        {"top code at 2.5 V", 1, "FFFF", "FFFF", "8000", "8000", "06.406"},
        {"gain", 0, "8000", "7FFF", "8000", "0", "06.406"},
        {"offset register", 0, "4000", "FFFF", "9000", "8000", "-04.805"},
        {"upper limit 65536", 0, "FFFF", "FFFF", "FFFF", "0", "25.625"},
        // x2 = 98302 stops at 65536: 12.8125 above the offset, where 65535 would show 12.812
        {"upper limit at mid-scale offset", 0, "FFFF", "FFFF", "FFFF", "8000", "12.813"},
        // x2 = 0.75 x 0xFFFE + 0x4001 = 65535.5 lies within the limit and keeps its half code
        {"half a code below the upper limit", 0, "FFFE", "BFFF", "C001", "8000", "12.812"},
        {"lower limit 0", 0, "0", "FFFF", "0", "4000", "-06.406"},
        {"empty m box", 0, "8000", "", "8000", "2000", "-03.203"},
        {"unreadable c counts as 0", 0, "C000", "FFFF", "zz", "0", "06.406"},
        {"half a step rounds away from zero", 0, "8000", "FFFF", "8000", "0", "12.813"},
        {"eight-digit x1", 0, "0000C000", "FFFF", "8000", "8000", "06.406"},
        {"lower case", 1, "c000", "ffff", "8000", "8000", "03.203"},
        {"one code below the offset keeps its sign", 0, "8000", "FFFF", "8000", "8001", "-00.000"},
        {"one code above the offset", 0, "8001", "FFFF", "8000", "8000", "00.000"},
    };
    return cases;
}

class ForceReadoutTest : public ProgramFixture {
protected:
    // Asks the program for its window on each call, so the helper stays right after make() has
    // replaced the program or a window has been loaded again.
    frmMAINQX7310& w() { return program().frmMAINQX7310(); }
    DacWritePanel& dac() { return *w().dac; }
};

TEST_F(ForceReadoutTest, StartUpShowsZeroVolts)
{
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("00.000"));
    EXPECT_EQ(program().VrefVolts, 5.0f);
}

TEST_F(ForceReadoutTest, EnterInFinX1ShowsTheOutputVoltage)
{
    for (const ReadoutCase& c : readoutCases()) {
        SCOPED_TRACE(c.label);
        // A new program for each row keeps texts and the reference choice of one row out of the
        // next.
        make({});
        w().optRef->select(c.vref);
        dac().txtFINM->setText(c.m);
        dac().txtFINC->setText(c.c);
        dac().OFFSETx1_0->setText(c.offset);
        // x1 goes in last: its Enter computes the readout from what the other boxes hold at that
        // moment.
        enter(dac().txtFINx1, c.x1);
        EXPECT_EQ(dac().txtOutputV->Text(), c.shown);
        // Unreadable texts in the other boxes count as 0 without a message.
        EXPECT_TRUE(boxes().empty());
    }
}

// The tolerance of 1e-5 is far below one code, which is 25.625 / 65536 = 0.00039 V at 5 V. A
// result that is one code off therefore fails here even where the three decimals of the readout
// would hide it.
TEST(ForceVolts, PureTable)
{
    struct Case { ForceCodes codes; float vref; double volts; };
    // With m unreadable, x1 is scaled by 1 / 65536; 0x8000 then gives half a code, which is
    // dropped, so x2 is exactly 0. The offset is read as a signed 32-bit number: FFFFFFFF is -1,
    // and 0x8000 - (-1) = 0x8001 lies one code above 12.8125 V.
    const Case cases[] = {
        {{"8000", "FFFF", "8000", "8000"}, 5.0f, 0.0},
        {{"C000", "FFFF", "8000", "8000"}, 5.0f, 6.40625},
        {{"FFFF", "FFFF", "8000", "8000"}, 2.5f, 12.8125 * 32767 / 32768 / 2},
        {{"FFFF", "FFFF", "FFFF", "0"}, 5.0f, 25.625},
        {{"0", "FFFF", "0", "4000"}, 5.0f, -6.40625},
        {{"8000", "zz", "8000", "4000"}, 5.0f, -6.40625},   // x2 = 0
        {{"", "FFFF", "8000", "0"}, 5.0f, 0.0},
        {{"8000", "FFFF", "8000", "nope"}, 5.0f, 12.8125},   // offset 0
        {{"8000", "FFFF", "8000", "FFFFFFFF"}, 5.0f, 12.8125 + 25.625 / 65536},   // a 32-bit -1
        {{"FFFF", "FFFF", "8000", "8000"}, -2.0f, -10.25 * 32767 / 65536},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(forceVolts(c.codes, c.vref), c.volts, 1e-5) << c.codes.x1.toStdString() << " " << c.vref;
}

// Halves round away from zero, so 12.8125 gives "12.813". The sign is taken from the value before
// rounding: -0.0004 reads "-00.000", while -0.0, which is not below zero, gets no sign. Two whole
// digits are a minimum, and 123.4567 keeps all three of its own.
TEST(FormatVolts, Table)
{
    struct Case { float volts; const char* shown; };
    const Case cases[] = {
        {6.40625f, "06.406"}, {-4.8046875f, "-04.805"}, {0.0f, "00.000"}, {25.625f, "25.625"},
        {12.8125f, "12.813"}, {-6.40625f, "-06.406"}, {-0.0003f, "-00.000"}, {123.4567f, "123.457"},
        {5.0f, "05.000"}, {-12.5f, "-12.500"}, {0.0005f, "00.001"}, {9.9996f, "10.000"},
        {-0.0004f, "-00.000"}, {-0.0005f, "-00.001"}, {-0.0f, "00.000"}, {0.0004f, "00.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatVolts(c.volts), QString::fromLatin1(c.shown)) << c.volts;
}

// Index 2 reads the text, with spaces around the number allowed, and falls back to the current
// reference when the text is no number, is not finite or, like 1e60, does not fit a float. Zero
// and negative numbers are taken as they are.
TEST(ReferenceVolts, Table)
{
    struct Case { int index; const char* other; float current; float volts; };
    const Case cases[] = {
        {0, "3", 1.0f, 5.0f},  {1, "3", 1.0f, 2.5f},  {2, "3", 5.0f, 3.0f},   {2, " 1.5 ", 5.0f, 1.5f},
        {2, "0", 5.0f, 0.0f},  {2, "-1", 5.0f, -1.0f}, {2, "abc", 5.0f, 5.0f}, {2, "", 2.5f, 2.5f},
        {2, "nan", 5.0f, 5.0f}, {2, "inf", 2.5f, 2.5f}, {2, "1e60", 5.0f, 5.0f},
    };
    for (const Case& c : cases) {
        const float v = referenceVolts(c.index, QString::fromLatin1(c.other), c.current);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, c.volts) << c.index << " '" << c.other << "'";
    }
}

// ---- the reference choice across the three windows ----

TEST_F(ForceReadoutTest, OtherEndsWithTheMeasurementWindowsValue)
{
    dac().txtFINx1->setText("FFFF");   // text only: the choice refreshes the readout
    // Three different numbers show which box wins. The click runs the handler of each window in
    // turn, every one setting the reference from its own box, and the measurement window's 2 is
    // what remains.
    w().txtVREF->setText("3");
    program().frmMain().txtVREF->setText("4");
    program().frmMeasure().txtVREF->setText("2");
    clearLog();
    w().optRef->at(2)->click();
    EXPECT_EQ(program().VrefVolts, 2.0f);
    // K = 10.25: 10.25 x (0xFFFF - 0x8000) / 65536.
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("05.125"));
    EXPECT_TRUE(w().optRef->Value(2));
    EXPECT_TRUE(program().frmMain().optRef->Value(2));
    EXPECT_TRUE(program().frmMeasure().optRef->Value(2));
    EXPECT_TRUE(words().empty());   // the reference is the board's; nothing goes to the device
}

// Each handler in the chain keeps the current reference when its own box holds no number, so all
// three boxes have to be unreadable for the 5 V to survive. The readout is then 25.625 * 0x4000 /
// 65536 = 6.406.
TEST_F(ForceReadoutTest, OtherWithoutNumbersKeepsTheReference)
{
    dac().txtFINx1->setText("C000");
    w().txtVREF->setText("x");
    program().frmMain().txtVREF->setText("");
    program().frmMeasure().txtVREF->setText("two");
    w().optRef->at(2)->click();
    EXPECT_EQ(program().VrefVolts, 5.0f);
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("06.406"));
    EXPECT_TRUE(boxes().empty());
}

// A choice made in another window selects the same option here and so runs the register window's
// handler, which rewrites the readout. The top code gives 12.8125 * 32767 / 65536 = 6.406 at 2.5 V
// and twice that at 5 V.
TEST_F(ForceReadoutTest, FrontPanelChoiceRefreshesThisReadout)
{
    dac().txtFINx1->setText("FFFF");
    program().frmMain().optRef->at(1)->click();
    EXPECT_TRUE(w().optRef->Value(1));
    EXPECT_EQ(program().VrefVolts, 2.5f);
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("06.406"));
    program().frmMeasure().optRef->at(0)->click();
    EXPECT_TRUE(w().optRef->Value(0));
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("12.812"));
}

// Counts the runs of each window's reference handler; the handlers still do their work.
struct ReferenceRuns {
    int reg = 0, front = 0, measure = 0;
    // Wraps the option groups of the windows loaded now. A window loaded again later brings a new,
    // uncounted group, so this must come after any step that reloads one.
    void watch(App& p)
    {
        count(p.frmMAINQX7310().optRef, reg);
        count(p.frmMain().optRef, front);
        count(p.frmMeasure().optRef, measure);
    }
    // The capture copies the old handler before Click is overwritten, so the wrapper calls the
    // original and not itself. The counter is held by reference: the ReferenceRuns object has to
    // outlive the clicks it counts.
    static void count(forms::OptionGroup* group, int& runs)
    {
        group->Click = [handler = group->Click, &runs](int index) {
            ++runs;
            handler(index);
        };
    }
};

// The cases name a window instead of pointing at it, because the table is built once while each
// case gets a new program with new windows.
enum class RefWindow { Register, Front, Measure };

TEST_F(ForceReadoutTest, EveryClickRunsEachReferenceHandlerAtMostOnce)
{
    struct Case {
        const char* what;
        std::function<void()> before;   // the user's earlier steps
        RefWindow window;
        int index;
        int reg, front, measure;        // handler runs of the click
        float vref;
        // The text "kept" means that nobody rewrote the readout. Only a run of the register
        // window's handler refreshes it, so "kept" stands exactly in the rows where reg is 0.
        const char* readout;            // "FV" afterwards, FIN x1 = FFFF
    };
    // Looks the group up at the time of the call, so it also finds the new group of a window that
    // has been reloaded.
    auto option = [this](RefWindow window, int index) {
        App& p = program();
        forms::OptionGroup* group = window == RefWindow::Register ? p.frmMAINQX7310().optRef
                                    : window == RefWindow::Front  ? p.frmMain().optRef
                                                                  : p.frmMeasure().optRef;
        return group->at(index);
    };
    // The click comes first, while the boxes still agree, and puts all three windows on "Other" at
    // 2 V. Changing the texts afterwards runs no handler, so the click under test repeats "Other"
    // with three different numbers waiting.
    auto boxesOther = [this, option] {
        option(RefWindow::Register, 2)->click();   // all three boxes hold their start text "2"
        w().txtVREF->setText("3");
        program().frmMain().txtVREF->setText("4");
        program().frmMeasure().txtVREF->setText("4.5");
    };
    // The front panel has to be really gone before it is asked for again; flushDeletes() completes
    // the close, and the next frmMain() builds a new window with its default choice.
    auto reloadFrontPanel = [this, option] {
        option(RefWindow::Register, 1)->click();
        program().frmMain().close();
        flushDeletes();
        program().frmMain();   // loads again on "5V" while the other two show "2.5V"
    };
    const std::vector<Case> cases = {
        // A change: the clicked window's handler and, through the mirror, each twin's once.
        {"register 2.5V", {}, RefWindow::Register, 1, 1, 1, 1, 2.5f, "06.406"},
        {"front panel 2.5V", {}, RefWindow::Front, 1, 1, 1, 1, 2.5f, "06.406"},
        {"measurement 2.5V", {}, RefWindow::Measure, 1, 1, 1, 1, 2.5f, "06.406"},
        // A click on the option already selected everywhere: its own handler alone.
        {"register 5V again", {}, RefWindow::Register, 0, 1, 0, 0, 5.0f, "12.812"},
        {"front panel 5V again", {}, RefWindow::Front, 0, 0, 1, 0, 5.0f, "kept"},
        {"measurement 5V again", {}, RefWindow::Measure, 0, 0, 0, 1, 5.0f, "kept"},
        // "Other" again takes the clicked window's own box: 3 V, K = 15.375.
        {"register Other again", boxesOther, RefWindow::Register, 2, 1, 0, 0, 3.0f, "07.687"},
        {"front panel Other again", boxesOther, RefWindow::Front, 2, 0, 1, 0, 4.0f, "kept"},
        {"measurement Other again", boxesOther, RefWindow::Measure, 2, 0, 0, 1, 4.5f, "kept"},
        // Again with one twin out of step: that twin's handler once, the one in step not at all.
        {"register 2.5V again, front panel reloaded", reloadFrontPanel, RefWindow::Register, 1, 1, 1, 0, 2.5f,
         "06.406"},
        {"front panel 5V again, after its reload", reloadFrontPanel, RefWindow::Front, 0, 1, 1, 1, 5.0f, "12.812"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make({});
        if (c.before)
            c.before();
        dac().txtFINx1->setText("FFFF");
        dac().txtOutputV->setText("kept");
        // Counting starts after the preparing steps, whose own clicks would otherwise add to the
        // numbers. The marker text is set after them too, since those clicks may rewrite the
        // readout.
        ReferenceRuns runs;
        runs.watch(program());
        clearLog();
        option(c.window, c.index)->click();
        EXPECT_EQ(runs.reg, c.reg);
        EXPECT_EQ(runs.front, c.front);
        EXPECT_EQ(runs.measure, c.measure);
        EXPECT_EQ(program().VrefVolts, c.vref);
        EXPECT_EQ(dac().txtOutputV->Text(), QString::fromLatin1(c.readout));
        // However few handlers ran, the three windows must agree on the option in the end.
        for (RefWindow window : {RefWindow::Register, RefWindow::Front, RefWindow::Measure})
            EXPECT_TRUE(option(window, c.index)->isChecked()) << static_cast<int>(window);
        EXPECT_TRUE(words().empty());
        EXPECT_TRUE(boxes().empty());
    }
}

// A 0 in the measurement window's box is a number and not a missing entry. Being the last one
// taken, it scales even the top code to 0 V.
TEST_F(ForceReadoutTest, OtherReadoutUsesAnyNumberEvenZero)
{
    dac().txtFINx1->setText("FFFF");
    program().frmMeasure().txtVREF->setText("0");
    w().optRef->at(2)->click();
    EXPECT_EQ(program().VrefVolts, 0.0f);
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("00.000"));
}

}  // namespace
