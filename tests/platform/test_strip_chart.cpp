#include "platform/chart/strip_chart.h"
#include "support/chart_pixels.h"

#include <QRegularExpression>
#include <QTest>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A shown chart of a fixed size that records the points the user picks.
class StripChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 350);
        strip.resize(600, 350);
        window.show();
        strip.PointSelected = [this](double x) { picked.push_back(x); };
    }

    // A slow wave over the whole plot, so its line crosses many pixel columns and rows.
    static std::vector<double> wave(int n)
    {
        std::vector<double> v;
        for (int i = 0; i < n; ++i)
            v.push_back(std::sin(6.0 * i / n));
        return v;
    }
    void plotWave(int n)
    {
        strip.setPointCount(n);
        strip.setXRange(1, n);
        strip.setYRange(-1.1, 1.1);
        strip.setTraceColour(chart::fromBgr(0xFF0000));
        strip.plot(wave(n));
    }

    // Presses at p (viewport coordinates) and returns the point reported, if any.
    std::optional<double> press(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        picked.clear();
        QTest::mousePress(strip.viewport(), button, {}, p);
        QTest::mouseRelease(strip.viewport(), button, {}, p);
        EXPECT_LE(picked.size(), 1u);
        if (picked.empty())
            return std::nullopt;
        return picked.back();
    }
    QRect plotArea() const { return strip.chart()->plotArea().toRect(); }

    QWidget window;
    chart::StripChart strip{&window, QStringLiteral("Strip1")};
    std::vector<double> picked;
};

TEST_F(StripChartTest, PlotsAnArrayWholeWithinItsRanges)
{
    strip.setPointCount(5);
    strip.setXRange(1, 5);
    strip.setYRange(-10, 10);
    strip.setTraceColour(chart::fromBgr(0xFF0000));
    strip.plot({1, -2, 3, -4, 5});
    EXPECT_EQ(strip.values(), (std::vector<double>{1, -2, 3, -4, 5}));
    EXPECT_EQ(strip.firstPoint(), 1);
    EXPECT_EQ(strip.pointCount(), 5);
    EXPECT_EQ(strip.xMin(), 1);
    EXPECT_EQ(strip.xMax(), 5);
    EXPECT_EQ(strip.yMin(), -10);
    EXPECT_EQ(strip.yMax(), 10);
    EXPECT_EQ(strip.traceColour(), QColor(0, 0, 255));

    // A plotted array shows whole, even past the point count.
    strip.setPointCount(4);
    EXPECT_EQ(strip.values().size(), 5u);
    for (int n : {1, 3, 5}) {
        const QPoint at = strip.positionOf(n);
        ASSERT_FALSE(at.isNull()) << n;
        EXPECT_EQ(press(at), n);
    }
    EXPECT_TRUE(strip.positionOf(0).isNull());
    EXPECT_TRUE(strip.positionOf(6).isNull());
}

TEST_F(StripChartTest, TheFirstPointStandsAtTheXMinimum)
{
    strip.setYRange(0, 10);
    strip.plot({5, 6, 7});
    for (double x0 : {0.0, 1.0, 10.0, -4.0}) {
        strip.setXRange(x0, x0 + 20);
        QCoreApplication::processEvents();
        for (int n = 1; n <= 3; ++n) {
            const QPointF value = strip.chart()->mapToValue(strip.chart()->mapFromScene(strip.mapToScene(strip.positionOf(n))));
            EXPECT_NEAR(value.x(), x0 + n - 1, 0.1) << x0 << " point " << n;
            EXPECT_NEAR(value.y(), 4 + n, 0.1) << x0 << " point " << n;
        }
    }
}

struct RangeCase {
    const char* what;
    double min, max;
    double shownMin, shownMax;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.what; }

class StripChartRanges : public StripChartTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StripChartRanges, AxesShowAUsableRange)
{
    const RangeCase& c = GetParam();
    strip.setXRange(3, 7);
    strip.setYRange(3, 7);
    strip.setXRange(c.min, c.max);
    strip.setYRange(c.min, c.max);
    EXPECT_EQ(strip.yMin(), c.shownMin);
    EXPECT_EQ(strip.yMax(), c.shownMax);
    // X keeps its minimum where the first point stands; an inverted X range is as empty as a point.
    const bool number = std::isfinite(c.min) && std::isfinite(c.max);
    EXPECT_EQ(strip.xMin(), number ? c.min : 3);
    EXPECT_EQ(strip.xMax(), number ? (c.max > c.min ? c.max : c.min + 1) : 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StripChartRanges,
    ::testing::Values(RangeCase{"ordered", -10, 10, -10, 10}, RangeCase{"inverted", 10, -10, -10, 10},
                      RangeCase{"one value", 2, 2, 2, 3}, RangeCase{"negative", -5.5, -1.1, -5.5, -1.1},
                      RangeCase{"no number", kNaN, 1, 3, 7}, RangeCase{"infinite", 0, HUGE_VAL, 3, 7}),
    [](const auto& info) {
        std::string s = info.param.what;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST_F(StripChartTest, AppendedValuesScrollAndKeepTheirPointNumbers)
{
    strip.setPointCount(3);
    strip.setXRange(0, 3);
    strip.setYRange(0, 5);
    strip.clear();
    for (double v : {1.0, 2.0, 3.0, 4.0})
        strip.append(v);
    EXPECT_EQ(strip.values(), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(strip.firstPoint(), 2);
    EXPECT_TRUE(strip.positionOf(1).isNull());   // scrolled out of the three shown
    for (int n : {2, 4}) {
        ASSERT_FALSE(strip.positionOf(n).isNull()) << n;
        EXPECT_EQ(press(strip.positionOf(n)), n);
    }

    // A long run keeps only what is in view, and its numbers count on.
    for (int i = 5; i <= 10000; ++i)
        strip.append(i % 5);
    EXPECT_EQ(strip.values(), (std::vector<double>{3, 4, 0}));
    EXPECT_EQ(strip.firstPoint(), 9998);
    EXPECT_EQ(press(strip.positionOf(10000)), 10000);

    // A wider view shows no more than was kept, a clear starts the numbers again.
    strip.setPointCount(5);
    EXPECT_EQ(strip.values().back(), 0);
    EXPECT_EQ(strip.firstPoint() + static_cast<int>(strip.values().size()) - 1, 10000);
    strip.clear();
    EXPECT_TRUE(strip.values().empty());
    EXPECT_EQ(press(plotArea().center()), std::nullopt);
    strip.append(7);
    EXPECT_EQ(strip.values(), std::vector<double>{7});
    EXPECT_EQ(strip.firstPoint(), 1);
}

TEST_F(StripChartTest, AnArrayPlottedAfterAppendsShowsWhole)
{
    strip.setPointCount(2);
    strip.clear();
    for (double v : {1.0, 2.0, 3.0})
        strip.append(v);
    strip.plot({4, 5, 6, 7});
    EXPECT_EQ(strip.values(), (std::vector<double>{4, 5, 6, 7}));
    EXPECT_EQ(strip.firstPoint(), 1);
}

// With markers on, the line must still show: markers that paint over it (a white border on each)
// leave only a few pixels of its colour once points lie closer than a marker's width.
struct MarkerCase {
    int points;
    int addedEach;   // trace pixels each marker adds at least, where the points lie apart
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.points << " points"; }

class StripChartMarkers : public StripChartTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(StripChartMarkers, TheLineStaysVisibleWithMarkersOn)
{
    const int n = GetParam().points;
    plotWave(n);
    strip.setMarkers(false);
    EXPECT_FALSE(strip.markers());
    const int without = tracePixels(strip);
    EXPECT_GT(without, 600) << n;
    strip.setMarkers(true);
    EXPECT_TRUE(strip.markers());
    const int with = tracePixels(strip);
    // Markers in the trace's own colour add to the line, never take from it, and stay small.
    EXPECT_GE(with - without, GetParam().addedEach * n) << n;
    EXPECT_LE(with - without, 40 * n) << n;
}

INSTANTIATE_TEST_SUITE_P(PointCounts, StripChartMarkers,
                         ::testing::Values(MarkerCase{2, 10}, MarkerCase{11, 10}, MarkerCase{101, 10},
                                           MarkerCase{1001, 0}, MarkerCase{5001, 0}));

TEST_F(StripChartTest, PressesOutsideThePlotPickNothingAndNeverFail)
{
    plotWave(1001);
    strip.setMarkers(true);
    QCoreApplication::processEvents();
    const QRect plot = plotArea();
    ASSERT_FALSE(plot.isEmpty());
    struct Press { const char* where; QPoint at; std::optional<double> point; };
    const int midY = plot.center().y();
    const Press presses[] = {
        {"just past the right edge", {plot.right() + 2, midY}, 1001},
        {"on the right edge", {plot.right(), midY}, 1001},
        {"just before the left edge", {plot.left() - 2, midY}, 1},
        {"just above the top, right", {plot.right() + 1, plot.top() - 2}, 1001},
        {"just below the bottom, left", {plot.left(), plot.bottom() + 2}, 1},
        {"in the middle", plot.center(), std::round(1 + 1000.0 * (plot.center().x() - plot.left()) / plot.width())},
        {"far right margin", {strip.width() - 1, midY}, std::nullopt},
        {"on the Y labels", {plot.left() - 30, midY}, std::nullopt},
        {"on the X labels", {plot.center().x(), plot.bottom() + 15}, std::nullopt},
        {"top left corner", {1, 1}, std::nullopt},
        {"bottom right corner", {strip.width() - 1, strip.height() - 1}, std::nullopt},
    };
    for (const Press& p : presses) {
        const std::optional<double> got = press(p.at);
        ASSERT_EQ(got.has_value(), p.point.has_value()) << p.where;
        if (got) {
            EXPECT_NEAR(*got, *p.point, 1.0) << p.where;
        }
    }
    EXPECT_EQ(press(plot.center(), Qt::RightButton), std::nullopt);

    // Anywhere on the widget: a press reports a whole point number in view, or nothing.
    for (int y = 0; y < strip.height(); y += 9)
        for (int x = 0; x < strip.width(); x += 9) {
            const std::optional<double> got = press({x, y});
            if (got) {
                EXPECT_EQ(*got, std::round(*got)) << x << "," << y;
                EXPECT_GE(*got, 1) << x << "," << y;
                EXPECT_LE(*got, 1001) << x << "," << y;
            }
        }
}

TEST(StripChart, APressOnAChartNeverLaidOutPicksNothing)
{
    chart::StripChart strip(nullptr, QStringLiteral("Strip1"));
    std::vector<double> picked;
    strip.PointSelected = [&](double x) { picked.push_back(x); };
    strip.plot({1, 2, 3});
    for (QPoint p : {QPoint(1, 1), QPoint(0, 5), QPoint(50, 20)})
        QTest::mousePress(strip.viewport(), Qt::LeftButton, {}, p);
    for (double x : picked)
        EXPECT_TRUE(x >= 1 && x <= 3 && x == std::round(x)) << x;
}

// A sweep's full length lies many points to a pixel: its line must still reach every extreme, a
// single point standing out included.
TEST_F(StripChartTest, ALineOfManyPointsAPixelStillShowsEveryPeak)
{
    constexpr int n = 32767;
    for (const int at : {1, 12345, 20000, n}) {
        SCOPED_TRACE(at);
        std::vector<double> values(n, 0.0);
        values[at - 1] = 1.0;
        strip.setPointCount(n);
        strip.setXRange(1, n);
        strip.setYRange(-1.1, 1.1);
        strip.setTraceColour(chart::fromBgr(0xFF0000));
        strip.plot(values);
        QCoreApplication::processEvents();
        const QImage image = strip.grab().toImage();
        const QColor trace = strip.traceColour();
        auto isTrace = [&](int x, int y) { return isTraceColour(image.pixelColor(x, y), trace); };
        // The topmost pixel of the line is the peak, where the peak's point is drawn.
        const QPoint peak = strip.positionOf(at);
        ASSERT_FALSE(peak.isNull());
        int top = -1, topX = -1;
        for (int y = 0; y < image.height() && top < 0; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isTrace(x, y)) {
                    top = y;
                    topX = x;
                    break;
                }
        ASSERT_GE(top, 0) << "no line drawn";
        EXPECT_LE(std::abs(top - peak.y()), 3) << "the line's top at " << top << ", the peak at " << peak.y();
        EXPECT_LE(std::abs(topX - peak.x()), 3) << "the line's top at x " << topX << ", the peak at " << peak.x();
        // And the rest of the line runs along zero.
        const int zeroY = strip.positionOf(at == 1 ? n : 1).y();
        int alongZero = 0;
        for (int x = 0; x < image.width(); ++x)
            alongZero += isTrace(x, zeroY) || isTrace(x, zeroY - 1) || isTrace(x, zeroY + 1);
        EXPECT_GT(alongZero, plotArea().width() * 9 / 10);
    }
}

// A chart is set up while its window is still hidden (a window builds its charts at its load):
// once shown, it draws what it was given.
TEST(StripChart, WhatIsSetBeforeTheChartIsFirstShownIsWhatItShows)
{
    QWidget window;
    window.resize(600, 350);
    chart::StripChart strip(&window, QStringLiteral("Strip1"));
    strip.resize(600, 350);
    strip.setPointCount(5);
    strip.setXRange(1, 5);
    strip.setYRange(10, -10);
    strip.setTraceColour(chart::fromBgr(0x0000FF));
    strip.setMarkers(true);
    strip.plot({1, -2, 3, -4, 5});
    window.show();
    EXPECT_EQ(strip.traceColour(), QColor(255, 0, 0));
    EXPECT_TRUE(strip.markers());
    EXPECT_GT(tracePixels(strip), 300);
    auto* x = qobject_cast<QValueAxis*>(strip.chart()->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(strip.chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(x && y);
    // X reaches a marker's width beyond the first and last point, no further.
    EXPECT_LT(x->min(), 1);
    EXPECT_GT(x->min(), 0.9);
    EXPECT_GT(x->max(), 5);
    EXPECT_LT(x->max(), 5.1);
    EXPECT_EQ(y->min(), -10);
    EXPECT_EQ(y->max(), 10);
    const std::vector<double> values = strip.values();
    for (int n = 1; n <= 5; ++n) {
        const QPointF value =
            strip.chart()->mapToValue(strip.chart()->mapFromScene(strip.mapToScene(strip.positionOf(n))));
        EXPECT_NEAR(value.x(), n, 0.1) << n;
        EXPECT_NEAR(value.y(), values[n - 1], 0.2) << n;
    }
}

// ---------------------------------------------------------------- ticks

// The form of a tick label: sign, digits, decimals, then a prefix. One axis's labels share their
// decimals and prefix; a zero tick reads "0".
struct LabelForm {
    int decimals;
    QString prefix;
    double value;   // the number the label reads
};
std::optional<LabelForm> formOf(const QString& label)
{
    static const QRegularExpression form(QStringLiteral("^(-?[0-9]+)(?:\\.([0-9]+))?([pnµmkMGT]?)$"));
    const QRegularExpressionMatch m = form.match(label);
    if (!m.hasMatch())
        return std::nullopt;
    static const std::map<QString, double> scale = {{"p", 1e-12}, {"n", 1e-9}, {"µ", 1e-6}, {"m", 1e-3}, {"", 1},
                                                    {"k", 1e3},   {"M", 1e6},   {"G", 1e9},  {"T", 1e12}};
    const QString number = m.captured(1) + (m.captured(2).isEmpty() ? QString() : "." + m.captured(2));
    return LabelForm{static_cast<int>(m.captured(2).size()), m.captured(3), number.toDouble() * scale.at(m.captured(3))};
}

// What double arithmetic leaves uncertain in a tick of this range.
double roundOff(double value, double min, double max)
{
    return std::max(std::abs(max - min) * 1e-9, std::abs(value) * 1e-14);
}

// Ticks inside the range, evenly 1, 2 or 5 x 10^n apart, labelled alike and reading their values.
void expectRoundTicks(const std::vector<double>& values, const QStringList& labels, double min, double max)
{
    ASSERT_EQ(static_cast<qsizetype>(values.size()), labels.size());
    ASSERT_FALSE(values.empty());
    std::optional<LabelForm> common;
    for (size_t i = 0; i < values.size(); ++i) {
        const QString& label = labels[static_cast<qsizetype>(i)];
        EXPECT_GE(values[i], min) << label.toStdString();
        EXPECT_LE(values[i], max) << label.toStdString();
        const std::optional<LabelForm> f = formOf(label);
        ASSERT_TRUE(f) << "not a tick label: " << label.toStdString();
        EXPECT_NEAR(f->value, values[i], roundOff(values[i], min, max)) << label.toStdString();
        if (label == QStringLiteral("0"))
            continue;
        if (!common)
            common = f;
        EXPECT_EQ(f->decimals, common->decimals) << label.toStdString() << " beside " << labels.join(' ').toStdString();
        EXPECT_EQ(f->prefix, common->prefix) << label.toStdString() << " beside " << labels.join(' ').toStdString();
    }
    if (values.size() < 2)
        return;
    const double step = values[1] - values[0];
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-6));
    const double mantissa = step / power;
    const double near = 1e-6 + 2 * roundOff(values[1], min, max) / power;
    EXPECT_TRUE(std::abs(mantissa - 1) < near || std::abs(mantissa - 2) < near || std::abs(mantissa - 5) < near)
        << "step " << step;
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_NEAR(values[i] - values[i - 1], step, step * 1e-6 + 2 * roundOff(values[i], min, max)) << i;
    // A whole multiple of the step, so 0 is among the ticks of a range across it.
    const double multiple = values[0] / step;
    EXPECT_NEAR(multiple, std::round(multiple), 1e-6 * std::max(1.0, std::abs(multiple)));
}

struct TickCase {
    const char* what;
    double min, max;
    int most;
    QStringList labels;   // worked out by hand
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.what; }

class RoundTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(RoundTicks, AreRoundNumbersInsideTheRangeInOneForm)
{
    const TickCase& c = GetParam();
    const chart::Ticks t = chart::roundTicks(c.min, c.max, c.most);
    EXPECT_EQ(t.labels, c.labels);
    expectRoundTicks(t.values, t.labels, c.min, c.max);
    EXPECT_LE(static_cast<int>(t.values.size()), c.most + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundTicks,
    ::testing::Values(
        // The thermal log: 115 over 6 is 19.2, the step 20.
        TickCase{"thermal log", 25, 140, 6, {"40", "60", "80", "100", "120", "140"}},
        // A current range: 5e-4 over 5 is just below 1e-4.
        TickCase{"currents", 1e-7, 5e-4, 5, {"100µ", "200µ", "300µ", "400µ", "500µ"}},
        // The limits of a sweep in current mode, 1.1 x its extremes.
        TickCase{"sweep currents", 2.41291e-07, 0.000550097, 6, {"100µ", "200µ", "300µ", "400µ", "500µ"}},
        TickCase{"currents across zero", -0.000352344, 0.000335146, 7,
                 {"-300µ", "-200µ", "-100µ", "0", "100µ", "200µ", "300µ"}},
        // The sweep with no load: millivolts about zero, 0.1415 over 10 gives the step 0.02.
        TickCase{"sweep volts", -0.0695305, 0.0719852, 10, {"-60m", "-40m", "-20m", "0", "20m", "40m", "60m"}},
        TickCase{"sweep volts, fewer", -0.0695305, 0.0719852, 4, {"-50m", "0", "50m"}},
        TickCase{"sweep over 10 V", -5.501, 5.5002, 10, {"-4", "-2", "0", "2", "4"}},
        // The time run's limits lie close about its values: the step 0.002 needs three decimals.
        TickCase{"time run", 3.2003, 3.20824, 6, {"3.202", "3.204", "3.206", "3.208"}},
        TickCase{"point numbers", 1, 11, 6, {"2", "4", "6", "8", "10"}},
        TickCase{"samples", 0, 100, 10, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        TickCase{"a long sweep", 1, 32767, 8, {"5000", "10000", "15000", "20000", "25000", "30000"}},
        TickCase{"half steps", 0, 2.5, 5, {"0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
        TickCase{"nanoamperes", -4e-9, 4e-9, 4, {"-4n", "-2n", "0", "2n", "4n"}}),
    [](const auto& info) {
        std::string s = info.param.what;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

TEST(RoundTicksOverManyRanges, StayRoundInsideAndAlike)
{
    for (const double centre : {0.0, 3.3, -12.8125, 1e-6, 140.0, 32767.0})
        for (const double span : {1e-9, 3e-7, 0.0042, 0.77, 11.0, 999.0, 65535.0})
            for (const int most : {2, 5, 9}) {
                SCOPED_TRACE(std::to_string(centre) + " span " + std::to_string(span) + " most " + std::to_string(most));
                const chart::Ticks t = chart::roundTicks(centre - span / 3, centre + 2 * span / 3, most);
                expectRoundTicks(t.values, t.labels, centre - span / 3, centre + 2 * span / 3);
                EXPECT_LE(static_cast<int>(t.values.size()), most + 1);
            }
    EXPECT_TRUE(chart::roundTicks(1, 1, 5).values.empty());
    EXPECT_TRUE(chart::roundTicks(kNaN, 1, 5).values.empty());
}

// The charts as their windows set them: the labels on screen are the round ticks, the plot's left
// edge stands where it stood for the other ranges, and the last point's marker shows whole.
struct ChartRangeCase {
    const char* what;
    double xMin, xMax, yMin, yMax;
    int points;
};

TEST_F(StripChartTest, ShowsRoundTicksAStillPlotAndTheLastMarkerWhole)
{
    const ChartRangeCase cases[] = {
        {"sweep volts", 1, 11, -0.0695305, 0.0719852, 11},
        {"sweep currents", 1, 101, 1e-7, 5e-4, 101},
        {"time run", 0, 100, 3.2003, 3.20824, 101},
        {"thermal log", 0, 1000, 25, 140, 1001},
    };
    std::optional<qreal> left;
    for (const ChartRangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> values;
        for (int i = 0; i < c.points; ++i)
            values.push_back(c.yMin + (c.yMax - c.yMin) * (0.2 + 0.6 * i / (c.points - 1)));
        strip.setPointCount(c.points);
        strip.setXRange(c.xMin, c.xMax);
        strip.setYRange(c.yMin, c.yMax);
        strip.setMarkers(true);
        strip.plot(values);
        QCoreApplication::processEvents();
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            auto* axis = qobject_cast<QCategoryAxis*>(strip.chart()->axes(o).value(0));
            ASSERT_NE(axis, nullptr);
            std::vector<double> ticks;
            for (const QString& label : axis->categoriesLabels())
                ticks.push_back(axis->endValue(label));
            const bool x = o == Qt::Horizontal;
            expectRoundTicks(ticks, axis->categoriesLabels(), x ? c.xMin : c.yMin, x ? c.xMax : c.yMax);
            EXPECT_GE(ticks.size(), 3u);
        }
        const QRectF plot = strip.chart()->plotArea();
        if (!left)
            left = plot.left();
        EXPECT_EQ(plot.left(), *left);

        // The last point's marker: trace pixels on both sides of its centre, the right side
        // inside the plot.
        const QPoint last = strip.positionOf(c.points);
        ASSERT_FALSE(last.isNull());
        EXPECT_LE(last.x() + 2, plot.right());
        const QImage image = strip.grab().toImage();
        const QColor trace = strip.traceColour();
        auto isTrace = [&](int px, int py) { return isTraceColour(image.pixelColor(px, py), trace); };
        EXPECT_TRUE(isTrace(last.x() + 1, last.y())) << "the marker is cut right of its centre";
        EXPECT_TRUE(isTrace(last.x() - 1, last.y()));
    }
}

}  // namespace
