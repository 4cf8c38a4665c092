/*
 * Checks the thermal log, the single temperature read, and raw access to the sensor registers,
 * first as plain computations and then by clicking the real window's controls. The window tests
 * run the whole program against a simulated board and read back the requests it received, the
 * message boxes, the list, the chart and the program's stored samples. A log is one blocking
 * click, so whatever has to happen during it (a stop, a close, a changed delay) runs from the
 * onPass hook, which must be set before the click. The stop state outlives both a log and its
 * window, so a second log needs the stop box clicked back first. The last group swaps in a board
 * that answers chosen sensor bytes, for fractions the simulated sensor does not produce.
 */
#include "diagnostics/diag_window.h"
#include "diagnostics/temp_sensor.h"
#include "diagnostics/thermal_values.h"
#include "link/hex_entry.h"
#include "platform/chart/strip_chart.h"
#include "platform/forms/controls.h"
#include "platform/simboard/simboard.h"
#include "platform/usblink/usblink.h"
#include "support/chart_pixels.h"
#include "support/drawn_text.h"
#include "support/fixture.h"
#include "top/app.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QCoreApplication>
#include <QTest>
#include <QtCharts/QChart>
#include <gtest/gtest.h>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

namespace {

const QString kRangeMessage = QStringLiteral("Number too large. Please reenter code between 0 and FF.");

// ---- computations with no control in them ----

struct RemoteCase {
    // The high byte is whole degrees and the fraction byte is in 256ths: 0x1B, 0xC0 is 27 +
    // 192/256 = 27.75.
    int high, fraction;
    // Empty when the fraction is not a whole number of quarter degrees, such as 0x20 or 0x41.
    std::optional<double> temperature;
};

TEST(ThermalValues, RemoteTemperatureFromItsTwoRegisters)
{
    const RemoteCase cases[] = {
        {0x1B, 0xC0, 27.75}, {0x1B, 0x40, 27.25}, {0x1B, 0x80, 27.5}, {0x1B, 0x00, 27.0},
        {0x00, 0x40, 0.25},  {0x7F, 0x00, 127.0}, {0x1B, 0x20, std::nullopt}, {0x1B, 0xFF, std::nullopt},
        {0x1B, 0x41, std::nullopt},
    };
    // Comparing optionals also tells an empty result from 0.0. Exact equality holds because
    // quarter degrees have no rounding error in binary.
    for (const RemoteCase& c : cases)
        EXPECT_EQ(diag::RemoteTemperature(c.high, c.fraction), c.temperature) << c.high << " " << c.fraction;
}

struct FormatCase {
    double value;
    // integerDigits is a minimum: 5 is padded to "05.00" but 127.5 keeps its three digits. The
    // sign is not counted, so -5.5 gives "-05.50".
    int integerDigits, decimals;
    const char* text;
};

TEST(ThermalValues, FixedFormats)
{
    // 0.125 is an exact tie in binary and must round away from zero, to "00.13"; rounding halves
    // to even would give "00.12". -0.001 rounds to zero and must lose its minus sign as well.
    const FormatCase cases[] = {
        {27.25, 2, 2, "27.25"}, {5, 2, 2, "05.00"},      {0, 2, 2, "00.00"},      {27.75, 2, 2, "27.75"},
        {127.5, 2, 2, "127.50"}, {-5.5, 2, 2, "-05.50"}, {0.125, 2, 2, "00.13"},  {-0.001, 2, 2, "00.00"},
        {0, 2, 4, "00.0000"},   {0.1f, 2, 4, "00.1000"}, {12.34567, 2, 4, "12.3457"}, {100.2f, 2, 4, "100.2000"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(diag::FormatFixed(c.value, c.integerDigits, c.decimals), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(diag::FormatTemp(5), QStringLiteral("05.00"));
    // Widened to double, 0.2f is slightly more than 0.2; four decimals hide the difference.
    EXPECT_EQ(diag::FormatTime(0.2f), QStringLiteral("00.2000"));
}

struct GeneralCase {
    double value;
    // Significant digits, not decimals: 7 suits values that come from a float and 15 those that
    // are doubles.
    int digits;
    const char* text;
};

TEST(ThermalValues, GeneralDecimalText)
{
    // Trailing zeros are dropped, and very small or large values switch to an exponent. 0.0001 is
    // still written out but 0.00001 becomes "1E-05"; at 7 digits 1234567 fits, while 12345678
    // becomes "1.234568E+07".
    const GeneralCase cases[] = {
        {27, 15, "27"},           {27.25, 15, "27.25"},      {0, 15, "0"},           {100, 15, "100"},
        {-3.5, 15, "-3.5"},       {0.1f, 7, "0.1"},          {0.3f, 7, "0.3"},       {0.0001f, 7, "0.0001"},
        {0.00001, 7, "1E-05"},    {2.5e-6, 15, "2.5E-06"},   {1234567, 7, "1234567"}, {12345678, 7, "1.234568E+07"},
        {100.00002f, 7, "100"},   {10.00002, 7, "10.00002"}, {1.0 / 3.0, 15, "0.333333333333333"},
    };
    for (const GeneralCase& c : cases)
        EXPECT_EQ(diag::GeneralText(c.value, c.digits), QString::fromLatin1(c.text)) << c.value;
}

TEST(ThermalValues, ListRows)
{
    EXPECT_EQ(diag::LogHeader(), QStringLiteral("time\tlocal temp sensor\tQX7310 Thermal Array"));
    struct Row { float t; double local, remote; const char* text; };
    // Times are floats and print with float precision, so the sum 0.1f + 0.2f lists as "0.3"
    // without its rounding tail. Temperatures are not padded here, unlike in the text boxes: 27,
    // not "27.00".
    const Row rows[] = {
        {0.0f, 27, 27.75, "0\t27\t27.75"},
        {0.1f, 27, 0, "0.1\t27\t0"},
        {0.1f + 0.2f, 30, 27.25, "0.3\t30\t27.25"},
        {0.0001f, 25, 127, "0.0001\t25\t127"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(diag::LogRow(r.t, r.local, r.remote), QString::fromLatin1(r.text));
}

TEST(ThermalValues, DelayItemsAndPointNumbers)
{
    // Items 0 to 7 carry a delay; an index on either side, -1 or 8, gives none.
    const std::pair<int, std::optional<float>> delays[] = {
        {-1, std::nullopt}, {0, 0.1f}, {1, 0.0001f}, {2, 0.2f}, {3, 0.3f}, {4, 0.4f},
        {5, 0.5f},          {6, 1.0f}, {7, 2.0f},    {8, std::nullopt}};
    for (const auto& [index, delay] : delays)
        EXPECT_EQ(diag::DelayOfItem(index), delay) << index;
    // Points count from 1 and samples from 0. The results fit taking 1 off first and then rounding
    // halves to even: 1.5 becomes 0.5 and then 0, while 2.5 becomes 1.5 and then 2. Rounding first
    // would give 1 for both. 1e300 fits no int and yields -1, the same as point 0.
    const std::pair<double, int> points[] = {{1, 0}, {1.5, 0}, {2.5, 2}, {3.5, 2}, {2.4, 1}, {2.6, 2}, {0, -1}, {1001, 1000}, {1e300, -1}};
    for (const auto& [x, i] : points)
        EXPECT_EQ(diag::PointIndex(x), i) << x;
}

// ---- the window ----

class ThermalLog : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The interval tests allow a deviation of 0.03 s, which is three of these steps.
        rec.clock->step = 0.01f;
        board()->setDieTemperature(27.75);
        board()->setLocalTemperature(30);
        // Asking for the window makes it, so clearing the log comes after this; otherwise requests
        // from start-up could be counted as the test's own.
        w();
        clearLog();
    }

    // Fetched anew on each use because some tests close the window and have it destroyed; a stored
    // reference would then dangle, while this call gives the new window.
    frmDIAG& w() { return program().frmDIAG(); }
    TempSensorPanel& t() { return *w().tempSensor; }

    // Includes the header, so a log of n samples gives n + 1 rows.
    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < t().List2->ListCount(); ++i)
            out << t().List2->List(i);
        return out;
    }

    // The sensor registers read since clearLog(), in order.
    std::vector<int> sensorReads() const
    {
        std::vector<int> out;
        // Direction 1 is a read and 0 a write; for a read the value field holds the register
        // number.
        for (const auto& r : calls())
            if (r.call == usblink::Call::Request && r.request == 0xEC && r.direction == 1)
                out.push_back(r.value);
        return out;
    }

    // STOP is clicked during the event pass after sample `samples` - 1.
    void stopAfter(int samples)
    {
        // The pass counter runs on across logs, so passes are counted from its value at the time
        // the hook is set. Call this directly before starting the log.
        const int start = rec.eventPass->passes;
        // The hook stays in place until another replaces it. Check1 toggles, so the test of its
        // value keeps this click from undoing a stop that is already set.
        rec.eventPass->onPass = [this, start, samples] {
            if (rec.eventPass->passes - start == samples && t().Check1->Value() == 0)
                t().Check1->click();
        };
    }

    // Clock readings at each event pass.
    std::vector<float> passTimes;
    // Replaces the current hook, so it cannot be combined with stopAfter(); a test that needs both
    // clicks the stop box from `also`.
    void recordPassTimes(std::function<void(int pass)> also = {})
    {
        const int start = rec.eventPass->passes;
        rec.eventPass->onPass = [this, start, also] {
            // The time is taken before `also` runs, so nothing done there can shift the reading
            // for this pass.
            passTimes.push_back(rec.clock->seconds);
            if (also)
                also(rec.eventPass->passes - start);
        };
    }
};

TEST_F(ThermalLog, AnUninterruptedLogTakes1001SamplesAndListsThemAll)
{
    const int passes = rec.eventPass->passes;
    const float before = rec.clock->seconds;
    // Returns only when the whole log has ended, so everything below looks at the finished state.
    t().cmdPLOTTEMP->click();
    const QStringList list = rows();
    // The header and samples 0 to 1000.
    ASSERT_EQ(list.size(), 1002);
    EXPECT_EQ(list[0], QStringLiteral("time\tlocal temp sensor\tQX7310 Thermal Array"));
    EXPECT_EQ(list[1], QStringLiteral("0\t30\t27.75"));
    EXPECT_EQ(list[2], QStringLiteral("0.1\t30\t27.75"));
    EXPECT_EQ(list[3], QStringLiteral("0.2\t30\t27.75"));
    EXPECT_EQ(list[4], QStringLiteral("0.3\t30\t27.75"));
    EXPECT_TRUE(list[1001].endsWith(QStringLiteral("\t30\t27.75")));
    // A thousand 0.1 s steps summed in single precision.
    EXPECT_EQ(list[1001], QStringLiteral("99.99905\t30\t27.75"));
    // The box shows the number of the last sample, counted from 0, not how many were taken.
    EXPECT_EQ(t().txtcount->Text(), QStringLiteral("1000"));
    EXPECT_EQ(t().txtExt->Text(), QStringLiteral("27.75"));
    EXPECT_EQ(t().txtLocal->Text(), QStringLiteral("30"));
    // The chart scrolls through its 1000 points: the first sample has gone out of view.
    EXPECT_EQ(t().Strip1->values(), std::vector<double>(1000, 27.75));
    // Point numbers keep counting as the chart scrolls: with 1001 samples added and 1000 kept, the
    // oldest one held is point 2.
    EXPECT_EQ(t().Strip1->firstPoint(), 2);
    EXPECT_EQ(program().ThermalSamples, 1001);
    EXPECT_EQ(rec.eventPass->passes - passes, 1002);   // one per sample and one at the end
    // Each sample reads the local temperature, the remote high byte and the remote fraction, in
    // that order, which makes 3003 reads in all.
    std::vector<int> expected;
    for (int i = 0; i <= 1000; ++i)
        expected.insert(expected.end(), {0x00, 0x01, 0x10});
    EXPECT_EQ(sensorReads(), expected);
    // Compares all requests, not just sensor reads, so a log that wrote a register or polled
    // something else would fail here.
    EXPECT_EQ(requestCodes(), std::vector<int32_t>(expected.size(), 0xEC));
    // 1001 waits of more than 0.1 s each.
    EXPECT_GT(rec.clock->seconds - before, 100.0f);
    EXPECT_LT(rec.clock->seconds - before, 130.0f);
    EXPECT_FALSE(program().run().running());
}

TEST_F(ThermalLog, ListKeepsEverySampleInItsColumns)
{
    // Temperatures of every width, so that cells of one column differ in length.
    const double die[] = {27.75, 5, 127.25, 0.5};
    // The hook runs after a sample and sets the temperature for the next one, so the four widths
    // take turns down the list.
    recordPassTimes([this, &die](int pass) { board()->setDieTemperature(die[pass % 4]); });
    t().cmdPLOTTEMP->click();
    rec.eventPass->onPass = {};
    w().showModeless();
    forms::ListBox& list = *t().List2;
    ASSERT_EQ(list.ListCount(), 1002);
    const std::map<int, qreal> top = expectCommonColumns(list);
    EXPECT_EQ(top.size(), 3u);
    list.scrollToBottom();
    // Column positions must not depend on which rows are in view, so the bottom of the list is
    // measured as well and has to match the top.
    const std::map<int, qreal> bottom = expectCommonColumns(list);
    EXPECT_EQ(bottom, top);
    expectEveryColumnReachable(list);
}

TEST_F(ThermalLog, TheLogSetsUpTheChartBeforeItsFirstSample)
{
    // A first log leaves its samples on the chart; the next one starts from an empty chart.
    board()->setDieTemperature(40.0);
    // The first log uses 40.0 and the second 27.75, so any sample left over on the chart would
    // show up in the comparison.
    stopAfter(3);
    t().cmdPLOTTEMP->click();
    ASSERT_EQ(t().Strip1->values(), std::vector<double>(3, 40.0));
    // Unticks the stop box that stopAfter() ticked; without this the next log would clear the
    // chart and take no sample.
    t().Check1->click();
    board()->setDieTemperature(27.75);
    stopAfter(2);
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(t().Strip1->values(), (std::vector<double>{27.75, 27.75}));
    // Numbering starts again at 1 with the cleared chart instead of carrying on from the first
    // log.
    EXPECT_EQ(t().Strip1->firstPoint(), 1);
    EXPECT_EQ(t().Strip1->traceColour(), QColor(0, 0, 255));
    EXPECT_EQ(t().Strip1->pointCount(), 1000);
    EXPECT_EQ(t().Strip1->xMin(), 0);
    EXPECT_EQ(t().Strip1->xMax(), 1000);
    EXPECT_EQ(t().Strip1->yMin(), 25);
    EXPECT_EQ(t().Strip1->yMax(), 140);
}

struct DieCase {
    const char* name;
    double die;         // with the start TSENSE point the remote channel reads the die itself
    bool tsenseOff;     // TSENSE "DISABLED": nothing on the remote pins
    const char* ext;
    // Caption of lblREADSPI: the remote high byte as unpadded hex, so 27.25 gives "1B" and 5.0
    // gives "5".
    const char* readBox;
};
// GoogleTest finds this by argument type and prints the name; without it a failing case would be
// shown as raw bytes.
void PrintTo(const DieCase& c, std::ostream* os) { *os << c.name; }

// 126.5 has the high byte 126, or 0x7E. With nothing on the remote pins the sensor reads 127
// (0x7F), whatever the die temperature is.
const DieCase kReadTempsCases[] = {
    {"QuarterDegree", 27.25, false, "27.25", "1B"},
    {"ThreeQuarters", 27.75, false, "27.75", "1B"},
    {"SingleDigit", 5.0, false, "05.00", "5"},
    {"Hot", 126.5, false, "126.50", "7E"},
    {"RemoteOpen", 27.0, true, "127.00", "7F"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one ThermalLog already has.
class ReadTemps : public ThermalLog, public ::testing::WithParamInterface<DieCase> {};

TEST_P(ReadTemps, WritesTheRegistersWaitsForTheSensorAndShowsBothTemperatures)
{
    const DieCase& c = GetParam();
    board()->setDieTemperature(c.die);
    if (c.tsenseOff)
        w().optTSENSE->at(0)->click();
    program().PmuWord = 0x0299D0;
    // Clicking a TSENSE option sends a word of its own, so the log is cleared after it and only
    // the button's words are left to compare.
    clearLog();
    t().cmdReadI2C->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{program().DiagWord, 0x0299D0}));
    // The status register 0x02 is read first; the three temperature registers follow once it
    // reports ready.
    EXPECT_EQ(sensorReads(), (std::vector<int>{0x02, 0x00, 0x01, 0x10}));
    EXPECT_EQ(t().txtLocal->Text(), QStringLiteral("30"));
    EXPECT_EQ(t().txtExt->Text(), QString::fromLatin1(c.ext));
    EXPECT_EQ(w().lblREADSPI->Caption(), QString::fromLatin1(c.readBox));
}

// The name becomes part of the test's name, so it has to be unique within the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReadTemps, ::testing::ValuesIn(kReadTempsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BusyCase {
    const char* name;
    // How many status reads answer busy before the sensor reports ready.
    int busyReads;
    // How many status reads the program is expected to make before it goes on or gives up.
    int statusReads;
    bool shown;
};
void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

// The limit is 1000 status reads. With 999 busy answers the thousandth read is ready and the
// temperatures appear; with 1000 it gives up without a further read.
const BusyCase kBusyCases[] = {
    {"Ready", 0, 1, true},
    {"ThreeBusy", 3, 4, true},
    {"ReadyOnTheLastAllowedRead", 999, 1000, true},
    {"NeverReadyGivesUp", 1000, 1000, false},
    {"LongBusyGivesUp", 5000, 1000, false},
};

class ReadTempsBusy : public ThermalLog, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(ReadTempsBusy, TheStatusWaitIsBounded)
{
    const BusyCase& c = GetParam();
    board()->sensor().setBusyReads(c.busyReads);
    // Old text in both boxes shows that a read which gives up empties them, so that no earlier
    // temperature can pass for a new one.
    t().txtLocal->setText(QStringLiteral("old"));
    t().txtExt->setText(QStringLiteral("old"));
    t().cmdReadI2C->click();
    // After giving up, no temperature register is read at all.
    std::vector<int> expected(c.statusReads, 0x02);
    if (c.shown)
        expected.insert(expected.end(), {0x00, 0x01, 0x10});
    EXPECT_EQ(sensorReads(), expected);
    EXPECT_EQ(t().txtLocal->Text(), c.shown ? QStringLiteral("30") : QString());
    EXPECT_EQ(t().txtExt->Text(), c.shown ? QStringLiteral("27.75") : QString());
    EXPECT_EQ(w().lblREADSPI->Caption(), c.shown ? QStringLiteral("1B") : QStringLiteral("80"));
}

INSTANTIATE_TEST_SUITE_P(Table, ReadTempsBusy, ::testing::ValuesIn(kBusyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- register access ----

struct EntryCase {
    const char* name;
    const char* typed;
    const char* after;       // the box's text afterwards
    const char* message;     // nullptr: no message box
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// Accepted input is hex in either case and is rewritten as four upper-case digits. The largest
// value is FF, so "100" (256) is refused, and refused text is cleared from the box.
const EntryCase kEntryCases[] = {
    {"LowerCaseIsNormalised", "ff", "00FF", nullptr},
    {"OneDigitIsPadded", "7", "0007", nullptr},
    {"TwoDigits", "0a", "000A", nullptr},
    {"TooLarge", "100", "", "Number too large. Please reenter code between 0 and FF."},
    {"NotHex", "zz", "", "Not a valid number. Please reenter it."},
    {"Empty", "", "", "Not a valid number. Please reenter it."},
};

class SensorEntry : public ThermalLog, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SensorEntry, EveryAddressAndDataBoxChecksOnEnterAndSendsNothing)
{
    const EntryCase& c = GetParam();
    for (forms::Entry* box : {t().txtAddrPtr, t().txtPTR, t().txtdata}) {
        // One test goes through three boxes, so messages and requests are cleared each time round
        // to be counted per box.
        boxes().clear();
        clearLog();
        enter(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.after)) << box->objectName().toStdString();
        if (c.message) {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
            EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
        } else {
            EXPECT_TRUE(boxes().empty());
        }
        // Enter only checks and rewrites the text; the board hears nothing until a read or write
        // button is clicked.
        EXPECT_TRUE(calls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SensorEntry, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadFromCase {
    const char* name;
    // Since Enter is not pressed, the text reaches the button unchecked and the button's own
    // checks are what is tested.
    const char* address;       // typed, no Enter
    std::optional<int> reg;    // the register requested, or none
    const char* data;          // txttempdata afterwards
    const char* message;
};
void PrintTo(const ReadFromCase& c, std::ostream* os) { *os << c.name; }

// Results are unpadded hex: local 30 shows as "1E". The button's limit is wider than the one on
// Enter: 1A0 is sent as it stands, while 12345 (74565) exceeds 16 bits and is refused with the
// same range message.
const ReadFromCase kReadFromCases[] = {
    {"ConversionRate", "0D", 0x0D, "82", nullptr},
    {"Normalised", "0019", 0x19, "82", nullptr},
    {"Local", "0", 0x00, "1E", nullptr},
    {"AboveFFGoesOutAsTyped", "1A0", 0x1A0, "0", nullptr},
    {"Empty", "", std::nullopt, "", "Not a valid number. Please reenter it."},
    {"NotHex", "xyz", std::nullopt, "", "Not a valid number. Please reenter it."},
    {"WiderThanTheRequestField", "12345", std::nullopt, "", "Number too large. Please reenter code between 0 and FF."},
};

class ReadFrom : public ThermalLog, public ::testing::WithParamInterface<ReadFromCase> {};

TEST_P(ReadFrom, ReadsTheRegisterTheBoxNames)
{
    const ReadFromCase& c = GetParam();
    t().txtAddrPtr->setText(QString::fromLatin1(c.address));
    t().cmdREADTempSensor->click();
    // A refused address must cause no read at all, not a read of register 0.
    EXPECT_EQ(sensorReads(), c.reg ? std::vector<int>{*c.reg} : std::vector<int>{});
    EXPECT_EQ(t().txttempdata->Text(), QString::fromLatin1(c.data));
    if (c.message) {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, QString::fromLatin1(c.message));
        EXPECT_TRUE(t().txtAddrPtr->Text().isEmpty());
    } else {
        EXPECT_TRUE(boxes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadFrom, ::testing::ValuesIn(kReadFromCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteToCase {
    const char* name;
    const char* reg;
    const char* data;
    // Empty when nothing may be written because one of the two boxes does not hold a number.
    std::optional<std::pair<int, int>> sent;   // (register, data)
};
void PrintTo(const WriteToCase& c, std::ostream* os) { *os << c.name; }

// Both short text and the padded form left by Enter are accepted. A data value of "0" is a real
// write and must not be treated like an empty box.
const WriteToCase kWriteToCases[] = {
    {"Config", "0C", "5A", std::pair{0x0C, 0x5A}},
    {"AfterEnter", "0009", "00FF", std::pair{0x09, 0xFF}},
    {"DataZero", "19", "0", std::pair{0x19, 0x00}},
    {"EmptyRegister", "", "5A", std::nullopt},
    {"EmptyData", "0C", "", std::nullopt},
    {"BadData", "0C", "g1", std::nullopt},
};

class WriteTo : public ThermalLog, public ::testing::WithParamInterface<WriteToCase> {};

TEST_P(WriteTo, WritesTheDataIntoTheRegisterTheBoxesName)
{
    const WriteToCase& c = GetParam();
    t().txtPTR->setText(QString::fromLatin1(c.reg));
    t().txtdata->setText(QString::fromLatin1(c.data));
    t().cmdwriteTempSensor->click();
    std::vector<std::pair<int, int>> writes;
    // For a write, the value field is the register and the index field is the data.
    for (const auto& r : calls())
        if (r.call == usblink::Call::Request && r.request == 0xEC && r.direction == 0)
            writes.emplace_back(r.value, r.index);
    if (c.sent) {
        EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{*c.sent}));
        // Reads the simulated sensor directly, which shows that the request changed the register
        // and leaves no extra entry in the recorded calls.
        EXPECT_EQ(board()->sensor().read(static_cast<uint8_t>(c.sent->first)), c.sent->second);
        EXPECT_TRUE(boxes().empty());
    } else {
        EXPECT_TRUE(writes.empty());
        EXPECT_EQ(boxes().size(), 1u);
    }
    // The program does not read the register back after writing it.
    EXPECT_TRUE(sensorReads().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, WriteTo, ::testing::ValuesIn(kWriteToCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- STOP, delays, copy, readout ----

TEST_F(ThermalLog, StopEndsTheLogAfterTheSampleInProgressAndStartClearsTheCount)
{
    // Pass 3 follows sample 2, so the log ends with three samples: four rows, a count of "2" and 3
    // x 3 = 9 reads.
    stopAfter(3);
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(rows().size(), 4);   // header and samples 0..2
    EXPECT_EQ(t().txtcount->Text(), QStringLiteral("2"));
    EXPECT_EQ(t().Check1->text(), QStringLiteral("START"));
    EXPECT_EQ(program().StopFlag, 1);
    EXPECT_EQ(sensorReads().size(), 9u);

    // Checked: a start clears the list and chart and takes no sample.
    rec.eventPass->onPass = {};
    clearLog();
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(rows(), QStringList{diag::LogHeader()});
    EXPECT_TRUE(t().Strip1->values().empty());
    EXPECT_TRUE(sensorReads().empty());
    // The sample count is reset even though the stop is still set, so no samples of the earlier
    // log count as current.
    EXPECT_EQ(program().ThermalSamples, 0);

    // Unticking clears the stop flag and empties the count box, but does not start a log by
    // itself.
    t().Check1->click();
    EXPECT_EQ(t().Check1->text(), QStringLiteral("STOP"));
    EXPECT_EQ(program().StopFlag, 0);
    EXPECT_TRUE(t().txtcount->Text().isEmpty());

    stopAfter(2);
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(t().txtcount->Text(), QStringLiteral("1"));
}

TEST_F(ThermalLog, ClosingTheWindowDuringALogStopsItCleanly)
{
    const int start = rec.eventPass->passes;
    rec.eventPass->onPass = [this, start] {
        // The close happens inside the log's own event pass, so the loop returns into a window
        // that has just been closed and has to leave without using it further.
        if (rec.eventPass->passes - start == 3)
            w().mnuClose->trigger();
    };
    t().cmdPLOTTEMP->click();
    rec.eventPass->onPass = {};
    EXPECT_EQ(sensorReads().size(), 9u);   // three samples, nothing after the close
    // A log that ends normally makes one more pass at the end, 1002 for 1001 samples; after a
    // close that pass is left out.
    EXPECT_EQ(rec.eventPass->passes - start, 3);
    // The closed window is destroyed by a deferred delete, so it has to be carried out before the
    // registry is asked.
    flushDeletes();
    EXPECT_FALSE(program().registry().isLoaded<frmDIAG>());
    // The samples taken are kept; a new window logs afresh.
    EXPECT_EQ(program().ThermalSamples, 3);
    // t() makes a new window here, and its log must run although the one before was cut off.
    stopAfter(2);
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(ThermalLog, ASecondStartDuringALogIsRefusedAndTheLogCarriesOn)
{
    const int start = rec.eventPass->passes;
    rec.eventPass->onPass = [this, start] {
        const int pass = rec.eventPass->passes - start;
        // This click arrives while the first log is still inside its loop. Starting over would
        // clear the list and set the time back to 0; the unbroken times 0 to 0.4 and the 15 reads
        // show that it is ignored.
        if (pass == 2)
            t().cmdPLOTTEMP->click();
        if (pass == 5)
            t().Check1->click();
    };
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(rows(), (QStringList{diag::LogHeader(), QStringLiteral("0\t30\t27.75"), QStringLiteral("0.1\t30\t27.75"),
                                   QStringLiteral("0.2\t30\t27.75"), QStringLiteral("0.3\t30\t27.75"),
                                   QStringLiteral("0.4\t30\t27.75")}));
    EXPECT_EQ(t().Strip1->values().size(), 5u);
    EXPECT_EQ(sensorReads().size(), 15u);
    EXPECT_FALSE(program().run().running());
}

TEST_F(ThermalLog, TheDelayListDuringALogActsFromTheNextSample)
{
    recordPassTimes([this](int pass) {
        // Pass 2 follows sample 1, which is listed at 0.1.
        if (pass == 2)
            pick(t().cboDelay, 2);   // 200ms
        if (pass == 4)
            t().Check1->click();
    });
    t().cmdPLOTTEMP->click();
    const QStringList list = rows();
    ASSERT_EQ(list.size(), 5);
    EXPECT_TRUE(list[1].startsWith(QStringLiteral("0\t")));
    EXPECT_TRUE(list[2].startsWith(QStringLiteral("0.1\t")));
    // The time of sample 2 was summed before the pass that changed the delay.
    EXPECT_TRUE(list[3].startsWith(QStringLiteral("0.2\t")));
    // Sample 3 is the first whose listed time uses the new delay: 0.2 + 0.2 = 0.4.
    EXPECT_TRUE(list[4].startsWith(QStringLiteral("0.4\t")));
    ASSERT_EQ(passTimes.size(), 5u);   // four samples and the pass after the loop
    EXPECT_NEAR(passTimes[1] - passTimes[0], 0.1, 0.03);
    // The wait itself is already the new one: pass 3 comes 0.2 s after pass 2, although the sample
    // between them is listed only 0.1 s later than the one before.
    EXPECT_NEAR(passTimes[2] - passTimes[1], 0.2, 0.03);
    EXPECT_NEAR(passTimes[3] - passTimes[2], 0.2, 0.03);
    EXPECT_FLOAT_EQ(program().RestDelay, 0.2f);
}

TEST_F(ThermalLog, AnUntouchedDelayListKeepsTheMeasurementWindowsDelay)
{
    // The delay is shared program state, and opening the thermal panel must not overwrite it with
    // the default of its own list.
    program().RestDelay = 0.5f;   // the measurement window's delay list, 500 ms
    recordPassTimes([this](int pass) {
        if (pass == 4)
            t().Check1->click();
    });
    t().cmdPLOTTEMP->click();
    const QStringList list = rows();
    ASSERT_EQ(list.size(), 5);
    EXPECT_TRUE(list[2].startsWith(QStringLiteral("0.5\t")));
    EXPECT_TRUE(list[3].startsWith(QStringLiteral("1\t")));
    EXPECT_TRUE(list[4].startsWith(QStringLiteral("1.5\t")));
    // The last interval ends at the pass after the loop, so the wait that follows the final sample
    // is checked too.
    for (size_t i = 1; i < passTimes.size(); ++i)
        EXPECT_NEAR(passTimes[i] - passTimes[i - 1], 0.5, 0.03);
}

TEST_F(ThermalLog, DelayItemsSetTheInterval)
{
    // The order is mixed so that every pick changes the selection.
    const std::pair<int, float> items[] = {{6, 1.0f}, {1, 0.0001f}, {7, 2.0f}, {0, 0.1f}, {5, 0.5f}};
    for (const auto& [index, seconds] : items) {
        pick(t().cboDelay, index);
        EXPECT_FLOAT_EQ(program().RestDelay, seconds) << index;
    }
}

TEST_F(ThermalLog, CopyPutsTheListOnTheClipboardRowByRow)
{
    stopAfter(5);
    t().cmdPLOTTEMP->click();
    rec.clipboard->content = QStringLiteral("old");
    const int clears = rec.clipboard->clears;
    t().cmdCopy->click();
    // Cleared once for the whole copy, so the old text goes and the rows do not wipe one another.
    EXPECT_EQ(rec.clipboard->clears, clears + 1);
    const QString text = rec.clipboard->content;
    // The header and five samples, each ending in a line break, the last one too. Splitting
    // therefore gives seven pieces, the seventh empty.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 6);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], diag::LogHeader());
    EXPECT_EQ(lines[1], QStringLiteral("0\t30\t27.75"));
    EXPECT_EQ(lines[5], QStringLiteral("0.4\t30\t27.75"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i].count(QLatin1Char('\t')), 2) << i;
}

TEST_F(ThermalLog, PointReadoutShowsTheChosenSample)
{
    w().showModeless();
    w().resize(1480, 960);
    // Before any log there is nothing to show.
    t().txtY->setText(QStringLiteral("x"));
    // Calls the chart's handler directly, with no mouse involved. The "x" put in the box shows
    // that a point without a sample clears the readout.
    t().Strip1->PointSelected(1);
    EXPECT_TRUE(t().txtY->Text().isEmpty());
    EXPECT_TRUE(t().txtX->Text().isEmpty());

    board()->setDieTemperature(25.0);
    const int start = rec.eventPass->passes;
    rec.eventPass->onPass = [this, start] {
        const int pass = rec.eventPass->passes - start;
        // Sample n is taken after pass n, so it reads 25 + 0.25 x n: 25.00 for sample 0 up to
        // 26.00 for sample 4.
        board()->setDieTemperature(25.0 + 0.25 * pass);
        if (pass == 5)
            t().Check1->click();
    };
    t().cmdPLOTTEMP->click();
    rec.eventPass->onPass = {};
    // Gives the shown window a chance to handle its pending events before pixel positions are
    // asked for.
    QCoreApplication::processEvents();
    // On a 1000-point axis a pixel spans more than one point: the click picks a point near the
    // one aimed at, and the readout shows that one.
    struct Readout { const char* y; const char* x; };
    const Readout samples[] = {{"25.00", "00.0000"}, {"25.25", "00.1000"}, {"25.50", "00.2000"},
                               {"25.75", "00.3000"}, {"26.00", "00.4000"}};
    // The window's own handler is kept and called from the wrapper, so the test learns which point
    // the chart reported while the readout still works as usual.
    const auto handler = t().Strip1->PointSelected;
    double reported = 0;
    t().Strip1->PointSelected = [&](double x) { reported = x; handler(x); };
    for (int point : {1, 3, 5}) {
        const QPoint at = t().Strip1->positionOf(point);
        ASSERT_FALSE(at.isNull()) << point;
        QTest::mouseClick(t().Strip1->viewport(), Qt::LeftButton, {}, at);
        ASSERT_NEAR(reported, point, 1.0);
        const Readout& r = samples[static_cast<int>(reported) - 1];
        EXPECT_EQ(t().txtY->Text(), QString::fromLatin1(r.y)) << point;
        EXPECT_EQ(t().txtX->Text(), QString::fromLatin1(r.x)) << point;
    }
    // Without the mouse the point number is exact, so each of the five samples can be checked
    // against its own row.
    for (int point = 1; point <= 5; ++point) {
        t().Strip1->PointSelected(point);
        EXPECT_EQ(t().txtY->Text(), QString::fromLatin1(samples[point - 1].y)) << point;
        EXPECT_EQ(t().txtX->Text(), QString::fromLatin1(samples[point - 1].x)) << point;
    }
    // Reported point numbers round halves to even; points past the log show nothing.
    struct Reported { double x; const char* y; };
    // 1.5 shows sample 0 and 2.5 shows sample 2, as PointIndex gives. Point 6 lies on the axis but
    // beyond the five samples, so it is bounded by the log's length and not by the chart's.
    for (const Reported& r : {Reported{1.5, "25.00"}, Reported{2.5, "25.50"}, Reported{6, ""}, Reported{0, ""}, Reported{1001, ""}}) {
        t().Strip1->PointSelected(r.x);
        EXPECT_EQ(t().txtY->Text(), QString::fromLatin1(r.y)) << r.x;
    }
}

TEST_F(ThermalLog, NoHandlesSwitchesThePointMarkers)
{
    // The first click gives 0, so the box starts ticked and the chart starts without markers.
    const std::pair<int, bool> steps[] = {{0, true}, {1, false}, {0, true}};
    for (const auto& [checked, markers] : steps) {
        t().Check2->click();
        EXPECT_EQ(t().Check2->Value(), checked);
        EXPECT_EQ(t().Strip1->markers(), markers);
    }
}

TEST_F(ThermalLog, AFullLogWithHandlesShowsItsLineAndTakesPressesAtItsEdges)
{
    t().Check2->click();   // "No Handles" cleared: markers on
    ASSERT_TRUE(t().Strip1->markers());
    int pass = 0;
    // Swings between 30 and 90 degrees, inside the chart's 25 to 140, so the line is not cut off
    // and covers many pixel rows.
    rec.eventPass->onPass = [&] { board()->setDieTemperature(60.0 + 30.0 * std::sin(++pass / 100.0)); };
    t().cmdPLOTTEMP->click();
    rec.eventPass->onPass = {};
    ASSERT_EQ(program().ThermalSamples, 1001);
    w().showModeless();
    const int withHandles = tracePixels(*t().Strip1);
    t().Check2->click();
    ASSERT_FALSE(t().Strip1->markers());
    const int without = tracePixels(*t().Strip1);
    EXPECT_GT(without, 600);
    // Markers may add to the visible trace but must not hide any of it.
    EXPECT_GE(withHandles, without);

    // The chart holds samples 2..1001: its right edge is the last sample, its left the second.
    const QRect plot = t().Strip1->chart()->plotArea().toRect();
    // `sample` counts from 0, so it is one less than the point number; -1 means the press selects
    // nothing and leaves the box as it was.
    struct Press { const char* where; QPoint at; int sample; };
    // A press 2 pixels outside the plot still takes the nearest end: point 1001 (sample 1000) on
    // the right and point 2 (sample 1) on the left. Presses further out are ignored.
    const Press presses[] = {
        {"just past the right edge", {plot.right() + 2, plot.center().y()}, 1000},
        {"just before the left edge", {plot.left() - 2, plot.center().y()}, 1},
        {"far right", {t().Strip1->width() - 1, plot.center().y()}, -1},
        {"on the Y labels", {plot.left() - 30, plot.center().y()}, -1},
    };
    for (const Press& p : presses) {
        t().txtX->setText(QStringLiteral("old"));
        QTest::mouseClick(t().Strip1->viewport(), Qt::LeftButton, {}, p.at);
        EXPECT_EQ(t().txtX->Text(), p.sample < 0 ? QStringLiteral("old") : diag::FormatTime(program().TimeAxis[p.sample]))
            << p.where;
    }
}

// The stop request outlives the window; a window made again shows it, so the box tells what the
// next log does: ticked "START" takes no sample until it is clicked back to "STOP".
TEST_F(ThermalLog, TheStopBoxShowsTheStopStateAfterTheWindowIsMadeAgain)
{
    // The assertion returns only from this lambda, so a failure is recorded but the test goes on.
    const auto remake = [this] {
        w().mnuClose->trigger();
        flushDeletes();
        ASSERT_FALSE(program().registry().isLoaded<frmDIAG>());
    };
    t().Check1->click();
    remake();
    // The box in the new window is set from the stop flag, which the program holds and not the
    // window.
    EXPECT_EQ(t().Check1->Value(), 1);
    EXPECT_EQ(t().Check1->text(), QStringLiteral("START"));
    EXPECT_EQ(program().StopFlag, 1);
    clearLog();
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(rows(), QStringList{diag::LogHeader()});
    EXPECT_TRUE(sensorReads().empty());

    t().Check1->click();
    EXPECT_EQ(t().Check1->text(), QStringLiteral("STOP"));
    EXPECT_EQ(program().StopFlag, 0);
    stopAfter(3);
    t().cmdPLOTTEMP->click();
    // One header and three samples. stopAfter() leaves the box ticked again, so it is clicked once
    // more before the second remake.
    EXPECT_EQ(rows().size(), 1 + 3);

    // Unticked when closed: the new window shows "STOP" and a log runs.
    t().Check1->click();
    remake();
    EXPECT_EQ(t().Check1->Value(), 0);
    EXPECT_EQ(t().Check1->text(), QStringLiteral("STOP"));
    stopAfter(2);
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(rows().size(), 1 + 2);
}

TEST_F(ThermalLog, ADiagnosticOptionDuringALogMovesTheRemoteChannel)
{
    const int start = rec.eventPass->passes;
    rec.eventPass->onPass = [this, start] {
        const int pass = rec.eventPass->passes - start;
        // Pass 2 follows sample 1, so the third sample is the first to see the change: 27.75 +
        // 2.25 = 30.0.
        if (pass == 2)
            w().optTSENSE->at(24)->click();   // NPN "1C-2": 2.25 degrees above the die
        if (pass == 3)
            t().Check1->click();
    };
    t().cmdPLOTTEMP->click();
    EXPECT_EQ(t().Strip1->values(), (std::vector<double>{27.75, 27.75, 30.0}));
    // The option's word goes out while the log is running, and the log sends no words of its own.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x070F80}));
    EXPECT_EQ(t().txtExt->Text(), QStringLiteral("30.00"));
}

TEST_F(ThermalLog, TheHelpFrameClosesAndOpensAgain)
{
    w().showModeless();
    EXPECT_FALSE(t().FrmHELP->isHidden());
    // One label hides the frame and the other brings it back; both are clicked with the mouse
    // because they are labels, not buttons.
    QTest::mouseClick(t().Label30, Qt::LeftButton);
    EXPECT_TRUE(t().FrmHELP->isHidden());
    QTest::mouseClick(t().Label29, Qt::LeftButton);
    EXPECT_FALSE(t().FrmHELP->isHidden());
}

TEST_F(ThermalLog, TheHelpFrameHoldsItsTextsAndPicturesInOrder)
{
    w().showModeless();
    EXPECT_EQ(t().FrmHELP->title(), QStringLiteral("HELP!?"));
    // Texts are compared in layout order, so moving a picture or a sentence in the frame fails
    // here as well as changing its wording.
    EXPECT_EQ(layoutTexts(*t().FrmHELP), (QStringList{
                         "Close X", "1000 temp readings can be made in one go. Start temp readings by clicking ",
                         "TAKE TEMP READINGS",
                         "1000 temp readings can be made in one go. Gathered array may be copied to clipboard and "
                         "ported into Excel for analysis - At end of readings Click :",
                         "COPY PLOT DATA TO CLIPBOARD",
                         "To Stop measurements, click STOP, to START, Click START and then click TAKE TEMP READINGS",
                         "STOP", "START"}));
}

// ---- sensor bytes the simulated sensor never gives ----

// The simulated board with sensor registers answering chosen bytes.
class ScriptedBoard : public simboard::SimBoard {
public:
    int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int32_t direction, int32_t length,
                          uint8_t* buffer) override
    {
        // The length is checked before the buffer is written, and only its first byte is filled.
        if (request == 0xEC && direction == 1 && length >= 1) {
            if (auto it = sensor.find(value); it != sensor.end()) {
                buffer[0] = it->second;
                return 0;
            }
        }
        // Writes, other requests and registers not in the map go to the simulated board, so the
        // program starts and runs as usual.
        return simboard::SimBoard::vendorRequest(request, value, index, direction, length, buffer);
    }
    // Register number to answered byte. It can be changed at any time; a register left out gets
    // the simulated sensor's answer.
    std::map<int, uint8_t> sensor;
};

struct FractionCase {
    const char* name;
    uint8_t high, fraction;
    // The value on the chart, which is 0 when the fraction is not one of the four known ones.
    double logged;
    const char* listed;
    const char* logBox;     // txtExt after a log
    const char* readBox;    // txtExt after READ TEMPS
};
void PrintTo(const FractionCase& c, std::ostream* os) { *os << c.name; }

// With an unknown fraction the two paths differ: a log records 0 and shows "00.00", while READ
// TEMPS falls back to the whole degrees and shows "27" without decimals.
const FractionCase kFractionCases[] = {
    {"ThreeQuarters", 0x1B, 0xC0, 27.75, "27.75", "27.75", "27.75"},
    {"Quarter", 0x1B, 0x40, 27.25, "27.25", "27.25", "27.25"},
    {"Half", 0x1B, 0x80, 27.5, "27.5", "27.50", "27.50"},
    {"Whole", 0x1B, 0x00, 27, "27", "27.00", "27.00"},
    {"UnknownFractionLogsZero", 0x1B, 0x20, 0, "0", "00.00", "27"},
    {"AllOnesFraction", 0x1B, 0xFF, 0, "0", "00.00", "27"},
};

// Builds the program itself instead of using ThermalLog, because the scripted board has to be
// inside the link before the program is made.
class ScriptedSensor : public ::testing::TestWithParam<FractionCase> {
protected:
    void SetUp() override
    {
        board = std::make_shared<ScriptedBoard>();
        // The board is shared between the link and the test, so its answers can still be changed
        // after the link has been handed to the program.
        auto library = std::make_unique<usblink::UsbLink>(board);
        program = std::make_unique<App>(forms::recordingServices(&rec), std::move(library), firmwareFolder());
        program->start();
        // Set after recordingServices() has been given `rec`, since the clock is reached through
        // it.
        rec.clock->step = 0.01f;
    }
    void TearDown() override
    {
        // The program goes first, while `rec` and the board it works with still exist. Deferred
        // deletes need an event loop, which is not running here, so they are sent by hand.
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    forms::RecordingServices rec{};
    std::shared_ptr<ScriptedBoard> board;
    std::unique_ptr<App> program;
};

TEST_P(ScriptedSensor, TheFractionByteDecidesTheRemoteTemperature)
{
    const FractionCase& c = GetParam();
    // Status 0x00 means ready, so READ TEMPS goes on after a single status read.
    board->sensor = {{0x00, 26}, {0x01, c.high}, {0x10, c.fraction}, {0x02, 0x00}};
    frmDIAG& w = program->frmDIAG();
    TempSensorPanel& t = *w.tempSensor;
    const int start = rec.eventPass->passes;
    rec.eventPass->onPass = [&] {
        // Stops the log after two samples, so entry 1 of the stored arrays is the last one filled.
        if (rec.eventPass->passes - start == 2)
            t.Check1->click();
    };
    t.cmdPLOTTEMP->click();
    rec.eventPass->onPass = {};
    EXPECT_EQ(t.Strip1->values(), (std::vector<double>{c.logged, c.logged}));
    ASSERT_EQ(t.List2->ListCount(), 3);
    EXPECT_EQ(t.List2->List(1), QStringLiteral("0\t26\t") + QString::fromLatin1(c.listed));
    EXPECT_EQ(t.txtExt->Text(), QString::fromLatin1(c.logBox));
    // The raw high byte is stored even when the fraction is unknown and the logged temperature is
    // 0.
    EXPECT_EQ(program->RemoteHigh.at(1), c.high);
    EXPECT_EQ(program->LocalTemp.at(1), 26);

    t.cmdReadI2C->click();
    EXPECT_EQ(t.txtExt->Text(), QString::fromLatin1(c.readBox));
    // The caption shows the high byte alone, so it is "1B" for every fraction in the table.
    EXPECT_EQ(w.lblREADSPI->Caption(), QStringLiteral("1B"));
    EXPECT_EQ(t.txtLocal->Text(), QStringLiteral("26"));
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptedSensor, ::testing::ValuesIn(kFractionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
