// The measurement window: its settings, entry checks, the force-voltage sweep with its list,
// extremes, chart, linearity rows and point readout, the copy buttons, menus and help frames.
#include "measure/measure_window.h"
#include "measure/sweep_panel.h"

#include "diagnostics/about_box.h"
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "front_panel/front_panel.h"
#include "platform/chart/strip_chart.h"
#include "platform/simboard/simboard.h"
#include "registers/main_window.h"
#include "support/chart_pixels.h"
#include "support/drawn_text.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QtCharts/QChart>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <string>

namespace {

// The expected general text form, written out here on its own: 15 (or 7) significant digits.
QString general(double v, int digits = 15)
{
    // Zero is taken out first, which also gives -0.0 the plain text "0" without a sign.
    if (v == 0)
        return QStringLiteral("0");
    // Scientific form with digits - 1 decimals holds exactly the wanted number of significant
    // digits, so this step does the rounding.
    QString e = QString::number(v, 'e', digits - 1);
    // The exponent is read from the rounded text, not worked out from v, so a value that rounds up
    // to the next power of ten is judged by its rounded size.
    const int exponent = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    // The fixed form covers exponents from -4 to digits - 1: 0.0001 stays "0.0001" while 0.00001
    // becomes "1E-05", and with 7 digits 10000000 becomes "1E+07".
    if (exponent < -4 || exponent >= digits) {
        QString mant = e.left(e.indexOf(QLatin1Char('e')));
        // Zeros are cut only behind a decimal point; without this check the zeros of a whole
        // number would be lost.
        if (mant.contains(QLatin1Char('.'))) {
            while (mant.endsWith(QLatin1Char('0')))
                mant.chop(1);
            if (mant.endsWith(QLatin1Char('.')))
                mant.chop(1);
        }
        // The exponent has a sign and at least two digits, so 2.5e-7 gives "2.5E-07".
        return mant + QStringLiteral("E") + (exponent < 0 ? "-" : "+")
               + QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    }
    // The number of decimals shrinks as the exponent grows: with 15 digits an exponent of 2 leaves
    // 12 decimals, an exponent of -4 needs 18.
    QString f = QString::number(v, 'f', digits - 1 - exponent);
    // At the largest fixed exponent there are no decimals and no point, as for 1234567 with 7
    // digits, and the text must stay as it is.
    if (f.contains(QLatin1Char('.'))) {
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        if (f.endsWith(QLatin1Char('.')))
            f.chop(1);
    }
    return f;
}
// Widening a float to double shows digits the float never held, so it is cut to 7: 0.1f gives
// "0.1", not "0.100000001490116". The type of the argument therefore picks the expected precision
// in the checks below.
QString general(float v) { return general(static_cast<double>(v), 7); }

// Adds two things to the program fixture: box texts worked out backwards from the DAC codes a test
// wants, and readers that turn the log of device calls into points, counts and list rows.
class MeasureWindowTest : public ProgramFixture {
protected:
    // The window is fetched anew at each call, because after a close program().frmMeasure() loads
    // a fresh one. Do not keep the reference across mnuClose or make({}).
    frmMeasure& w() { return program().frmMeasure(); }

    // Offset DAC code on the device.
    void setOffset(int32_t offset) { program().frmMAINQX7310().SPIout(0x0B0000 | offset); }

    // Output span in volts at the 5 V reference: 25.625 V over 65536 codes, about 0.000391 V per
    // code.
    static double k5() { return 5.125 * 5.0; }
    // Texts that give exactly these codes at the 5 V reference.
    static QString voltsFor(double code, int32_t offset) { return QString::number((code - offset) * k5() / 65536.0, 'g', 17); }
    // The step box takes millivolts, hence 65.536 in place of 65536. A step of 4 codes gives 4 *
    // 25.625 / 65.536 = 1.56402588 mV.
    static QString stepFor(double stepCode) { return QString::number(stepCode * k5() / 65.536, 'g', 9); }

    // Takes codes, not volts. It fits only the 5 V reference, and the same offset must have been
    // written with setOffset, or the sweep will reach other codes than those asked for.
    void setSweep(double startCode, double endCode, double stepCode, int32_t offset)
    {
        w().sweep->txtstartV->setText(voltsFor(startCode, offset));
        w().sweep->txtendV->setText(voltsFor(endCode, offset));
        w().sweep->txtstep->setText(stepFor(stepCode));
    }

    // The ADC codes the board answered, grouped by the FIN DAC word each point sent.
    std::vector<std::vector<int>> adcCodesByPoint() const
    {
        // One inner list per point, in the order the points were forced; a point without
        // conversions would keep an empty list.
        std::vector<std::vector<int>> points;
        for (const auto& r : calls()) {
            if (r.call != usblink::Call::Request)
                continue;
            // A force word opens a new group, so the conversions that follow belong to that point.
            if (r.request == 0xDD && r.direction == 0 && r.index == 0x08)
                points.emplace_back();
            // The answer comes low byte first: bytes 0x34, 0x12 give 52 + 256 * 18 = 4660.
            // Conversions before the first force word have no point and are left out.
            if (r.request == 0xE9 && !points.empty())
                points.back().push_back(r.data.at(0) + 256 * r.data.at(1));
        }
        return points;
    }
    int count(int request) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (int32_t c : requestCodes())
            n += c == request;
        return n;
    }
    // Copies the list from top to bottom, so index 0 is the header row once a sweep has run. The
    // casts are needed because w() is not const.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < const_cast<MeasureWindowTest*>(this)->w().sweep->List1->ListCount(); ++i)
            out << const_cast<MeasureWindowTest*>(this)->w().sweep->List1->List(i);
        return out;
    }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Tests that sweep after make({}) set this step again on the new program, and a new test
        // of that kind should do the same.
        rec.clock->step = 0.01f;
    }
};

// ---------------------------------------------------------------- load and settings

TEST_F(MeasureWindowTest, LoadResetsTheChartsAndBuildsTheWordFromPmuWord)
{
    // The word must be in place before the window is loaded again, since the load derives its own
    // word from it. The low bits are all set here to show which of them the load drops.
    program().PmuWord = 0x02B9FF;
    // Closing and flushing the deferred deletes lets the next frmMeasure() call do a full load;
    // the log is cleared in between so that it holds the load alone.
    w().mnuClose->trigger();
    flushDeletes();
    clearLog();
    frmMeasure& fresh = program().frmMeasure();
    // Neither chart shows handles, nor does clearing "No Handles" bring any before a run.
    auto* strip2 = fresh.findChild<chart::StripChart*>(QStringLiteral("Strip2"));
    ASSERT_NE(strip2, nullptr);
    // The clicks flip "No Handles" back and forth, so both of its states are seen while the two
    // handle flags are still false.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(fresh.sweepChartHandles);
        EXPECT_FALSE(fresh.timeChartHandles);
        EXPECT_FALSE(fresh.sweep->Strip1->markers()) << pass;
        EXPECT_FALSE(strip2->markers()) << pass;
        fresh.Check1->click();
    }
    // A fourth click makes the number even and leaves the box as the load set it.
    fresh.Check1->click();
    EXPECT_EQ(fresh.SSTab1->Tab(), 0);
    // 0x02B9FF masked with 0x2FF10 is 0x2B910, and the voltage bit 0x40 makes it 0x2B950.
    EXPECT_EQ(fresh.MeasPmuWord, (0x02B9FF & 0x2FF10) | 0x40);
    EXPECT_EQ(fresh.MeasureMode, 0);
    EXPECT_EQ(fresh.Text1->Text(), hex6((0x02B9FF & 0x2FF10) | 0x40));
    // The list shows the first range as text while no item is chosen, so its index is -1 and not
    // 0.
    EXPECT_EQ(fresh.cboSweepI->ListIndex(), -1);
    EXPECT_EQ(fresh.cboSweepI->Text(), QStringLiteral("±5uA"));
    EXPECT_EQ(fresh.cboDela->Text(), QStringLiteral("No Delay"));
    EXPECT_EQ(fresh.cboMDelay->Text(), QStringLiteral("No Delay"));
    EXPECT_EQ(program().VrefVolts, 2.5f);
    // Loading the window sends no word to the device.
    EXPECT_EQ(words(), std::vector<int32_t>{});
    EXPECT_TRUE(fresh.FrmHELP->isVisibleTo(&fresh));
    EXPECT_TRUE(fresh.Frame9->isVisibleTo(fresh.SSTab1->widget(1)));
}

TEST_F(MeasureWindowTest, ReopeningChoosesTwoPointFiveThroughTheOtherWindows)
{
    // The load calls its handler directly: its own option changes only through the twins' mirror.
    struct Case { int before; int own; };
    // With option 1 chosen before, the other two windows already stand at 1, so nothing changes
    // there and nothing is mirrored back: the fresh window shows option 0 while VrefVolts is 2.5.
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 0}, {2, 1}}) {
        SCOPED_TRACE(c.before);
        make({});
        w().optRef->select(c.before);
        // The close comes after the choice, so the twins keep the old option and the reload has to
        // move them.
        w().mnuClose->trigger();
        flushDeletes();
        frmMeasure& fresh = program().frmMeasure();
        EXPECT_EQ(program().VrefVolts, 2.5f);
        EXPECT_TRUE(fresh.optRef->Value(c.own));
        EXPECT_TRUE(program().frmMain().optRef->Value(1));
        EXPECT_TRUE(program().frmMAINQX7310().optRef->Value(1));
    }
}

// The lists change MeasPmuWord, the mode and the range index, but neither the program's PmuWord
// nor the device; the word goes out when a sweep starts.
TEST_F(MeasureWindowTest, MeasureAndRangeListsSetTheWindowsWordOnly)
{
    struct Case { int measure; int range; int32_t word; int16_t mode; int16_t rangeIndex; };
    const int32_t base = 0x029950;
    // Worked for range 3 and current: 0x029950 masked with 0x2FF10 and 0x287FF is 0x28110; the
    // current bit 0x20 and 3 << 11 = 0x1800 make it 0x29930. Range -1 stands for no item chosen
    // and gives the same range bits as index 0.
    const std::vector<Case> cases = {
        {0, -1, (base & 0x2FF10 & 0x287FF) | 0x40, 0, 0},
        {1, -1, (base & 0x2FF10 & 0x287FF) | 0x20, 1, 0},
        {0, 0, (base & 0x2FF10 & 0x287FF) | 0x40, 0, 0},
        {1, 3, (base & 0x2FF10 & 0x287FF) | 0x20 | (3 << 11), 1, 3},
        {0, 4, (base & 0x2FF10 & 0x287FF) | 0x40 | (4 << 11), 0, 4},
        {1, 5, (base & 0x2FF10 & 0x287FF) | 0x20 | (5 << 11), 1, 5},
        {0, 6, (base & 0x2FF10 & 0x287FF) | 0x40 | (6 << 11), 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        make({});
        program().PmuWord = base;
        w().MeasPmuWord = base;
        program().RangeIndex = 0;
        clearLog();
        // The other entry is picked first, so the pick under test is a real change of the list.
        pick(w().cboMeasureVI, 1 - c.measure);
        pick(w().cboMeasureVI, c.measure);
        // With no range to pick, the handler is called directly while the list index is still -1.
        if (c.range >= 0)
            pick(w().cboSweepI, c.range);
        else
            w().cboSweepI_Click();
        EXPECT_EQ(w().MeasPmuWord, c.word);
        EXPECT_EQ(w().MeasureMode, c.mode);
        EXPECT_EQ(program().RangeIndex, c.rangeIndex);
        EXPECT_EQ(w().Text1->Text(), hex6(c.word));
        EXPECT_EQ(words(), std::vector<int32_t>{});
        EXPECT_EQ(program().PmuWord, base);
    }
}

// The first list sets the cycle, the second takes a share of the delay as settle time and leaves
// the remainder as rest. The expected values repeat the same mix of float and double, since the
// checks are exact.
TEST_F(MeasureWindowTest, DelayListsSplitTheCycle)
{
    struct Pick { bool cycle; int index; };
    struct Case { const char* label; float restBefore; std::vector<Pick> picks; float rest, settle, cycle; };
    // Traces: 200 ms then .5 X gives settle 0.1 and rest 0.1. A new cycle of 500 ms resets the
    // rest to 0.5 but leaves settle at 0.1. Without a cycle the current rest is split: 0.3 becomes
    // 0.15 and 0.15, and a following .3 X splits that 0.15 into settle 0.045 and rest 0.105.
    const std::vector<Case> cases = {
        {"no delay is 0.0001", 0, {{true, 0}}, 0.0001f, 0, 0.0001f},
        {"200ms then .5 X", 0, {{true, 2}, {false, 5}}, 0.1f, 0.1f, 0.2f},
        {"then 500ms keeps the settle part", 0, {{true, 2}, {false, 5}, {true, 5}}, 0.5f, 0.1f, 0.5f},
        {"sample no delay", 0, {{true, 3}, {false, 0}}, 0.3f, 0, 0.3f},
        {".9 X", 0, {{true, 1}, {false, 9}}, 0.1f - static_cast<float>(0.1f * 0.9), static_cast<float>(0.1f * 0.9), 0.1f},
        {"no cycle chosen splits the rest delay", 0.3f, {{false, 5}}, 0.15f, 0.15f, 0},
        {"and splits it again", 0.3f, {{false, 5}, {false, 3}},
         0.15f - static_cast<float>(0.15f * 0.3), static_cast<float>(0.15f * 0.3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        make({});
        // Set before the picks, because it is what the split works on when no cycle has been
        // chosen.
        program().RestDelay = c.restBefore;
        for (const Pick& p : c.picks)
            pick(p.cycle ? w().cboDela : w().cboMDelay, p.index);
        // Exact: the split is a double factor with single-precision results.
        EXPECT_EQ(program().RestDelay, c.rest);
        EXPECT_EQ(program().SettleDelay, c.settle);
        EXPECT_EQ(program().CyclePeriod, c.cycle);
    }
}

// Covers the entry check of the "Other" box, which judges the text alone, and the option buttons,
// which are what moves the reference.
TEST_F(MeasureWindowTest, ReferenceOptionsAndOtherEntry)
{
    struct Case { QString text; QString message; QString left; };
    const QString range = "Number outside Reference range. Please reenter reference voltage between 2V and +5V.";
    const std::vector<Case> cases = {
        {"1.5", "", "1.5"}, {"5.4", "", "5.4"}, {"5.5", range, ""}, {"1.4", range, ""},
        {"abc", "Not a valid number. Please reenter it.", ""}, {"3", "", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        make({});
        const float before = program().VrefVolts;
        enter(w().txtVREF, c.text);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes().empty());
        } else {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].text, c.message);
            EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
            EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
        }
        // A refused text is emptied, an accepted one stays as typed.
        EXPECT_EQ(w().txtVREF->Text(), c.left);
        // Neither outcome touches the reference in use.
        EXPECT_EQ(program().VrefVolts, before);
    }
    // The option buttons set the reference and mirror it on the other two windows.
    make({});
    // The order 2, 1, 0 makes each selection a change, so the mirroring to the other windows is
    // really exercised.
    w().optRef->select(2);
    EXPECT_TRUE(program().frmMain().optRef->Value(2));
    EXPECT_TRUE(program().frmMAINQX7310().optRef->Value(2));
    w().optRef->select(1);
    EXPECT_EQ(program().VrefVolts, 2.5f);
    EXPECT_TRUE(program().frmMain().optRef->Value(1));
    EXPECT_TRUE(program().frmMAINQX7310().optRef->Value(1));
    w().optRef->select(0);
    EXPECT_EQ(program().VrefVolts, 5.0f);
    EXPECT_TRUE(program().frmMain().optRef->Value(0));
    EXPECT_TRUE(program().frmMAINQX7310().optRef->Value(0));
}

// A new "Other" entry counts only when "Other" is clicked: also when it is selected already.
TEST_F(MeasureWindowTest, AClickOnTheSelectedOtherTakesTheNewEntry)
{
    // The first click takes up the text the box starts with, "2".
    w().optRef->at(2)->click();
    ASSERT_EQ(program().VrefVolts, 2.0f);
    enter(w().txtVREF, "3");
    ASSERT_TRUE(boxes().empty());
    EXPECT_EQ(program().VrefVolts, 2.0f);
    clearLog();
    // The button is already selected, so this click changes no option; the new value can come only
    // from handling the click itself.
    w().optRef->at(2)->click();
    EXPECT_EQ(program().VrefVolts, 3.0f);
    EXPECT_TRUE(w().optRef->Value(2));
    EXPECT_TRUE(program().frmMain().optRef->Value(2));
    EXPECT_TRUE(program().frmMAINQX7310().optRef->Value(2));
    // Taking a new reference is a matter of the program's state alone and causes no device call.
    EXPECT_TRUE(calls().empty());
}

TEST_F(MeasureWindowTest, SweepReadsTheReferenceFromItsOwnOptions)
{
    // The reference buttons of this window decide, whatever VrefVolts held before PLOT.
    // The codes of -1 V and 1 V at the offset 32768 and of a 1000 mV step: 32768 -+ 65536 / K,
    // K = 5.125 x the reference (at 5 V 30210.498, 35325.502 and 2557.502).
    struct Case { int option; QString other; float before; float vref; const char* start; const char* end;
                  const char* step; };
    // Trace for "Other" at 3 V: K = 15.375, so 1 V is 4262.504 codes. The start 28505.496 rounds
    // to 28505 = 6F59 and the step to 4263 = 10A7. In the first two rows the "Other" text is not
    // selected and must have no effect.
    for (const Case& c : std::vector<Case>{{0, "2", 2.5f, 5.0f, "7602", "89FE", "9FE"},
                                           {1, "2", 5.0f, 2.5f, "6C05", "93FB", "13FB"},
                                           {2, "3", 5.0f, 3.0f, "6F59", "90A7", "10A7"},
                                           {2, "4.5", 2.5f, 4.5f, "74E6", "8B1A", "B1A"}}) {
        SCOPED_TRACE(c.vref);
        make({});
        rec.clock->step = 0.01f;
        setOffset(32768);
        w().txtVREF->setText(c.other);
        w().optRef->select(c.option);
        // Overwritten after the option is chosen, so the right codes can come only from the
        // options being read again at PLOT.
        program().VrefVolts = c.before;
        w().sweep->txtstartV->setText("-1");
        w().sweep->txtendV->setText("1");
        w().sweep->txtstep->setText("1000");
        w().sweep->cmdPlot->click();
        ASSERT_TRUE(boxes().empty());
        EXPECT_EQ(program().VrefVolts, c.vref);
        EXPECT_EQ(w().sweep->txtstart->Text(), QString::fromLatin1(c.start));
        EXPECT_EQ(w().sweep->txtend->Text(), QString::fromLatin1(c.end));
        EXPECT_EQ(w().sweep->txtstepcode->Text(), QString::fromLatin1(c.step));
    }
}

// Both limits, 0 and 1000, are accepted here. A step of 0 is turned down later, at PLOT, because
// it gives no code step. An empty text counts as not a number.
TEST_F(MeasureWindowTest, StepEntryCheck)
{
    const QString notValid = "Not a valid number. Please reenter it.";
    const QString range = "Number outside range. Please reenter voltage step between 0 and 1000mV.";
    struct Case { QString text; QString message; };
    for (const Case& c : std::vector<Case>{{"1000", ""}, {"0", ""}, {"2.4", ""}, {"1001", range}, {"-1", range},
                                           {"letters", notValid}, {"", notValid}}) {
        SCOPED_TRACE(c.text.toStdString());
        make({});
        clearLog();
        enter(w().sweep->txtstep, c.text);
        EXPECT_EQ(boxes().size(), c.message.isEmpty() ? 0u : 1u);
        if (!boxes().empty()) {
            EXPECT_EQ(boxes()[0].text, c.message);
        }
        EXPECT_EQ(w().sweep->txtstep->Text(), c.message.isEmpty() ? c.text : QString());
        // Checking the step needs nothing from the device, unlike the start and end voltages.
        EXPECT_EQ(words(), std::vector<int32_t>{});
    }
}

// The permitted voltages depend on the offset DAC, so the check asks the device for the offset
// instead of relying on a remembered value.
TEST_F(MeasureWindowTest, ForceVoltageEntryCheckReadsTheOffsetBack)
{
    const QString notValid = "Not a valid number. Please reenter it.";
    const QString range = "Number outside possible voltage range, please refer to transfer function and offset dac "
                          "setting and review output voltage request. Min and Max for your reference/offset DAC "
                          "settings are-6.41 and 6.41";
    struct Case { bool start; QString text; QString message; };
    const std::vector<Case> cases = {
        {true, "6.4", ""}, {false, "6.45", ""}, {true, "-6.4", ""}, {true, "7", range}, {false, "-7", range},
        {false, "abc", notValid}, {true, "", notValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        make({});
        rec.clock->step = 0.01f;
        // At 2.5 V the span is 5.125 * 2.5 = 12.8125 V, and the offset 32768 puts zero in the
        // middle, so each side has 6.40625 V, shown as 6.41 in the message.
        w().optRef->select(1);
        setOffset(32768);
        // Removes the offset write from the log, leaving the words the entry itself sends.
        clearLog();
        forms::Entry* box = c.start ? w().sweep->txtstartV : w().sweep->txtendV;
        enter(box, c.text);
        // 0x8B0000 is the offset address 0x0B with the top bit set, which makes it a read. It goes
        // out once per entry, even when the text is not a number.
        EXPECT_EQ(words(), std::vector<int32_t>{0x8B0000});
        ASSERT_EQ(boxes().size(), c.message.isEmpty() ? 0u : 1u);
        if (!boxes().empty()) {
            EXPECT_EQ(boxes()[0].text, c.message);
            EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
        }
        EXPECT_EQ(box->Text(), c.message.isEmpty() ? c.text : QString());
    }
}

// The settings stand outside the tab pages, so changing the tab has to hide and show them.
TEST_F(MeasureWindowTest, TabSwitchingHidesTheSettingsOnTheSettlingTab)
{
    frmMeasure& f = w();
    const std::vector<QWidget*> seven = {f.fraVref, f.fraRange, f.fraCycle, f.fraSample, f.fraMeasure, f.Check1,
                                         f.cmdCOPYTOCLIP};
    struct Case { int tab; bool visible; };
    // Tab 2 is entered twice and left for each of the other two tabs, so both ways back are
    // checked.
    for (const Case& c : std::vector<Case>{{2, false}, {1, true}, {2, false}, {0, true}}) {
        f.SSTab1->setTab(c.tab);
        // isHidden tells the widget's own state; isVisible would also depend on the window being
        // shown, which this test does not do.
        for (QWidget* widget : seven)
            EXPECT_EQ(widget->isHidden(), !c.visible) << c.tab << " " << widget->objectName().toStdString();
    }
}

TEST_F(MeasureWindowTest, HelpFramesCloseAndShowAgain)
{
    frmMeasure& f = w();
    // The window must be shown, as isVisible is false for a child of a hidden window.
    f.show();
    struct Case { forms::Label* label; forms::Frame* frame; bool visible; int tab; };
    // The rows build on each other: the "Close X" label hides the frame, then the "?" label brings
    // the same frame back. The tab is chosen first, since a frame on a page in the background is
    // not visible.
    for (const Case& c : std::vector<Case>{{f.Label30, f.FrmHELP, false, 0}, {f.Label16, f.FrmHELP, true, 0},
                                           {f.Label17, f.Frame9, false, 1}, {f.Label29, f.Frame9, true, 1}}) {
        f.SSTab1->setTab(c.tab);
        QTest::mouseClick(c.label, Qt::LeftButton);
        EXPECT_EQ(c.frame->isVisible(), c.visible) << c.label->objectName().toStdString();
    }
}

TEST_F(MeasureWindowTest, MenusAndExit)
{
    struct Case { QAction* frmMeasure::*action; std::function<bool()> shown; };
    const std::vector<Case> cases = {
        {&frmMeasure::mnuDiag, [this] { return program().frmDIAG().isVisible(); }},
        {&frmMeasure::mnuComp, [this] { return program().frmCompensation().isVisible(); }},
        {&frmMeasure::menuAbout, [this] { return program().frmAbout().isVisible(); }},
        {&frmMeasure::mnuMain, [this] { return program().frmMAINQX7310().isVisible(); }},
    };
    // A new program per menu entry, so a window opened by the entry before cannot satisfy the
    // check.
    for (const Case& c : cases) {
        make({});
        (w().*(c.action))->trigger();
        EXPECT_TRUE(c.shown()) << (w().*(c.action))->text().toStdString();
    }
    make({});
    EXPECT_EQ(w().mnuDiag->text(), QStringLiteral("Diagnostic Functions"));
    EXPECT_EQ(w().mnuComp->text(), QStringLiteral("Compensation Registers"));
    // The recorder counts the requests to end the process instead of ending it, so the same window
    // can go on to be tested through the menu.
    w().cmdEXIT->click();
    EXPECT_EQ(rec.processEnd->ends, 1);
    w().menuExit->trigger();
    EXPECT_EQ(rec.processEnd->ends, 2);
    // Closing unloads the window and does not count as an end of the program.
    w().mnuClose->trigger();
    EXPECT_FALSE(program().registry().isLoaded<frmMeasure>());
}

TEST_F(MeasureWindowTest, CopyButtonsPutTheListsOnTheClipboard)
{
    // Copying an empty list still clears the clipboard, so old content does not survive.
    w().cmdCOPYTOCLIP->click();
    EXPECT_EQ(rec.clipboard->clears, 1);
    EXPECT_EQ(rec.clipboard->content, QString());
    w().cmdCopy->click();
    EXPECT_EQ(rec.clipboard->clears, 2);
    EXPECT_EQ(rec.clipboard->content, QString());

    setOffset(32768);
    setSweep(32768, 32768 + 8, 4, 32768);
    w().sweep->cmdPlot->click();
    // N = 8 / 4 = 2 steps give a header, 3 points, the first ADC voltage and 3 linearity rows: 2 *
    // N + 4 = 8.
    ASSERT_EQ(w().sweep->List1->ListCount(), 2 * 2 + 4);
    w().cmdCOPYTOCLIP->click();
    // The last row is followed by a line break too, so joining alone is not enough.
    EXPECT_EQ(rec.clipboard->content, rows().join("\r\n") + "\r\n");
    if (auto* list2 = w().findChild<forms::ListBox*>(QStringLiteral("List2"))) {
        // The tab inside a row must reach the clipboard unchanged, as it separates the columns.
        list2->AddItem("a\tb");
        list2->AddItem("c");
        w().cmdCopy->click();
        EXPECT_EQ(rec.clipboard->content, QStringLiteral("a\tb\r\nc\r\n"));
    }
}

TEST_F(MeasureWindowTest, SweepListShowsEveryColumnInItsPlace)
{
    // The column positions are taken from the drawn list, so the window has to be shown.
    w().show();
    setOffset(32768);
    // Ten steps give 24 rows, header first and linearity rows last.
    setSweep(32768, 32768 + 40, 4, 32768);
    w().sweep->cmdPlot->click();
    forms::ListBox& list = *w().sweep->List1;
    ASSERT_EQ(list.ListCount(), 2 * 10 + 4);
    // Header and data rows at the top, linearity rows at the bottom, in the same columns.
    const std::map<int, qreal> top = expectCommonColumns(list);
    // One position for each of the header's eight tab-separated fields.
    EXPECT_EQ(top.size(), 8u);
    // The linearity rows fill fewer columns; those they fill must start at the same x as at the
    // top.
    list.scrollToBottom();
    const std::map<int, qreal> bottom = expectCommonColumns(list);
    for (const auto& [column, x] : bottom)
        EXPECT_EQ(x, top.at(column)) << column;
    expectEveryColumnReachable(list);
}

// ---------------------------------------------------------------- the sweep

struct SweepCase {
    const char* label;
    // Codes, not volts; setSweep turns them into the texts of the boxes. The step must not be 0,
    // since the test divides by it.
    double start, end, step;
    int mode;                  // 0 voltage, 1 current
    std::vector<int> codes;    // points measured, in order
    // Matters for the conversions as well: such a point is measured with a single conversion even
    // in voltage mode.
    bool endPoint;             // the last one added after the loop
};
// GoogleTest finds this function by its name and argument type and prints the label of a failing
// case instead of its raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.label; }

// Takes the helpers from the window fixture and the table row from GetParam().
class SweepTest : public MeasureWindowTest, public ::testing::WithParamInterface<SweepCase> {};

// Checks one sweep from the words sent to the chart. The expected numbers are computed from the
// ADC codes the board answered in this very run, so the test does not depend on how the board
// models its output.
TEST_P(SweepTest, PointsRowsExtremesChartAndLinearity)
{
    const SweepCase& c = GetParam();
    const int32_t offset = 100;
    setOffset(offset);
    // The cycle comes before the sample delay: picking a cycle resets the rest delay, which the .5
    // X then splits.
    pick(w().cboDela, 1);    // 100 ms: settle 0.05, rest 0.05
    pick(w().cboMDelay, 5);
    pick(w().cboMeasureVI, c.mode);
    pick(w().cboSweepI, 3);
    setSweep(c.start, c.end, c.step, offset);
    // Both words are taken before PLOT, as the values the preparation should send: first the
    // system word with bit 0x2000 set, last the window's own word.
    const int32_t sys = program().SysWord | 0x2000;
    const int32_t pmu = w().MeasPmuWord;
    clearLog();
    w().sweep->cmdPlot->click();
    ASSERT_TRUE(boxes().empty());

    // nearbyint rounds halves to the even number, so 10 / 4 = 2.5 gives 2 and 14 / 4 = 3.5 gives
    // 4. N steps mean N + 1 points.
    const int n = static_cast<int>(std::nearbyint((c.end - c.start) / c.step));
    ASSERT_EQ(static_cast<int>(c.codes.size()), n + 1);
    // Words: the preparation, then one FIN DAC word per point.
    std::vector<int32_t> expected = {sys, 0x8B0000, 0x810000, pmu};
    for (int code : c.codes)
        expected.push_back(0x080000 | code);
    EXPECT_EQ(words(), expected);
    const auto adc = adcCodesByPoint();
    ASSERT_EQ(adc.size(), c.codes.size());
    int conversions = 0;
    for (size_t i = 0; i < adc.size(); ++i) {
        const bool last = c.endPoint && i + 1 == adc.size();
        // Voltage mode averages 8 conversions per point; current mode and an end point added after
        // the loop take one.
        EXPECT_EQ(adc[i].size(), (c.mode == 0 && !last) ? 8u : 1u) << i;
        conversions += static_cast<int>(adc[i].size());
    }
    // A conversion is one 0xE8 request and one 0xE9 that fetches the result, so both counts must
    // agree.
    EXPECT_EQ(count(0xE8), conversions);
    EXPECT_EQ(count(0xE9), conversions);
    // The range index is back at 0 after the run, although range 3 was picked for it.
    EXPECT_EQ(program().RangeIndex, 0);

    // Rows.
    const QStringList r = rows();
    // Header at 0, points from 1 to n + 1, the first ADC voltage at n + 2, linearity rows from n +
    // 3 to 2 * n + 3.
    ASSERT_EQ(r.size(), 2 * n + 4);
    EXPECT_EQ(r[0], QString("temp\tSWEEPDAC\tDACCODE(TEMP)\tVoltage\tADC\tADC Measured Voltage\t") +
                        (c.mode == 0 ? "Measured Voltage" : "Measured Current") + "\tsample time");
    // At 5 V one FIN code is 25.625 / 65536 = 0.0003910064697265625 V and the offset code 100
    // shifts the output by 0.03910064697265625 V; one ADC code is 5 / 65536 = 0.0000762939453125 V.
    constexpr double kVoltsPerCode = 0.0003910064697265625, kOffsetVolts = 0.03910064697265625;
    constexpr double kAdcVoltsPerCode = 0.0000762939453125;
    std::vector<double> measured, adcVolts;
    // The first sample lies one settle delay after the start, the next ones a cycle of 0.1 s
    // apart. It is kept as a float so that it is summed and shown in single precision.
    float t = 0.05f;
    for (int i = 0; i <= n; ++i) {
        SCOPED_TRACE(i);
        double sum = 0;
        for (int a : adc[i])
            sum += a;
        // The mean is not rounded, so the ADC column can hold a fraction.
        const double a = sum / static_cast<double>(adc[i].size());
        const double va = a * kAdcVoltsPerCode;
        const double mv = 5 * va - kOffsetVolts;
        // Current is the voltage divided by gain times sense resistor, here 20 * 200 = 4000: 1 V
        // stands for 0.25 mA.
        const double value = c.mode == 0 ? mv : mv / static_cast<double>(20.0f * 200.0f);
        measured.push_back(value);
        adcVolts.push_back(va);
        const double volts = (c.codes[i] - offset) * kVoltsPerCode;
        const QStringList f = r[1 + i].split('\t');
        ASSERT_EQ(f.size(), 8);
        EXPECT_EQ(f[0], QString::number(i));
        // The whole word in decimal, address included: code 4 shows as 524292, while the next
        // column shows 4.
        EXPECT_EQ(f[1], QString::number(0x080000 | c.codes[i]));
        EXPECT_EQ(f[2], QString::number(c.codes[i]));
        EXPECT_EQ(f[3], general(volts));
        EXPECT_EQ(f[4], general(a));
        EXPECT_EQ(f[5], general(va));
        EXPECT_EQ(f[6], general(value));
        EXPECT_EQ(f[7], general(t));
        if (i < n || !c.endPoint)
            t = t + 0.1f;
    }
    // Extremes and chart.
    float mx = static_cast<float>(measured[0]), mn = mx;
    for (double v : measured) {
        mx = std::max(mx, static_cast<float>(v));
        mn = std::min(mn, static_cast<float>(v));
    }
    EXPECT_EQ(w().sweep->txtmin->Text(), general(mn));
    EXPECT_EQ(w().sweep->txtMax->Text(), general(mx));
    EXPECT_EQ(w().sweep->txtdifff->Text(), general(static_cast<float>(mx - mn)));
    // The sweep chart: every point from X = 1, Y a tenth beyond the extremes, blue.
    const int points = n + 1;
    EXPECT_EQ(w().sweep->Strip1->values(), measured);
    EXPECT_EQ(w().sweep->Strip1->firstPoint(), 1);
    EXPECT_EQ(w().sweep->Strip1->pointCount(), points);
    EXPECT_EQ(w().sweep->Strip1->xMin(), 1);
    EXPECT_EQ(w().sweep->Strip1->xMax(), points > 1 ? points : 2);
    EXPECT_DOUBLE_EQ(w().sweep->Strip1->yMax(), mx * 1.1);
    // The margin must go downwards for either sign: a minimum of -2 gives -2.2, a minimum of 2
    // gives 1.8.
    EXPECT_DOUBLE_EQ(w().sweep->Strip1->yMin(), mn <= 0 ? mn * 1.1 : mn * 0.9);
    EXPECT_EQ(w().sweep->Strip1->traceColour(), QColor(0, 0, 255));
    // After the run both charts show handles ("No Handles" is clear).
    auto* strip2 = w().findChild<chart::StripChart*>(QStringLiteral("Strip2"));
    ASSERT_NE(strip2, nullptr);
    EXPECT_TRUE(w().sweepChartHandles);
    EXPECT_TRUE(w().timeChartHandles);
    EXPECT_TRUE(w().sweep->Strip1->markers());
    EXPECT_TRUE(strip2->markers());
    // Linearity rows.
    const double slope = (adcVolts[n] - adcVolts[0]) / (c.end - c.start);
    // This row holds the first ADC voltage alone, the base of the straight line the errors are
    // taken from.
    EXPECT_EQ(r[n + 2], general(adcVolts[0]));
    for (int i = 0; i <= n; ++i) {
        // Dividing the voltage error by the slope expresses it in DAC codes.
        const double err = (adcVolts[i] - (adcVolts[0] + (c.codes[i] - c.codes[0]) * slope)) / slope;
        EXPECT_EQ(r[n + 3 + i], QString::number(c.codes[i]) + "\t" + general(err)) << i;
    }
    // Boxes of the last point.
    EXPECT_EQ(w().sweep->txtstart->Text(), QString::number(static_cast<int>(c.start), 16).toUpper());
    EXPECT_EQ(w().sweep->txtend->Text(), QString::number(static_cast<int>(c.end), 16).toUpper());
    EXPECT_EQ(w().sweep->txtstepcode->Text(), QString::number(static_cast<int>(c.step), 16).toUpper());
    double lastSum = 0;
    for (int a : adc.back())
        lastSum += a;
    // The label keeps the mean of the last point, rounded to a whole code.
    EXPECT_EQ(w().lblREADSPI->Caption(),
              QString::number(static_cast<int>(std::nearbyint(lastSum / adc.back().size())), 16).toUpper());
}

// The rows cover how N and the loop meet. End 14: N = 4 asks for 5 points, the loop reaches 0, 4,
// 8 and 12, so 14 is added. End 11: N = 3, the loop gives 0, 4 and 8, and 11 is added. End 9 or
// 10: N = 2 and the loop's 3 points are enough. End 12: the loop itself lands on the end.
INSTANTIATE_TEST_SUITE_P(
    Table, SweepTest,
    ::testing::Values(
        SweepCase{"N 2.5 rounds to 2, end never written", 0, 10, 4, 0, {0, 4, 8}, false},
        SweepCase{"N 3.5 rounds to 4, end point added", 0, 14, 4, 0, {0, 4, 8, 12, 14}, true},
        SweepCase{"end 11", 0, 11, 4, 0, {0, 4, 8, 11}, true},
        SweepCase{"end 9", 0, 9, 4, 0, {0, 4, 8}, false},
        SweepCase{"end 12 all from the loop", 0, 12, 4, 0, {0, 4, 8, 12}, false},
        SweepCase{"current mode one conversion each", 0, 14, 4, 1, {0, 4, 8, 12, 14}, true},
        SweepCase{"mid-scale voltage sweep", 30000, 40000, 2500, 0, {30000, 32500, 35000, 37500, 40000}, false},
        SweepCase{"current mode wide", 20000, 45000, 5000, 1, {20000, 25000, 30000, 35000, 40000, 45000}, false}));

TEST_F(MeasureWindowTest, CurrentModeTakesTheSenseResistorOfTheRange)
{
    // Indexed like the range list, so the order of its items and of this table must stay the same.
    const std::vector<float> ohms = {100000, 20000, 2000, 200, 20, 10, 5};
    for (int range = 0; range < 7; ++range) {
        SCOPED_TRACE(range);
        make({});
        rec.clock->step = 0.01f;
        setOffset(0);
        pick(w().cboMeasureVI, 1);
        pick(w().cboSweepI, range);
        setSweep(1000, 1008, 4, 0);
        // The measure gain is read back from the system control register: bit 12 set is 10.
        const bool gain10 = range % 2 == 1;
        program().SysWord = gain10 ? (program().SysWord | 0x1000) : (program().SysWord & ~0x1000);
        const float gain = gain10 ? 10.0f : 20.0f;
        clearLog();
        w().sweep->cmdPlot->click();
        EXPECT_EQ(program().MiGain, gain);
        const auto adc = adcCodesByPoint();
        ASSERT_EQ(adc.size(), 3u);
        const QStringList f = rows()[1].split('\t');
        ASSERT_EQ(f.size(), 8);
        // With an ADC code of 0 the current would be 0 for any resistor and the check would prove
        // nothing.
        ASSERT_NE(adc[0][0], 0);   // a current to divide
        const double va = adc[0][0] * 5.0 / 65536;
        // The offset is 0, so no offset voltage is taken off. For range 3 the divisor is 10 * 200
        // = 2000, which makes 1 V stand for 0.5 mA.
        EXPECT_EQ(f[6], general(5 * va / static_cast<double>(gain * ohms[range])));
        // The fourth word is the window's own; bits 11 to 13 carry the range, so range 5 shows as
        // 0x2800.
        EXPECT_EQ(words()[3] & 0x3800, range << 11);
        EXPECT_EQ(program().RangeIndex, 0);
    }
}

// A sweep is refused after the preparation words and before the first point: one message, the box
// at fault emptied, the others kept, no conversion and no list row.
TEST_F(MeasureWindowTest, RefusedSweepsMeasureNothing)
{
    // box: the box at fault, by name; other: a text for the "Other" reference, which is then
    // selected; empty for the 5 V reference.
    struct Case { const char* label; QString start, end, step; QString message; const char* box;
                  QString other = {}; };
    const QString order = "Start Voltage must be less than End Voltage.";
    const QString reference = "Number outside Reference range. Please reenter reference voltage between 2V and +5V.";
    // Rows with two faults fix which is reported: the reference comes before the step, and the
    // start before the end. Numbers at 5 V: 0.1 mV is 0.26 code and rounds to 0. For the last row
    // 0.391 mV rounds to 1 code and the span runs from 32 to 65504, so N = 65472 is above 32767.
    const std::vector<Case> cases = {
        {"start above end", "-1", "-5", "1000", order, "txtstartV"},
        {"start equals end", "3", "3", "1000", order, "txtstartV"},
        {"start not a number", "x", "3", "1000", "Not a valid number. Please reenter it.", "txtstartV"},
        {"step not a number", "-1", "3", "", "Not a valid number. Please reenter it.", "txtstep"},
        {"codes below 0", "-20", "3", "1000",
         "Start or end voltage gives a DAC code outside 0 to FFFF. Please review the voltages and the offset DAC setting.",
         "txtstartV"},
        {"codes above FFFF", "1", "20", "1000",
         "Start or end voltage gives a DAC code outside 0 to FFFF. Please review the voltages and the offset DAC setting.",
         "txtendV"},
        {"both codes outside", "-20", "20", "1000",
         "Start or end voltage gives a DAC code outside 0 to FFFF. Please review the voltages and the offset DAC setting.",
         "txtstartV"},
        {"reference 0", "-1", "1", "1000", reference, "txtVREF", "0"},
        {"negative reference, negative step", "-1", "1", "-1000", reference, "txtVREF", "-5"},
        {"negative reference", "-1", "1", "1000", reference, "txtVREF", "-2.5"},
        {"step 0", "-1", "1", "0",
         "Voltage step gives a DAC step of less than one code. Please enter a larger voltage step.", "txtstep"},
        {"step under half a code", "-1", "1", "0.1",
         "Voltage step gives a DAC step of less than one code. Please enter a larger voltage step.", "txtstep"},
        {"negative step", "-1", "1", "-100",
         "Voltage step gives a DAC step of less than one code. Please enter a larger voltage step.", "txtstep"},
        {"more than 32767 points", "-12.8", "12.8", "0.391",
         "A sweep holds at most 32767 points. Please enter a larger voltage step.", "txtstep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        make({});
        rec.clock->step = 0.01f;
        setOffset(32768);
        w().sweep->txtstartV->setText(c.start);
        w().sweep->txtendV->setText(c.end);
        w().sweep->txtstep->setText(c.step);
        if (!c.other.isEmpty()) {
            w().txtVREF->setText(c.other);
            w().optRef->select(2);
        }
        const int32_t sys = program().SysWord | 0x2000;
        // No range was picked in this test, so the sweep sends the word with its range bits
        // cleared, as for index 0.
        const int32_t pmu = (w().MeasPmuWord & 0x287FF);
        clearLog();
        w().sweep->cmdPlot->click();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, c.message);
        EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
        EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
        EXPECT_EQ(control<forms::Entry>(&w(), c.box)->Text(), QString());
        // Only the box at fault is emptied.
        struct Kept { const char* box; QString text; };
        for (const Kept& k : std::vector<Kept>{{"txtstartV", c.start}, {"txtendV", c.end},
                                               {"txtstep", c.step}, {"txtVREF", c.other}}) {
            // The box at fault is checked above, and a text left empty in the table has nothing to
            // keep.
            if (QLatin1String(k.box) != QLatin1String(c.box) && !k.text.isEmpty()) {
                EXPECT_EQ(control<forms::Entry>(&w(), k.box)->Text(), k.text) << k.box;
            }
        }
        // The preparation has already gone out when the entries are judged, so a refusal leaves
        // these four words and no force word.
        EXPECT_EQ(words(), (std::vector<int32_t>{sys, 0x8B0000, 0x810000, pmu}));
        EXPECT_EQ(count(0xE8), 0);
        EXPECT_EQ(w().sweep->List1->ListCount(), 0);
        // The handles are switched on even by a sweep that is refused.
        EXPECT_TRUE(w().sweepChartHandles);
        EXPECT_TRUE(w().sweep->Strip1->markers());
    }
}

// Compared as texts, "9" would come after "10" and the sweep would be refused.
TEST_F(MeasureWindowTest, NumericComparisonOfStartAndEnd)
{
    setOffset(0);
    w().sweep->txtstartV->setText("9");
    w().sweep->txtendV->setText("10");
    w().sweep->txtstep->setText("500");
    w().sweep->cmdPlot->click();
    EXPECT_TRUE(boxes().empty());
    // A single point already gives 4 rows, so more than 4 means the sweep took at least one step.
    EXPECT_GT(w().sweep->List1->ListCount(), 4);
}

TEST_F(MeasureWindowTest, AStepBeyondTheSpanMeasuresTheStartAlone)
{
    // Steps far beyond any code span, up to ones past the 32-bit range and past single precision:
    // one point at the start code, no end point (N rounds to 0), the FIN DAC address untouched.
    struct Case { QString step; };
    // setText puts the value in without the entry check, which refuses steps above 1000 mV. The
    // last value, 1e39, is beyond the largest float.
    for (const Case& c : std::vector<Case>{{"100000"}, {"1e10"}, {"1e30"}, {"1e39"}}) {
        SCOPED_TRACE(c.step.toStdString());
        make({});
        rec.clock->step = 0.01f;
        setOffset(32768);
        w().sweep->txtstartV->setText("-1");
        w().sweep->txtendV->setText("1");
        w().sweep->txtstep->setText(c.step);
        clearLog();
        w().sweep->cmdPlot->click();
        EXPECT_TRUE(boxes().empty());
        const int start = 0x7602;   // -1 V at the offset 32768: 30210.498 codes
        std::vector<int32_t> fin;
        // Leaves out the words to addresses 0x01 and 0x02 and the reads with the top bit set.
        // Anything else stays in, so a step that spilled into the address bits would show up here.
        for (int32_t word : words())
            if ((word & 0xFF0000) != 0x010000 && (word & 0xFF0000) != 0x020000 && (word & 0x800000) == 0)
                fin.push_back(word);
        EXPECT_EQ(fin, std::vector<int32_t>{0x080000 | start});
        // The word of the next point: the loop limited the code to the end code.
        const int end = 0x89FE;     // 1 V: 35325.502
        EXPECT_EQ(w().Text1->Text(), QString::number(0x080000 | end, 16).toUpper());
        const QStringList r = rows();
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[1].section('\t', 2, 2), QString::number(start));
        EXPECT_EQ(r[3], QString::number(start) + "\t");
        EXPECT_EQ(w().sweep->SweepCodes, std::vector<double>{static_cast<double>(start)});
    }
}

TEST_F(MeasureWindowTest, ConstantAdcLeavesTheLinearityCellsEmpty)
{
    // One point only (N = 0): first and last ADC voltage are the same, so there is no slope.
    setOffset(0);
    // N = 1 / 4 rounds to 0, which leaves the start as the only point.
    setSweep(1000, 1001, 4, 0);
    w().sweep->cmdPlot->click();
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 4);
    // The code and its tab remain while the error cell stays empty, so the columns keep their
    // places.
    EXPECT_EQ(r[3], QStringLiteral("1000\t"));
    EXPECT_EQ(w().sweep->Strip1->values().size(), 1u);
    // The missing error is stored as NaN, not as 0, which would look like a perfect point.
    EXPECT_TRUE(std::isnan(w().sweep->LinearityError.at(0)));
}

TEST_F(MeasureWindowTest, PointReadout)
{
    setOffset(0);
    // 14 / 4 = 3.5 rounds to 4 steps: the codes 100, 104, 108, 112 and the added end 114.
    setSweep(100, 114, 4, 0);
    w().sweep->cmdPlot->click();
    ASSERT_EQ(w().MeasVolts.size(), 5u);
    frmMeasure& f = w();
    f.show();
    f.SSTab1->setTab(0);
    // The help frame has to go first, or it would stand in the way of the presses on the chart.
    QTest::mouseClick(f.Label30, Qt::LeftButton);
    struct Case { int n; int point; };
    // Chart positions count from 1 and the stored points from 0, so position 3 is point 2.
    for (const Case& c : std::vector<Case>{{1, 0}, {3, 2}, {5, 4}}) {
        QTest::mouseClick(f.sweep->Strip1->viewport(), Qt::LeftButton, {}, f.sweep->Strip1->positionOf(c.n));
        EXPECT_EQ(f.sweep->Text2->Text(), QString::number(f.MeasVolts[c.point], 'f', 9)) << c.n;
        EXPECT_EQ(f.sweep->Text3->Text(), QString::number(static_cast<int>(f.sweep->SweepCodes[c.point]), 16).toUpper()) << c.n;
    }
    struct Direct { double x; QString code; };
    // Five points make positions 1 to 5 valid; 0, 6 and -3 empty the box. A position halfway, 2.5,
    // takes the third point, code 108 = 6C.
    for (const Direct& d : std::vector<Direct>{{2.5, "6C"}, {1, "64"}, {0, ""}, {6, ""}, {-3, ""}}) {
        f.sweep->Strip1->PointSelected(d.x);
        EXPECT_EQ(f.sweep->Text3->Text(), d.code) << d.x;
    }
    // The mode is read at the click: a voltage sweep holds no currents.
    pick(f.cboMeasureVI, 1);
    // In current mode the same point shows 0 for the missing current, while its code, 104 = 68, is
    // still found.
    f.sweep->Strip1->PointSelected(2);
    EXPECT_EQ(f.sweep->Text2->Text(), QStringLiteral("0.000000000"));
    EXPECT_EQ(f.sweep->Text3->Text(), QStringLiteral("68"));
}

TEST_F(MeasureWindowTest, AThousandPointSweepShowsItsLineWithHandlesAndTakesPressesAtItsEdges)
{
    setOffset(0);
    setSweep(10000, 50000, 40, 0);   // 1001 points
    frmMeasure& f = w();
    f.show();
    f.SSTab1->setTab(0);
    QTest::mouseClick(f.Label30, Qt::LeftButton);   // the help frame gives way to the chart
    f.sweep->cmdPlot->click();
    ASSERT_EQ(f.sweep->Strip1->values().size(), 1001u);
    ASSERT_TRUE(f.sweep->Strip1->markers());
    // Counted with and without handles on the same data, so a trace that disappears in either
    // state is noticed.
    const int withHandles = tracePixels(*f.sweep->Strip1);
    f.Check1->click();
    ASSERT_FALSE(f.sweep->Strip1->markers());
    const int without = tracePixels(*f.sweep->Strip1);
    EXPECT_GT(without, 600);
    // Handles may add to the line but must not hide it, even with 1001 of them close together.
    EXPECT_GE(withHandles, without);
    // Turns the handles back on, so the presses below meet the chart as a run leaves it.
    f.Check1->click();

    // At the plot's edges a press picks the end points; on the margins and labels it picks nothing.
    const QRect plot = f.sweep->Strip1->chart()->plotArea().toRect();
    struct Press { const char* where; QPoint at; const char* code; };
    // C350 is 50000, the last code, and 2710 is 10000, the first: two pixels beyond the plot still
    // count as its end points. A null code means that the press must be ignored.
    const Press presses[] = {
        {"just past the right edge", {plot.right() + 2, plot.center().y()}, "C350"},
        {"just before the left edge", {plot.left() - 2, plot.center().y()}, "2710"},
        {"far right", {f.sweep->Strip1->width() - 1, plot.center().y()}, nullptr},
        {"on the Y labels", {plot.left() - 30, plot.center().y()}, nullptr},
        {"below the X labels", {plot.center().x(), f.sweep->Strip1->height() - 1}, nullptr},
    };
    for (const Press& p : presses) {
        // The marker tells a press that was ignored, which leaves "old", from one that emptied or
        // filled the box.
        f.sweep->Text3->setText(QStringLiteral("old"));
        QTest::mouseClick(f.sweep->Strip1->viewport(), Qt::LeftButton, {}, p.at);
        EXPECT_EQ(f.sweep->Text3->Text(), p.code ? QString::fromLatin1(p.code) : QStringLiteral("old")) << p.where;
    }
}

// 7685 is 1E05 in hexadecimal, a text that also reads as a number with an exponent; it must appear
// unchanged.
TEST_F(MeasureWindowTest, ReadoutOfCode7685)
{
    setOffset(0);
    setSweep(7685, 7689, 4, 0);
    w().sweep->cmdPlot->click();
    w().sweep->Strip1->PointSelected(1);
    EXPECT_EQ(w().sweep->Text3->Text(), QStringLiteral("1E05"));
}

TEST_F(MeasureWindowTest, PlotDuringARunIsIgnoredAndListsTakeEffectNextRun)
{
    setOffset(0);
    setSweep(0, 12, 4, 0);
    int passes = 0;
    // The hook runs inside the event pass of the running sweep, where a user's clicks would
    // arrive. Acting on the first pass alone keeps the nested click from repeating.
    rec.eventPass->onPass = [&] {
        if (++passes == 1) {
            w().sweep->cmdPlot->click();
            pick(w().cboMeasureVI, 1);
        }
    };
    clearLog();
    w().sweep->cmdPlot->click();
    // The hook refers to the local counter, so it must be gone before the test returns.
    rec.eventPass->onPass = nullptr;
    const int32_t fin[] = {0x080000, 0x080004, 0x080008, 0x08000C};
    std::vector<int32_t> finWords;
    for (int32_t word : words())
        if ((word & 0xFF0000) == 0x080000)
            finWords.push_back(word);
    // Each force word appears once, in order: the second PLOT neither restarted the sweep nor
    // mixed its own points in.
    EXPECT_EQ(finWords, std::vector<int32_t>(std::begin(fin), std::end(fin)));
    EXPECT_EQ(count(0xE8), 4 * 8);   // still the voltage run it started as
    EXPECT_EQ(rows().size(), 2 * 3 + 4);
    EXPECT_FALSE(program().run().running());
    // The pick made during the run is kept and applies to the next one.
    EXPECT_EQ(w().MeasureMode, 1);
}

TEST_F(MeasureWindowTest, ClosingTheWindowDuringARunStopsIt)
{
    setOffset(0);
    setSweep(0, 40, 4, 0);
    int passes = 0;
    rec.eventPass->onPass = [&] {
        // The second pass falls in the second point, so the sweep has to stop with points still to
        // come.
        if (++passes == 2)
            program().frmMeasure().mnuClose->trigger();
    };
    clearLog();
    w().sweep->cmdPlot->click();
    rec.eventPass->onPass = nullptr;
    // Asked through the registry, because w() would load a new window and hide the result.
    EXPECT_FALSE(program().registry().isLoaded<frmMeasure>());
    std::vector<int32_t> finWords;
    for (int32_t word : words())
        if ((word & 0xFF0000) == 0x080000)
            finWords.push_back(word);
    // The point under way had already sent its word; the third one never goes out.
    EXPECT_EQ(finWords, (std::vector<int32_t>{0x080000, 0x080004}));
    EXPECT_EQ(passes, 2);
    // Runs the window's deferred delete here, after the click that was still using it has
    // returned.
    flushDeletes();
}

TEST_F(MeasureWindowTest, HandlesFollowTheNoHandlesBox)
{
    setOffset(0);
    setSweep(0, 8, 4, 0);
    w().sweep->cmdPlot->click();
    EXPECT_TRUE(w().sweep->Strip1->markers());
    w().Check1->click();
    EXPECT_FALSE(w().sweep->Strip1->markers());
    w().sweep->cmdPlot->click();
    // The flag records that a run has switched handles on, while the chart shows them only if "No
    // Handles" is clear too. That is why clearing the box below brings them back without another
    // run.
    EXPECT_TRUE(w().sweepChartHandles);
    EXPECT_FALSE(w().sweep->Strip1->markers());
    w().Check1->click();
    EXPECT_TRUE(w().sweep->Strip1->markers());
}

TEST_F(MeasureWindowTest, ANoDelaySweepStillPollsTheClockAtEveryWait)
{
    setOffset(0);
    setSweep(0, 8, 4, 0);
    pick(w().cboDela, 0);     // "No Delay": rest 0.0001 s
    pick(w().cboMDelay, 0);   // "No Delay": settle 0
    clearLog();
    // What happened between clock reads: W a point's force word, C a conversion, P an event pass,
    // r a clock read.
    std::string events;
    size_t seen = 0;
    // Starts from the passes already counted, so that those before PLOT do not appear.
    int passes = rec.eventPass->passes;
    // Adds what has happened since the last call. Device calls are written before event passes, so
    // between two clock reads the string does not tell which of these two kinds came first.
    auto catchUp = [&] {
        const auto& log = calls();
        for (; seen < log.size(); ++seen) {
            const auto& r = log[seen];
            if (r.call != usblink::Call::Request)
                continue;
            if (r.request == 0xDD && r.direction == 0 && r.index == 0x08)
                events += 'W';
            if (r.request == 0xE8)
                events += 'C';
        }
        for (; passes < rec.eventPass->passes; ++passes)
            events += 'P';
    };
    // The events before this read are added first, which puts them in front of its r.
    rec.clock->onRead = [&] {
        catchUp();
        events += 'r';
    };
    w().sweep->cmdPlot->click();
    rec.clock->onRead = nullptr;
    // Collects what came after the last clock read, here the two final passes.
    catchUp();
    // The settle wait of no time still reads its start and the clock once more, as the rest wait
    // of 0.0001 s does; then the pass after the chart and the one after the sweep.
    const std::string point = "Wrr" + std::string(8, 'C') + "Prr";
    // Three points, codes 0, 4 and 8. A wait left out because its time is zero or tiny would be
    // missing its pair of r.
    EXPECT_EQ(events, point + point + point + "PP");
}

TEST_F(MeasureWindowTest, CaptionsAndItems)
{
    frmMeasure& f = w();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("QX7310 Voltage Measurements & QX2716"));
    struct Frame { forms::Frame* frame; QString caption; };
    for (const Frame& c : std::vector<Frame>{{f.fraMeasure, "MEASURE VOLTAGE/CURRENT"}, {f.fraRange, "CURRENT RANGE"},
                                             {f.fraCycle, "FORCE/MEASURE CYCLE DELAY"}, {f.fraSample, "SAMPLE DELAY"},
                                             {f.fraVref, "VREF"}, {f.FrmHELP, "HELP!?"}, {f.Frame9, "HELP!?"}})
        EXPECT_EQ(c.frame->title(), c.caption);
    struct Items { forms::Combo* list; QStringList items; };
    // The order of the items is part of the behaviour: the index picks the delay, the split
    // factor, the range bits and the mode.
    for (const Items& c : std::vector<Items>{
             {f.cboMeasureVI, {"Measure Voltage", "Measure Current"}},
             {f.cboSweepI, {"±5uA", "±25uA", "±250uA", "±2.5mA", "±25mA", "±ext current range 2", "±ext current range 1"}},
             {f.cboDela, {"No Delay", "100ms", "200ms", "300ms", "400ms", "500ms"}},
             {f.cboMDelay, {"No Delay", ".1 X", ".2 X", ".3 X", ".4 X", ".5 X", ".6 X", ".7 X", ".8 X", ".9 X"}}}) {
        QStringList items;
        for (int i = 0; i < c.list->count(); ++i)
            items << c.list->itemText(i);
        EXPECT_EQ(items, c.items) << c.list->objectName().toStdString();
    }
    const QStringList tabs = {"SWEEP VOLTAGE MEASURE CURRENT/VOLTAGE", "MEASURE CURRENT/VOLTAGE VERSUS TIME",
                              "SETTLING TIMES/RANGE CHANGE TRANSIENTS"};
    ASSERT_EQ(f.SSTab1->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.SSTab1->tabText(i), tabs[i]);
    ASSERT_EQ(f.sweep->SSTab2->count(), 1);
    EXPECT_EQ(f.sweep->SSTab2->tabText(0), QStringLiteral("Measout vs Code"));
    EXPECT_EQ(f.sweep->cmdPlot->text(), QStringLiteral("PLOT"));
    EXPECT_EQ(f.cmdCOPYTOCLIP->text(), QStringLiteral("COPY DATA TO CLIPBOARD"));
    EXPECT_EQ(f.cmdCopy->text(), QStringLiteral("COPY DATA TO CLIPBOARD"));
    EXPECT_EQ(f.Check1->text(), QStringLiteral("No Handles"));
    EXPECT_EQ(f.cmdEXIT->text(), QStringLiteral("EXIT"));
    EXPECT_EQ(f.sweep->txtstartV->Text(), QStringLiteral("-5"));
    EXPECT_EQ(f.sweep->txtendV->Text(), QStringLiteral("5"));
    EXPECT_EQ(f.sweep->txtstep->Text(), QStringLiteral("1000"));
    EXPECT_EQ(f.txtVREF->Text(), QStringLiteral("2"));
    EXPECT_EQ(f.Label16->Caption(), QStringLiteral("?"));
    EXPECT_EQ(f.Label30->Caption(), QStringLiteral("Close X"));
    EXPECT_EQ(f.Label29->Caption(), QStringLiteral("?"));
    EXPECT_EQ(f.Label17->Caption(), QStringLiteral("Close X"));
    // The help frames' texts and button pictures, in the order they stand in the shown window.
    f.showModeless();
    const QString closing = "At the end of the readings, the list data may be copied to clipboard and brought to "
                            "another program for analysis. ";
    struct Help { forms::Frame* frame; QStringList texts; };
    for (const Help& h : std::vector<Help>{
             {f.FrmHELP,
              {"Close X",
               "Force a range of voltages by entering the start and end voltages. Start must always be less than end. "
               "Enter the Voltage step required, bearing in mind that the smaller the step, the longer it will take. "
               "Select the appropriate measure and current range and if a delay is required, then choose now too. "
               "To Start the measurements click :",
               "PLOT", closing, "COPY PLOT DATA TO CLIPBOARD"}},
             {f.Frame9,
              {"Close X", "Measure currents or voltages versus time. Simply select the different parameters, then click :",
               "PLOT", closing, "COPY PLOT DATA TO CLIPBOARD"}}}) {
        EXPECT_EQ(layoutTexts(*h.frame), h.texts) << h.frame->objectName().toStdString();
    }
    // The time and settling panels build on these pages' layouts.
    EXPECT_NE(qobject_cast<QVBoxLayout*>(f.SSTab1->page(1)->layout()), nullptr);
    EXPECT_NE(qobject_cast<QVBoxLayout*>(f.SSTab1->page(2)->layout()), nullptr);
}

}  // namespace
