// Measurement against time: the run's requests, rows, extremes, chart and point readout.
#include "measure/measure_window.h"
#include "measure/sweep_panel.h"
#include "measure/sweep.h"
#include "measure/time_run.h"
#include "platform/chart/strip_chart.h"
#include "platform/simboard/simboard.h"
#include "support/drawn_text.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// ---------------------------------------------------------------- pure computations

struct ExtremesCase {
    const char* what;
    std::vector<double> values;
    // The extremes are single precision while the chart limits are double, so a limit is the
    // stored float widened and then scaled.
    float min, max;
    double top, bottom;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const ExtremesCase& c, std::ostream* os) { *os << c.what; }

class TimeRunExtremes : public ::testing::TestWithParam<ExtremesCase> {};

// Checks both steps in a chain: the extremes found in the values are fed to chartLimits, so a
// wrong extreme also shows up as a wrong limit.
TEST_P(TimeRunExtremes, ComparesInSinglePrecisionAndSetsLimitsBySign)
{
    const ExtremesCase& c = GetParam();
    const timerun::Extremes e = timerun::extremes(c.values);
    EXPECT_EQ(e.min, c.min) << c.what;
    EXPECT_EQ(e.max, c.max) << c.what;
    const timerun::Limits l = timerun::chartLimits(e);
    EXPECT_DOUBLE_EQ(l.top, c.top) << c.what;
    EXPECT_DOUBLE_EQ(l.bottom, c.bottom) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeRunExtremes,
    ::testing::Values(
        // Spanning zero: the top lies just below the largest value.
        ExtremesCase{"span", {1.0, -2.0, 4.0, 0.5}, -2.0f, 4.0f, 4.0 * 0.999, -2.0 * 1.001},
        ExtremesCase{"positive", {3.0, 2.0, 5.0}, 2.0f, 5.0f, 5.0 * 1.001, 2.0 * 0.999},
        ExtremesCase{"negative", {-3.0, -2.0, -5.0}, -5.0f, -2.0f, -2.0 * 0.999, -5.0 * 1.001},
        ExtremesCase{"zero is not positive", {0.0, 1.0}, 0.0f, 1.0f, 0.999, 0.0},
        ExtremesCase{"first element only", {7.0}, 7.0f, 7.0f, 7.0 * 1.001, 7.0 * 0.999},
        // Values that differ only beyond single precision count as equal to the first.
        ExtremesCase{"single precision", {1.0, 1.0 + 1e-12, 1.0 - 1e-12}, 1.0f, 1.0f, 1.001, 0.999}));

struct RowCase {
    // Both texts are computed when the parameter table is built, so the formatting functions run
    // before the test body, which merely compares.
    QString row, expected;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.expected.toStdString()); }

class TimeRunRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(TimeRunRows, AreTabSeparatedInGeneralForm)
{
    EXPECT_EQ(GetParam().row, GetParam().expected);
}

// Doubles show up to 15 significant digits and singles up to 7, without trailing zeros: 46695 x 5
// / 65536 is 3.5625457763671875 and prints as 3.56254577636719, while 1/3 in single precision
// prints as 0.3333333. Small values switch to an exponent of at least two digits. The readout
// texts instead have a fixed number of decimals, nine for values and four for times.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeRunRows,
    ::testing::Values(
        RowCase{timerun::headerRow(0), QStringLiteral("temp\tADC\tADC Measured Voltage\tsample time\tMeasured Voltage")},
        RowCase{timerun::headerRow(1), QStringLiteral("temp\tADC\tADC Measured Voltage\tsample time\tMeasure Current")},
        RowCase{timerun::headerRow(2), QString()},
        RowCase{timerun::sampleRow(0, 46695, 46695 * 5.0 / 65536.0, 0.0f, 5.0),
                QStringLiteral("0\t46695\t3.56254577636719\t0\t5")},
        RowCase{timerun::sampleRow(100, 0, 0.0, 20.1f, -12.8125), QStringLiteral("100\t0\t0\t20.1\t-12.8125")},
        RowCase{timerun::sampleRow(7, 1, 5.0 / 65536.0, 0.3f, 2.5e-6),
                QStringLiteral("7\t1\t7.62939453125E-05\t0.3\t2.5E-06")},
        RowCase{timerun::pairRow(-2.5f, 1.0f / 3.0f), QStringLiteral("-2.5\t0.3333333")},
        RowCase{timerun::readoutValue(0.0), QStringLiteral("0.000000000")},
        RowCase{timerun::readoutValue(-1.25e-4), QStringLiteral("-0.000125000")},
        RowCase{timerun::readoutTime(0.30000001192092896), QStringLiteral("0.3000")}));

TEST(TimeRunPoint, NumberRoundsHalvesToEven)
{
    // The index is x - 1 rounded to the nearest integer, ties going to the even one: 2.5 gives 1.5
    // and so 2, and 3.5 gives 2.5 and so 2 again. An x of 0 yields -1, so a caller must check the
    // range before indexing with the result.
    const std::vector<std::pair<double, int64_t>> table{{1.0, 0}, {2.0, 1}, {2.5, 2}, {3.5, 2}, {1.4, 0},
                                                        {1.6, 1}, {101.0, 100}, {0.0, -1}};
    for (auto [x, i] : table)
        EXPECT_EQ(timerun::pointIndex(x), i) << x;
}

TEST(TimeRunForceCode, FollowsTheIdealTransferAndRefusesCodesOutsideTheField)
{
    // The code is volts x 65536 / k + offset, rounded; nullopt means the result does not fit in 16
    // bits. k is the full output span, 25.625 V with the 5 V reference and 12.8125 V with the 2.5
    // V one.
    struct Case { double volts; int32_t offset; double k; std::optional<int32_t> code; };
    const std::vector<Case> table{
        {5.0, 32768, 25.625, 45556},          // (5 + 12.8125) x 65536 / 25.625 = 45555.51
        {0.0, 32768, 25.625, 32768},
        {-12.8125, 32768, 25.625, 0},         // the bottom of the field
        {-12.82, 32768, 25.625, std::nullopt},
        {-12.8126, 32768, 25.625, 0},         // -0.26 rounds to code 0
        {12.8, 32768, 25.625, 65504},
        {12.8123, 32768, 25.625, 65535},
        {12.8124, 32768, 25.625, std::nullopt}, // code 65536 would reach the address bits
        {0.0, 0, 12.8125, 0},
        {6.41, 32768, 12.8125, std::nullopt}, // the Enter check takes 6.41 as 6; PLOT must not
    };
    // Rounding comes before the range check. At 12.8123 V the sum is 65535.49 and becomes the last
    // code, 65535; at 12.8124 V it is 65535.74, becomes 65536 and is refused.
    for (const Case& c : table)
        EXPECT_EQ(timerun::forceCode(c.volts, c.offset, c.k), c.code) << c.volts << " " << c.offset;
}

// ---------------------------------------------------------------- through the window

class TimeRunTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the clock and the window used below come
        // from it.
        ProgramFixture::SetUp();
        rec.clock->step = 0.01f;   // every clock read moves on, so each wait ends
        w().SSTab1->setTab(1);
    }
    // The window and its panel are fetched anew on each call. A test may close the window, after
    // which the next call yields a new one, so a reference kept across a close would dangle.
    frmMeasure& w() { return program().frmMeasure(); }
    TimeRunPanel& t() { return *w().timeRun; }

    // The ADC codes the board returned since the last clearLog(), in order.
    std::vector<int32_t> adcCodes() const
    {
        std::vector<int32_t> out;
        // Picks the inbound 0xE9 transfers, which carry the conversion result with the low byte
        // first: 0x67, 0xB6 is 103 + 256 x 182 = 46695.
        for (const auto& r : calls())
            if (r.call == usblink::Call::Request && r.request == 0xE9 && r.direction == 1 && r.data.size() >= 2)
                out.push_back(r.data[0] + 256 * r.data[1]);
        return out;
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < t_()->List2->ListCount(); ++i)
            out << t_()->List2->List(i);
        return out;
    }
    // The const helpers need the panel, but w() is not const; the cast is confined to this
    // accessor.
    TimeRunPanel* t_() const { return const_cast<TimeRunTest*>(this)->w().timeRun.get(); }
    void plot()
    {
        // Emptying the log first makes words(), requestCodes() and adcCodes() describe this run
        // alone. The click returns when the run has ended or been refused, so callers can check
        // results at once.
        clearLog();
        t().cmdPlotit->click();
    }
    double cell(int row, int column) const
    {
        // Row 0 is the header, so sample n stands on row n + 1; column 4 holds the measured value.
        return rows().at(row).split(QLatin1Char('\t')).at(column).toDouble();
    }
};

TEST_F(TimeRunTest, FramesRowsAndDefaults)
{
    // isVisible() is true only when every ancestor is shown too, so the window must be shown on
    // the right tab, and events processed, before visibility and geometry are checked.
    w().show();
    w().SSTab1->setTab(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(t().fraForceV->title(), QStringLiteral("FORCE VOLTAGE"));
    EXPECT_EQ(t().fraMinMax->title(), QStringLiteral("Min/Max"));
    EXPECT_EQ(t().fraXY->title(), QStringLiteral("PLOT XY Coordinates"));
    EXPECT_EQ(t().cmdPlotit->text(), QStringLiteral("PLOT"));
    EXPECT_EQ(t().txtForceV->Text(), QStringLiteral("5"));
    EXPECT_EQ(t().txtForceC->Text(), QString());
    // A null row marks a box whose caption is not checked.
    struct Case { forms::Entry* box; QWidget* frame; const char* row; };
    const std::vector<Case> table{{t().txtForceV, t().fraForceV, nullptr}, {t().txtForceC, t().fraForceV, nullptr},
                                  {t().txtmin1, t().fraMinMax, "Min"},     {t().txtmax1, t().fraMinMax, "Max"},
                                  {t().txtdiff, t().fraMinMax, "Delta"},   {t().txtX, t().fraXY, "X"},
                                  {t().txtY, t().fraXY, "Y"}};
    for (const Case& c : table) {
        const std::string name = c.box->objectName().toStdString();
        EXPECT_EQ(c.box->parentWidget(), c.frame) << name;
        EXPECT_TRUE(c.box->isVisible()) << name;
        if (!c.row)
            continue;
        // The row's caption stands on the box's line, to its left.
        const QRect box = c.box->geometry();
        bool found = false;
        // Only direct children are searched because geometry() is relative to the parent: labels
        // and boxes of one frame then share coordinates and can be compared directly.
        for (QLabel* l : c.frame->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect r = l->geometry();
            if (l->text() == QLatin1String(c.row) && r.right() < box.left() && r.top() < box.bottom()
                && r.bottom() > box.top())
                found = true;
        }
        EXPECT_TRUE(found) << name << " has no row \"" << c.row << "\"";
    }
    for (QWidget* v : {static_cast<QWidget*>(t().cmdPlotit), static_cast<QWidget*>(t().List2),
                       static_cast<QWidget*>(t().Strip2)})
        EXPECT_TRUE(v->isVisible()) << v->objectName().toStdString();
}

TEST_F(TimeRunTest, RunSendsThePreparationTheForceWordAndOneConversionPerSample)
{
    // Taken before the run, so the expectation rests on the word as it stood when PLOT was
    // pressed.
    const int32_t sys = program().SysWord | 0x2000;
    plot();
    // The window's word with the lists applied again: no range chosen, so range 0, VSENSE.
    const int32_t pmu = (program().PmuWord & 0x287FF & 0x2FF10) | 0x40;
    EXPECT_EQ(w().MeasPmuWord, pmu);
    // 5 V on the 5 V reference with the offset DAC at mid-scale: code 45556 = 0xB1F4.
    EXPECT_EQ(words(), (std::vector<int32_t>{sys, 0x8B0000, 0x810000, pmu, 0x08B1F4}));
    EXPECT_EQ(t().txtForceC->Text(), QStringLiteral("B1F4"));
    std::vector<int32_t> expected{0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD};
    // The bound is inclusive: a run takes 101 samples, numbered 0 to 100. With the seven leading
    // requests that makes 7 + 2 x 101 = 209, and one request more or less fails the comparison.
    for (int i = 0; i <= 100; ++i) {
        expected.push_back(0xE8);
        expected.push_back(0xE9);
    }
    EXPECT_EQ(requestCodes(), expected);
    EXPECT_EQ(program().RangeIndex, 0);
    // The label is left showing the last conversion's code in hexadecimal.
    EXPECT_EQ(w().lblREADSPI->Caption(), measure::hexText(adcCodes().back()));
}

struct RunCase {
    const char* what;
    int measure;        // measure list item
    int range;          // range list item, -1 for none; one whose clamps pass the load current
    QString force;      // force box text
    double expected;    // what every sample measures (volts or amperes)
    double tolerance;
    QString header;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.what; }

class TimeRunCases : public TimeRunTest, public ::testing::WithParamInterface<RunCase> {};

// Follows one set of ADC codes through each place they end up: the list rows, the chart's array,
// the extremes boxes and the tail rows. Comparing these with each other as well as with the
// expected value catches a place that was filled from different data.
TEST_P(TimeRunCases, RowsExtremesAndChartFollowTheSamples)
{
    const RunCase& c = GetParam();
    pick(w().cboMeasureVI, c.measure);
    if (c.range >= 0)
        pick(w().cboSweepI, c.range);
    t().txtForceV->setText(c.force);
    plot();

    const std::vector<int32_t> codes = adcCodes();
    ASSERT_EQ(codes.size(), 101u);
    const QStringList r = rows();
    // 105 rows are 1 header, 101 samples and 3 tail rows: the extremes, the "mincode" caption row
    // and its values. This must be an ASSERT, because the fixed indices below would otherwise run
    // past the list.
    ASSERT_EQ(r.size(), 105);
    EXPECT_EQ(r.front(), c.header);
    std::vector<double> measured;
    for (int i = 0; i <= 100; ++i) {
        const QStringList f = r.at(i + 1).split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 5) << r.at(i + 1).toStdString();
        EXPECT_EQ(f[0], QString::number(i));
        EXPECT_EQ(f[1], QString::number(codes[i]));
        EXPECT_EQ(f[2], measure::generalText(codes[i] * 5.0 / 65536.0));
        EXPECT_EQ(f[3], QStringLiteral("0"));   // no delay chosen: every nominal time is 0
        EXPECT_NEAR(f[4].toDouble(), c.expected, c.tolerance) << c.what << " sample " << i;
        measured.push_back(f[4].toDouble());
    }
    // The sample values, the chart's array and the extremes agree.
    const auto [lo, hi] = std::minmax_element(measured.begin(), measured.end());
    const std::vector<double>& plotted = t().Strip2->values();
    ASSERT_EQ(plotted.size(), 101u);
    // The measured values were parsed back from list text of 15 significant digits, so they differ
    // slightly from the plotted doubles. The relative tolerance covers that, and the tiny constant
    // covers values at or near zero.
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR(plotted[i], measured[i], std::abs(measured[i]) * 1e-12 + 1e-18);
    // Narrowing after the search gives the same extreme as comparing in single precision, because
    // rounding to float never reverses the order of two values.
    const float min = static_cast<float>(*std::min_element(plotted.begin(), plotted.end()));
    const float max = static_cast<float>(*std::max_element(plotted.begin(), plotted.end()));
    EXPECT_NEAR(t().txtmin1->Text().toDouble(), *lo, std::abs(*lo) * 1e-6);
    EXPECT_NEAR(t().txtmax1->Text().toDouble(), *hi, std::abs(*hi) * 1e-6);
    EXPECT_EQ(t().txtmin1->Text(), measure::generalText(min));
    EXPECT_EQ(t().txtmax1->Text(), measure::generalText(max));
    // The difference is taken between the two singles and formatted as a single; subtracting the
    // doubles could change the last digits.
    EXPECT_EQ(t().txtdiff->Text(), measure::generalText(max - min));
    EXPECT_EQ(r.at(102), measure::generalText(min) + QLatin1Char('\t') + measure::generalText(max));
    EXPECT_EQ(r.at(103), QStringLiteral("mincode\tmaxcode"));
    const auto [clo, chi] = std::minmax_element(codes.begin(), codes.end());
    // Despite the caption above it, this row holds volts, not codes: the lowest and highest code
    // are each scaled by 5 / 65536 and narrowed. A code of 46695 appears as 3.562546.
    EXPECT_EQ(r.at(104), measure::generalText(static_cast<float>(*clo * 5.0 / 65536.0)) + QLatin1Char('\t')
                             + measure::generalText(static_cast<float>(*chi * 5.0 / 65536.0)));

    // The chart: 101 samples from X = 0 on a 100-point axis, Y just around the extremes; then handles.
    const timerun::Limits l = timerun::chartLimits({min, max});
    EXPECT_EQ(t().Strip2->firstPoint(), 1);
    EXPECT_EQ(t().Strip2->pointCount(), 100);
    EXPECT_EQ(t().Strip2->xMin(), 0);
    EXPECT_EQ(t().Strip2->xMax(), 100);
    EXPECT_DOUBLE_EQ(t().Strip2->yMax(), l.top);
    EXPECT_DOUBLE_EQ(t().Strip2->yMin(), l.bottom);
    EXPECT_TRUE(w().timeChartHandles);
    EXPECT_TRUE(t().Strip2->markers());
    EXPECT_EQ(program().RangeIndex, 0) << "the run leaves range 0 whatever the list shows";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeRunCases,
    ::testing::Values(
        RunCase{"positive volts", 0, 4, QStringLiteral("5"), 5.0, 0.01,
                QStringLiteral("temp\tADC\tADC Measured Voltage\tsample time\tMeasured Voltage")},
        RunCase{"negative volts", 0, 4, QStringLiteral("-5"), -5.0, 0.01,
                QStringLiteral("temp\tADC\tADC Measured Voltage\tsample time\tMeasured Voltage")},
        RunCase{"decimal volts", 0, 2, QStringLiteral("2.5"), 2.5, 0.01,
                QStringLiteral("temp\tADC\tADC Measured Voltage\tsample time\tMeasured Voltage")},
        // 5 V over the board's 10 kOhm load is 0.5 mA; on the 2.5 mA range (200 ohm).
        RunCase{"current", 1, 3, QStringLiteral("5"), 0.0005, 0.00002,
                QStringLiteral("temp\tADC\tADC Measured Voltage\tsample time\tMeasure Current")},
        RunCase{"negative current", 1, 3, QStringLiteral("-5"), -0.0005, 0.00002,
                QStringLiteral("temp\tADC\tADC Measured Voltage\tsample time\tMeasure Current")}));

TEST_F(TimeRunTest, SampleTimesAreNominalSingleSumsOfTheDelays)
{
    pick(w().cboDela, 2);     // 200ms
    pick(w().cboMDelay, 5);   // .5 X: settle 0.1, rest 0.1
    const float before = rec.clock->seconds;
    plot();
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 105);
    // The first sample's time is the settle part alone, 0.5 x 200 ms. Each later time adds the
    // whole delay in single precision, and this loop must add in the same way, since computing 0.1
    // + i x 0.2 directly can round to a different text.
    float t = 0.1f;
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(r.at(i + 1).split(QLatin1Char('\t')).at(3), measure::generalText(t)) << i;
        t = t + 0.2f;
    }
    EXPECT_EQ(r.at(1).split(QLatin1Char('\t')).at(3), QStringLiteral("0.1"));
    EXPECT_EQ(r.at(2).split(QLatin1Char('\t')).at(3), QStringLiteral("0.3"));
    // Each sample waits the settle and the rest part on the clock.
    EXPECT_GE(rec.clock->seconds - before, 101 * 0.2f);
}


TEST_F(TimeRunTest, SettleWaitPrecedesEachConversionAndRestWaitFollowsEachPass)
{
    pick(w().cboDela, 2);     // 200ms
    pick(w().cboMDelay, 3);   // .3 X: settle 0.06 s, rest 0.14 s
    forms::ManualClock* raw = rec.clock;
    // Near 1000 neighbouring floats lie less than 0.0002 apart, so adding 0.01 per read stays
    // accurate enough to count reads as hundredths of a second.
    raw->seconds = 1000.0f;   // fine enough for 0.01 s steps
    raw->step = 0.01f;
    const int passesBefore = rec.eventPass->passes;
    // Clock reads by phase: (conversions so far, passes so far) -> reads.
    std::map<std::pair<int, int>, int> reads;
    bool forceSentFirst = true;
    // Each clock read is filed under the phase in which it happens. As one read advances the clock
    // by 0.01 s, the number of reads in a phase measures how long the run waited there.
    raw->onRead = [&] {
        int conversions = 0;
        for (const auto& r : calls())
            conversions += r.call == usblink::Call::Request && r.request == 0xE8;
        // Five words is the complete preparation including the force word, so a clock read before
        // the first conversion with fewer words sent means the settle wait began too early.
        if (conversions == 0 && words().size() != 5)
            forceSentFirst = false;
        ++reads[{conversions, rec.eventPass->passes - passesBefore}];
    };
    plot();
    // The hook refers to local variables of this test, so it is removed once the run is over.
    raw->onRead = nullptr;
    const auto at = [&](int conversions, int passes) {
        // Uses find and not the index operator, so that asking about a phase without reads returns
        // 0 and adds no entry to the map.
        const auto found = reads.find({conversions, passes});
        return found == reads.end() ? 0 : found->second;
    };
    ASSERT_EQ(adcCodes().size(), 101u);
    EXPECT_TRUE(forceSentFirst) << "the first settle wait follows the force word";
    // Before the first conversion: the settle wait alone.
    EXPECT_GE(at(0, 0), 6);
    EXPECT_LE(at(0, 0), 9);
    for (int i = 1; i <= 100; ++i) {
        // Between a sample's pass and the next conversion: its rest and the next settle wait.
        EXPECT_GE(at(i, i), 20) << i;
        EXPECT_LE(at(i, i), 25) << i;
    }
    for (int i = 1; i <= 101; ++i)
        EXPECT_EQ(at(i, i - 1), 0) << "no wait between conversion " << i - 1 << " and its pass";
    // After the last pass: the rest wait alone, then nothing more waits.
    EXPECT_GE(at(101, 101), 14);
    EXPECT_LE(at(101, 101), 18);
    // Passes 102 and 103 are the two that the run makes after its last sample; neither is followed
    // by a wait.
    EXPECT_EQ(at(101, 102), 0);
    EXPECT_EQ(at(101, 103), 0);
}

TEST_F(TimeRunTest, EachSampleLetsEventsPassOnceAndTheRunTwiceMore)
{
    const int before = rec.eventPass->passes;
    plot();
    // One pass for each of the 101 samples, and two more once sampling has ended.
    EXPECT_EQ(rec.eventPass->passes - before, 101 + 1 + 1);
}

TEST_F(TimeRunTest, PointReadoutShowsTheChosenSampleOfTheModeAtTheClick)
{
    pick(w().cboDela, 1);   // 100ms: times 0, 0.1, 0.2, ...
    plot();
    w().show();
    t().Strip2->resize(600, 300);
    // The chart's point count is 100, so it shows samples 1..100 (points 2..101).
    struct Case { int point; int sample; };
    for (const Case& c : std::vector<Case>{{2, 1}, {11, 10}, {51, 50}, {101, 100}}) {
        // Chart points count from 1 and samples from 0, so point 11 is sample 10. Clicking at the
        // position the chart itself reports tests the path from mouse to readout, not just the
        // handler.
        const QPoint at = t().Strip2->positionOf(c.point);
        ASSERT_FALSE(at.isNull()) << c.point;
        QTest::mouseClick(t().Strip2->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(t().txtY->Text(), timerun::readoutValue(cell(c.sample + 1, 4))) << c.point;
        // The readout has nine decimals, so it may differ from the listed value by half a unit of
        // the last one, 5e-10.
        EXPECT_NEAR(t().txtY->Text().toDouble(), cell(c.sample + 1, 4), 5e-10);
        EXPECT_EQ(t().txtX->Text(), timerun::readoutTime(static_cast<float>(c.sample) * 0.1f)) << c.point;
    }
    // The event's own rounding: x - 1 = 1.5 gives sample 2, 2.5 gives sample 2 as well.
    for (double x : {2.5, 3.5}) {
        t().Strip2_PointSelected(x);
        // List row 3 is sample 2, the row after the header being sample 0.
        EXPECT_EQ(t().txtY->Text(), timerun::readoutValue(cell(3, 4))) << x;
        EXPECT_EQ(t().txtX->Text(), QStringLiteral("0.2000")) << x;
    }
    t().Strip2_PointSelected(1);
    EXPECT_EQ(t().txtX->Text(), QStringLiteral("0.0000"));
    EXPECT_EQ(t().txtY->Text(), timerun::readoutValue(cell(1, 4)));

    // The measure list at the click decides: current mode reads the unused current array.
    pick(w().cboMeasureVI, 1);
    // Point 5 is sample 4, so the time is still 4 x 0.1 s; the value is zero because this run
    // stored voltages and no currents.
    t().Strip2_PointSelected(5);
    EXPECT_EQ(t().txtY->Text(), QStringLiteral("0.000000000"));
    EXPECT_EQ(t().txtX->Text(), QStringLiteral("0.4000"));
}

TEST_F(TimeRunTest, PointOutsideTheRunShowsNothing)
{
    // With no run made yet there are no samples, so even an ordinary point must be rejected.
    t().Strip2_PointSelected(5);   // before any run
    EXPECT_EQ(t().txtY->Text(), QString());
    plot();
    // These map to indices on both sides of the valid 0 to 100: 0 gives -1, and 102 gives 101, one
    // past the last sample.
    for (double x : {0.0, -3.0, 102.0, 1e9}) {
        // The old text tells a box that was actively emptied from one that was left alone.
        t().txtX->setText(QStringLiteral("old"));
        t().Strip2_PointSelected(x);
        EXPECT_EQ(t().txtX->Text(), QString()) << x;
        EXPECT_EQ(t().txtY->Text(), QString()) << x;
    }
}

TEST_F(TimeRunTest, AfterASweepTheVoltageReadoutReadsTheSweepsValues)
{
    plot();
    w().SSTab1->setTab(0);
    pick(w().cboSweepI, 4);   // a range whose clamps pass the load's current
    w().sweep->cmdPlot->click();     // -5 V to 5 V in 1 V steps: 11 points
    // The time run had left 101 values in this array; the sweep replaces them with its own 11.
    ASSERT_EQ(w().MeasVolts.size(), 11u);
    // Point 4 is index 3, the fourth step from -5 V, which is -2 V.
    t().Strip2_PointSelected(4);
    EXPECT_EQ(t().txtY->Text(), timerun::readoutValue(w().MeasVolts[3]));
    EXPECT_NEAR(t().txtY->Text().toDouble(), -2.0, 0.01);
    // Index 49 was valid for the time run but lies beyond the 11 values now held, so the limit has
    // to come from the array's current length.
    t().Strip2_PointSelected(50);   // beyond the sweep's points
    EXPECT_EQ(t().txtY->Text(), QString());
}

TEST_F(TimeRunTest, PlotEmptiesTheReadoutAndTheExtremesFirst)
{
    plot();
    t().Strip2_PointSelected(3);
    ASSERT_FALSE(t().txtY->Text().isEmpty());
    std::vector<QString> seen;
    rec.eventPass->onPass = [&] {
        // Only the first pass of the second run is captured, before the new extremes are written;
        // a later look could not tell cleared boxes from refilled ones.
        if (seen.empty())
            seen = {t().txtX->Text(), t().txtY->Text(), t().txtmin1->Text(), t().txtmax1->Text(),
                    t().txtdiff->Text(), QString::number(t().List2->ListCount())};
    };
    plot();
    // The five boxes are empty, and the list already holds 2 rows, the new header and the first
    // sample: the old rows are gone and a row is added before its sample's pass.
    EXPECT_EQ(seen, (std::vector<QString>{{}, {}, {}, {}, {}, QStringLiteral("2")}));
}

struct RefusedCase {
    QString force;
    QString message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.force.toStdString()); }

class TimeRunRefused : public TimeRunTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TimeRunRefused, ForceTextWithNoCodeIsRefusedBeforeTheForceDac)
{
    t().txtForceV->setText(GetParam().force);
    const int32_t sys = program().SysWord | 0x2000;
    plot();
    // The four preparation words go out, but no word starting with 0x08 follows, so the output
    // keeps its previous force setting.
    EXPECT_EQ(words(), (std::vector<int32_t>{sys, 0x8B0000, 0x810000, w().MeasPmuWord}));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, GetParam().message);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
    EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
    EXPECT_EQ(t().txtForceV->Text(), QString());
    // Not even the header row is written for a refused run.
    EXPECT_EQ(t().List2->ListCount(), 0);
    // A refusal must also release the run state, or later PLOT presses would be turned away as if
    // a run were still going on.
    EXPECT_FALSE(program().run().running());
}

// Shared start of the range message; each case appends its limits. They are plus and minus half
// the output span to two decimals: 12.8125 shows as 12.81 and 6.40625 as 6.41.
const QString kRange = QStringLiteral(
    "Number outside possible voltage range, please refer to transfer function and offset dac setting and review "
    "output voltage request. Min and Max for your reference/offset DAC settings are");

INSTANTIATE_TEST_SUITE_P(Table, TimeRunRefused,
                         ::testing::Values(RefusedCase{QStringLiteral("abc"), QStringLiteral("Not a valid number. Please reenter it.")},
                                           RefusedCase{QString(), QStringLiteral("Not a valid number. Please reenter it.")},
                                           RefusedCase{QStringLiteral("13"), kRange + QStringLiteral("-12.81 and 12.81")},
                                           RefusedCase{QStringLiteral("-13"), kRange + QStringLiteral("-12.81 and 12.81")}));

struct EntryCase {
    // Option 0 is the 5 V reference and option 1 the 2.5 V one, which halves the permitted range.
    int reference;   // measurement window's option
    QString text;
    QString message;   // empty: accepted
    QString after;     // the box afterwards
};
void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << "reference " << c.reference << " " << ::testing::PrintToString(c.text.toStdString());
}

class ForceEntry : public TimeRunTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ForceEntry, EnterReadsTheOffsetAndChecksWholeVolts)
{
    const EntryCase& c = GetParam();
    w().optRef->at(c.reference)->click();
    // Cleared after the reference click, so that only traffic caused by Enter is compared.
    clearLog();
    enter(t().txtForceV, c.text);
    // The offset is read for every entry in the table, including text that is not a number.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x8B0000}));
    if (c.message.isEmpty()) {
        EXPECT_TRUE(boxes().empty()) << c.text.toStdString();
    } else {
        ASSERT_EQ(boxes().size(), 1u) << c.text.toStdString();
        EXPECT_EQ(boxes()[0].text, c.message);
        EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
    }
    EXPECT_EQ(t().txtForceV->Text(), c.after);
}

// 6.45 passes with the 2.5 V reference although the limit is 6.41, because it is compared as 6
// whole volts; 7 is the first whole number beyond the limit. PLOT applies the exact code check
// later.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceEntry,
    ::testing::Values(EntryCase{1, QStringLiteral("6.4"), {}, QStringLiteral("6.4")},
                      EntryCase{1, QStringLiteral("6.45"), {}, QStringLiteral("6.45")},
                      EntryCase{1, QStringLiteral("7"), kRange + QStringLiteral("-6.41 and 6.41"), {}},
                      EntryCase{1, QStringLiteral("-7"), kRange + QStringLiteral("-6.41 and 6.41"), {}},
                      EntryCase{0, QStringLiteral("12"), {}, QStringLiteral("12")},
                      EntryCase{0, QStringLiteral("x1"), QStringLiteral("Not a valid number. Please reenter it."), {}}));

TEST_F(TimeRunTest, TextWithoutEnterIsTakenAtPlot)
{
    w().optRef->at(1)->click();   // 2.5 V: the Enter check would take 6.41 as 6
    t().txtForceV->setText(QStringLiteral("6.4"));
    plot();
    // (6.4 + 6.40625) x 65536 / 12.8125 = 65504 = 0xFFE0.
    EXPECT_EQ(words().back(), 0x08FFE0);
    EXPECT_EQ(t().txtForceC->Text(), QStringLiteral("FFE0"));
    t().txtForceV->setText(QStringLiteral("6.41"));
    plot();
    EXPECT_EQ(boxes().size(), 1u);
    // Four words are the preparation alone; the fifth would have been the force word.
    EXPECT_EQ(words().size(), 4u) << "nothing reaches the force DAC";
}

TEST_F(TimeRunTest, ListKeepsSamplesAndTailRowsInTheirColumns)
{
    // Sample times step by 0.1 ms in single precision: "0.0009" beside "0.0009999999".
    pick(w().cboDela, 0);
    plot();
    w().show();
    w().SSTab1->setTab(1);
    forms::ListBox& list = *t().List2;
    ASSERT_EQ(list.ListCount(), 105);
    // Row 11 is sample 10. Ten additions of 0.0001 in single precision fall just short of 0.001,
    // which gives this unusually long text and makes it a good test of the column width.
    ASSERT_EQ(list.List(11).section(QLatin1Char('\t'), 3, 3), QStringLiteral("0.0009999999"));
    // Records the horizontal position of each column at the top of the list, as the reference for
    // the rows scrolled to below.
    const std::map<int, qreal> top = expectCommonColumns(list);
    EXPECT_EQ(top.size(), 5u);
    // The long time among its neighbours; the last samples, "mincode" "maxcode" and the extremes.
    for (const int row : {11, 104}) {
        SCOPED_TRACE(row);
        list.scrollTo(list.model()->index(row, 0), QAbstractItemView::PositionAtCenter);
        const std::map<int, qreal> here = expectCommonColumns(list);
        // Columns must keep their positions while scrolling; a layout computed from just the
        // visible rows would shift when the long time comes into view.
        for (const auto& [column, x] : here)
            EXPECT_EQ(x, top.at(column)) << column;
    }
    expectEveryColumnReachable(list);
}

TEST_F(TimeRunTest, SecondPlotDuringTheRunIsRefusedAndTheRunCompletes)
{
    int presses = 0;
    rec.eventPass->onPass = [&] {
        // Capped at three passes, which gives a known number of refusals: 3 passes x 2 buttons =
        // 6.
        if (presses < 3) {
            ++presses;
            t().cmdPlotit->click();
            w().sweep->cmdPlot->click();   // the sweep shares the sample arrays
        }
    };
    plot();
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(program().run().refused(), 6);   // both PLOT buttons, each press
    EXPECT_EQ(adcCodes().size(), 101u);
    EXPECT_EQ(t().List2->ListCount(), 105);
    // 101 values show that the refused sweep did not resize or overwrite the shared array.
    EXPECT_EQ(w().MeasVolts.size(), 101u);
    EXPECT_EQ(w().sweep->List1->ListCount(), 0);
    EXPECT_FALSE(program().run().running());
    rec.eventPass->onPass = nullptr;
    // Shows that the run state was released at the end and that the refusals left nothing blocked.
    plot();   // a later PLOT runs again
    EXPECT_EQ(adcCodes().size(), 101u);
}

TEST_F(TimeRunTest, PlotDuringASweepIsRefusedAndTheSweepCompletes)
{
    int presses = 0;
    rec.eventPass->onPass = [&] {
        // The increment happens on each pass, but the click only on the first, so exactly one
        // refusal is expected.
        if (presses++ == 0)
            t().cmdPlotit->click();
    };
    clearLog();
    w().sweep->cmdPlot->click();   // 11 points
    rec.eventPass->onPass = nullptr;
    EXPECT_EQ(program().run().refused(), 1);
    EXPECT_EQ(t().List2->ListCount(), 0);
    EXPECT_EQ(w().MeasVolts.size(), 11u);
    EXPECT_EQ(w().sweep->List1->ListCount(), 2 * 10 + 4) << "the sweep ran to its linearity rows";
}

TEST_F(TimeRunTest, DelayChosenDuringTheRunAppliesFromTheNextSample)
{
    int passes = 0;
    rec.eventPass->onPass = [&] {
        // Passes count from 1 and samples from 0, so the 50th pass belongs to sample 49.
        if (++passes == 50)
            pick(w().cboDela, 1);   // 100ms, in the pass after sample 49
    };
    plot();
    rec.eventPass->onPass = nullptr;
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 105);
    float t = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(r.at(i + 1).split(QLatin1Char('\t')).at(3), measure::generalText(t)) << i;
        if (i >= 50)   // sample 49 had already stepped its time before the pass
            t = t + 0.1f;
    }
    // Row 51 is sample 50. Its time was fixed before the delay changed, so it is still 0, and the
    // new 0.1 s first appears in sample 51 on the next row.
    EXPECT_EQ(r.at(51).split(QLatin1Char('\t')).at(3), QStringLiteral("0"));
    EXPECT_EQ(r.at(52).split(QLatin1Char('\t')).at(3), QStringLiteral("0.1"));
}

TEST_F(TimeRunTest, ClosingTheWindowDuringTheRunStopsIt)
{
    // The close falls in the first sample's pass, in the middle, in the last sample's pass and in
    // the first of the two closing passes, so each stage that can be interrupted is covered.
    for (int closeAt : {1, 10, 101, 102}) {
        SCOPED_TRACE(closeAt);
        // Both references are taken before the run, so the hook acts on the window that is running
        // and does not ask the program for one in the middle of a close.
        TimeRunPanel& panel = t();
        frmMeasure& window = w();
        int passes = 0;
        rec.eventPass->onPass = [&] {
            if (++passes == closeAt)
                window.mnuClose_Click();
        };
        clearLog();
        panel.cmdPlotit->click();
        rec.eventPass->onPass = nullptr;
        // No further pass may follow the close; one more would mean that the run carried on with a
        // closed window.
        EXPECT_EQ(passes, closeAt);
        // Closing in pass n leaves n conversions, since a sample converts before its pass. At 102
        // all 101 samples are already done, hence the cap.
        EXPECT_EQ(adcCodes().size(), static_cast<size_t>(std::min(closeAt, 101)));
        // Pending deletions are carried out here, so the old panel and window references must not
        // be used below this line.
        flushDeletes();
        ASSERT_FALSE(program().registry().isLoaded<frmMeasure>());
        w().SSTab1->setTab(1);   // a new window for the next case
    }
}

TEST_F(TimeRunTest, MeasureModeOfNeitherKindTakesNoSamples)
{
    // The list is left without a selection so that it does not replace the mode set on the next
    // line.
    w().cboMeasureVI->setListIndex(-1);
    w().MeasureMode = 2;
    plot();
    EXPECT_TRUE(adcCodes().empty());
    // Neither the header nor the extremes pair is listed in this mode; only the closing caption
    // and a pair of zeros remain.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("mincode\tmaxcode"), QStringLiteral("0\t0")}));
}

TEST_F(TimeRunTest, ReferenceIsReadFromTheWindowsOptionsAtTheRun)
{
    struct Case { int option; QString other; float vref; int32_t code; };
    for (const Case& c : std::vector<Case>{{0, {}, 5.0f, 0xB1F4}, {1, {}, 2.5f, 0xE3E7},
                                          {2, QStringLiteral("4"), 4.0f, 0xBE70}}) {
        // For the two fixed options the box holds a misleading 2, which the run must ignore; it
        // counts only with option 2.
        w().txtVREF->setText(c.other.isEmpty() ? QStringLiteral("2") : c.other);
        w().optRef->at(c.option)->click();
        // A deliberately wrong value: a run that relied on it without reading the options again
        // would send a different code.
        program().VrefVolts = 1.0f;   // whatever another window left
        plot();
        EXPECT_EQ(program().VrefVolts, c.vref) << c.option;
        // The same 5 V needs a different code for each reference. At 2.5 V it is (5 + 6.40625) x
        // 65536 / 12.8125 = 58343 = 0xE3E7, and at 4 V the span is 20.5 V, giving 48752 = 0xBE70.
        EXPECT_EQ(words().at(4), 0x080000 | c.code) << c.option;
    }
}

TEST_F(TimeRunTest, CopyGivesTheListRowsEachEndedByCrLf)
{
    // Copying an empty list must leave the clipboard text empty, without a stray line end.
    w().cmdCopy->click();
    EXPECT_EQ(rec.clipboard->content, QString());
    plot();
    w().cmdCopy->click();
    // join() puts line ends between rows only, so one more is appended: the last row is terminated
    // as well.
    EXPECT_EQ(rec.clipboard->content, rows().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

}  // namespace
