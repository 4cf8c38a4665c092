/*
 * Checks how a voltage typed on the front panel becomes a 16-bit force code, and how the offset, m
 * and c codes and the reference shape the span and the readout shown beside it. The first tests
 * compute span, code and readout directly, down to codes that fall on a half. The window tests
 * then follow one entry: the number is read, the range is written twice, the span is refreshed and
 * checked, and only then does the force word go out. An entry can stop at each of those checks, so
 * the tests pin down what has already happened by then.
 */
#include "app/program.h"
#include "app/reference.h"
#include "front_panel/force_voltage.h"
#include "front_panel/front_panel.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "platform/simboard/simboard.h"
#include "registers/dac_write.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// ---- the computations alone ----

TEST(ForceSpan, FullAndZeroScaleForTheCalibration)
{
    // A null zs leaves the zero scale of that row unchecked.
    struct Case { uint32_t offset, m, c; float vref; const char* fs; const char* zs; };
    // A calibrated code is x (m + 1) / 65536 + c - 32768, held within 0 to 65536; the voltage is
    // 5.125 x vref x (code - offset) / 65536. Row four: 65535 - 16384 is 49151 codes, or 19.218 V,
    // and code 0 is 16384 codes below the offset, or -6.406 V.
    const Case cases[] = {
        {0x8000, 0xFFFF, 0x8000, 5.0f, "12.812", nullptr},
        {0x8000, 0xFFFF, 0x8000, 2.5f, "06.406", nullptr},
        {0x8000, 0x7FFF, 0x8000, 5.0f, "00.000", nullptr},
        {0x4000, 0xFFFF, 0x8000, 5.0f, "19.218", "-06.406"},
        {0x0000, 0xFFFF, 0x8000, 5.0f, "25.625", "00.000"},
        // c below 0x8000 limits Z/S to the code 0, above limits F/S to the code 65536; an F/S one
        // code below 0 V keeps its sign
        {0x8000, 0xFFFF, 0x0000, 5.0f, "-00.000", "-12.813"},
        {0x8000, 0xFFFF, 0x9000, 5.0f, "12.813", "-11.211"},
    };
    for (const auto& c : cases) {
        const auto s = force::span({c.offset, c.m, c.c}, c.vref);
        EXPECT_EQ(formatVolts(static_cast<float>(s.fullScale)), QString::fromLatin1(c.fs)) << std::hex << c.m << " " << c.c;
        if (c.zs) {
            EXPECT_EQ(formatVolts(static_cast<float>(s.zeroScale)), QString::fromLatin1(c.zs)) << std::hex << c.c;
        }
    }
    // Compared as a number, because the three decimals of the text would hide a small error.
    EXPECT_EQ(static_cast<float>(force::span({0x8000, 0xFFFF, 0x8000}, 5.0f).zeroScale), -12.8125f);
}

TEST(ForceCode, IdealInverseAndCalibratedReadout)
{
    struct Case { double volts; uint32_t offset, m, c; float vref; int32_t code; const char* readout; };
    // First row: 1 V is worth 2557.53 codes at 5 V, and 32768 more gives 35325.53, rounded to
    // 35326 or 0x89FE. With m 7FFF the code for -5 V stays 19980, but the readout halves it to
    // 9990, which is 22778 codes below the offset, or -8.906 V.
    const Case cases[] = {
        {1, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x89FE, "01.000"},
        {0, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x8000, "00.000"},
        {-5, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x4E0C, "-05.000"},
        {1, 0x8000, 0xFFFF, 0x8000, 2.5f, 0x93FB, "01.000"},
        {-5, 0x8000, 0x7FFF, 0x8000, 5.0f, 0x4E0C, "-08.906"},
        // m and c enter only the readout
        {1, 0x8000, 0xFFFF, 0x8100, 5.0f, 0x89FE, "01.100"},
        {-12.8125, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x0000, "-12.813"},
        // a voltage worth half a code goes to the even neighbour
        {205.0 / 1048576, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x8000, "00.000"},
        {615.0 / 1048576, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x8002, "00.001"},
        {-205.0 / 1048576, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x8000, "00.000"},
        {-0.0003, 0x8000, 0xFFFF, 0x8000, 5.0f, 0x7FFF, "-00.000"},
        // a limited F/S gives the 16-bit field's end, never 65536
        {12.8125, 0x8000, 0xFFFF, 0x9000, 5.0f, 0xFFFF, "12.813"},
    };
    for (const auto& c : cases) {
        // The code is worked out from the offset and the reference alone; m and c are not even
        // passed in.
        const auto code = force::inputCode(c.volts, c.offset, c.vref);
        ASSERT_TRUE(code.has_value()) << c.volts;
        EXPECT_EQ(*code, c.code) << c.volts << std::hex << " got " << *code;
        const float out = static_cast<float>(force::outputVolts(*code, {c.offset, c.m, c.c}, c.vref));
        EXPECT_EQ(formatVolts(out), QString::fromLatin1(c.readout)) << c.volts;
    }
    // A reference of 0 V would mean a division by zero, so no code is given, not even for 0 V.
    EXPECT_FALSE(force::inputCode(0, 0x8000, 0.0f).has_value());
}

TEST(ForceRounding, CalibratedCodesOnAHalfGoToTheEvenNeighbour)
{
    // At 5 V with offset 0x8000 a calibrated code x2 gives 25.625 x (x2 - 32768) / 65536 V, one
    // code 0.0003910064697265625 V.
    // F/S: (m + 1) x 65535 / 65536 + (c - 32768) is 32767.5 for c 8000 and 32768.5 for c 8001,
    // both to 32768; 32766.5 for c 7FFF, to 32766.
    struct Span { uint32_t c; double fs; };
    // Exact comparison is meant here: these voltages are binary fractions that a double holds
    // without error, and a wrong rounding would be off by a whole code.
    for (const Span s : {Span{0x8000, 0.0}, Span{0x8001, 0.0}, Span{0x7FFF, -0.000782012939453125}})
        EXPECT_EQ(force::span({0x8000, 0x7FFF, s.c}, 5.0f).fullScale, s.fs) << std::hex << s.c;
    // Readout: with gain one half an odd input code gives a calibrated code on a half: 16384.5 to
    // 16384, 16385.5 to 16386; an even one gives 16385.
    struct Readout { int32_t code; double out; };
    for (const Readout r : {Readout{0x8001, -6.40625}, Readout{0x8003, -6.405467987060546875},
                            Readout{0x8002, -6.4058589935302734375}})
        EXPECT_EQ(force::outputVolts(r.code, {0x8000, 0x7FFF, 0x8000}, 5.0f), r.out) << std::hex << r.code;
}

// One to four hex digits in either case are accepted. One unusable box is enough to lose the whole
// set, whether it is empty, not hex or, like 10000, one above the 16-bit range.
TEST(ForceCalibration, EveryBoxMustHoldASixteenBitCode)
{
    EXPECT_TRUE(force::readCalibration("8000", "FFFF", "8000").has_value());
    EXPECT_TRUE(force::readCalibration("0", "ffff", "1").has_value());
    EXPECT_FALSE(force::readCalibration("", "FFFF", "8000").has_value());
    EXPECT_FALSE(force::readCalibration("8000", "XYZ", "8000").has_value());
    EXPECT_FALSE(force::readCalibration("8000", "FFFF", "10000").has_value());
}

// ---- the window ----

class ForceVoltage : public ProgramFixture {
protected:
    frmMain& w() { return program().frmMain(); }
    DacWritePanel& dac() { return *program().frmMAINQX7310().dac; }
    // The offset box is on the front panel, the m and c boxes in the register window. The texts
    // are set without Enter, so the voltage entry has to read the boxes as they stand.
    void calibrate(const char* offset, const char* m, const char* c)
    {
        w().OFFSETx1_0->setText(QString::fromLatin1(offset));
        dac().txtFINM->setText(QString::fromLatin1(m));
        dac().txtFINC->setText(QString::fromLatin1(c));
    }
};

TEST_F(ForceVoltage, EntriesWriteTheIdealCodeAndShowTheCalibratedOutput)
{
    // F/S of the start codes: 25.625 x 32767 / 65536 at 5 V, half of it at 2.5 V.
    constexpr float kFs5 = 12.8121089935302734375f, kFs25 = 6.40605449676513671875f;
    struct Case {
        const char* what; const char* m; int reference; const char* entry;
        int32_t code; const char* readout; const char* fs; float fullScale;
    };
    const Case cases[] = {
        {"1 V", "FFFF", 0, "1", 0x89FE, "01.000", "12.812", kFs5},
        {"0 V", "FFFF", 0, "0", 0x8000, "00.000", "12.812", kFs5},
        {"-5 V", "FFFF", 0, "-5", 0x4E0C, "-05.000", "12.812", kFs5},
        {"2.5 V ref: 1 V", "FFFF", 1, "1", 0x93FB, "01.000", "06.406", kFs25},
        {"gain one half: -5 V", "7FFF", 0, "-5", 0x4E0C, "-08.906", "00.000", 0.0f},
        {"exponent form", "FFFF", 0, "1e0", 0x89FE, "01.000", "12.812", kFs5},
        {"half a code rounds to even", "FFFF", 0, "0.00019550323486328125", 0x8000, "00.000", "12.812", kFs5},
        {"one and a half codes round to even", "FFFF", 0, "0.00058650970458984375", 0x8002, "00.001", "12.812", kFs5},
        {"one code below zero keeps its sign", "FFFF", 0, "-0.0003", 0x7FFF, "-00.000", "12.812", kFs5},
        // both ends of the span are in it
        {"exactly Z/S", "FFFF", 0, "-12.8125", 0x0000, "-12.813", "12.812", kFs5},
        {"exactly F/S", "FFFF", 0, "12.8121089935302734375", 0xFFFF, "12.812", "12.812", kFs5},
        {"exactly Z/S at 2.5 V", "FFFF", 1, "-6.40625", 0x0000, "-06.406", "06.406", kFs25},
    };
    for (const auto& c : cases) {
        destroy();
        make({});
        // The reference is chosen before the log is cleared and the voltage entered, because it
        // sets both the span and the codes per volt.
        w().optRef->at(c.reference)->click();
        calibrate("8000", c.m, "8000");
        dac().txtOutputV->setText(QStringLiteral("kept"));
        clearLog();
        enter(w().txtV, QString::fromLatin1(c.entry));
        // Only the code's text reaches the register window; its own readout is not refreshed.
        EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("kept")) << c.what;
        const int32_t pmu = program().PmuWord;
        // The range word goes out twice and then the force word, address 0x08 above the 16-bit
        // code. For 1 V at 5 V the last word is 0x0889FE.
        EXPECT_EQ(words(), (std::vector<int32_t>{pmu, pmu, 0x080000 | c.code})) << c.what;
        EXPECT_EQ((pmu >> 11) & 7, 3) << c.what;
        EXPECT_EQ(w().txtDaccode->Text(), text::HexPad(c.code, 4)) << c.what;
        EXPECT_EQ(dac().txtFINx1->Text(), text::HexPad(c.code, 4)) << c.what;
        EXPECT_EQ(w().txtOutputV->Text(), QString::fromLatin1(c.readout)) << c.what;
        EXPECT_EQ(w().txtOutputVh->Text(), QString::fromLatin1(c.fs)) << c.what;
        EXPECT_EQ(w().txtWrite->Text(), hex6(0x080000 | c.code)) << c.what;
        EXPECT_EQ(program().DacWord, 0x080000 | c.code) << c.what;
        // The box ends up in capitals, which shows only in the exponent form: 1e0 becomes 1E0.
        EXPECT_EQ(w().txtV->Text(), QString::fromLatin1(c.entry).toUpper()) << c.what;
        EXPECT_EQ(program().FullScaleV, c.fullScale) << c.what;
        // Read from the simulated board, so this proves that the code arrived there and not just
        // that it was logged.
        EXPECT_EQ(board()->registerValue(0x08), c.code) << c.what;
    }
}

TEST_F(ForceVoltage, ZeroScaleHoldsItsExactValue)
{
    enter(w().txtV, QStringLiteral("1"));
    EXPECT_EQ(program().ZeroScaleV, -12.8125f);
    EXPECT_EQ(program().FullScaleV, 12.8121089935302734375f);
}

// The span check comes after the range writes, so a refused voltage still sends the range word
// twice, but no force word. With m 7FFF the full scale is 0 V, so even 1 V is too large.
TEST_F(ForceVoltage, OutsideTheSpanIsRefusedAfterTheRangeWrites)
{
    struct Case { const char* what; const char* m; const char* entry; };
    const Case cases[] = {
        {"13 V", "FFFF", "13"}, {"below Z/S", "FFFF", "-13"}, {"gain one half: 1 V", "7FFF", "1"},
    };
    for (const auto& c : cases) {
        destroy();
        make({});
        calibrate("8000", c.m, "8000");
        // Marker texts that an accepted entry would overwrite; they must survive the refusal.
        w().txtDaccode->setText(QStringLiteral("1234"));
        dac().txtFINx1->setText(QStringLiteral("4321"));
        w().txtOutputV->setText(QStringLiteral("kept"));
        const int32_t dacWord = program().DacWord;
        const std::size_t shown = boxes().size();
        clearLog();
        enter(w().txtV, QString::fromLatin1(c.entry));
        EXPECT_EQ(words(), (std::vector<int32_t>{0x029950, 0x029950})) << c.what;
        ASSERT_EQ(boxes().size(), shown + 1) << c.what;
        EXPECT_EQ(boxes().back().text, QStringLiteral("Number too large. Please reenter voltage between Z/S and F/S."));
        EXPECT_EQ(boxes().back().title, QStringLiteral("Entry Error"));
        EXPECT_EQ(boxes().back().icon, forms::Icon::Exclamation);
        EXPECT_EQ(w().txtV->Text(), QString()) << c.what;
        EXPECT_EQ(w().txtDaccode->Text(), QStringLiteral("1234")) << c.what;
        EXPECT_EQ(dac().txtFINx1->Text(), QStringLiteral("4321")) << c.what;
        EXPECT_EQ(w().txtOutputV->Text(), QStringLiteral("kept")) << c.what;
        EXPECT_EQ(program().DacWord, dacWord) << c.what;
        // F/S and Z/S were refreshed all the same.
        EXPECT_FALSE(w().txtOutputVh->Text().isEmpty()) << c.what;
    }
}

// Text that is no number is caught before anything else: unlike a voltage outside the span, it
// sends no range word and does not refresh the span.
TEST_F(ForceVoltage, NotANumberCausesNothing)
{
    w().txtOutputVh->setText(QStringLiteral("unchanged"));
    for (const char* text : {"abc", "", "1,2,3"}) {
        const std::size_t shown = boxes().size();
        clearLog();
        enter(w().txtV, QString::fromLatin1(text));
        EXPECT_TRUE(calls().empty()) << text;
        ASSERT_EQ(boxes().size(), shown + 1) << text;
        EXPECT_EQ(boxes().back().text, entry::kNotValidNumber);
        EXPECT_EQ(w().txtOutputVh->Text(), QStringLiteral("unchanged")) << text;
    }
}

TEST_F(ForceVoltage, OnlyEnterActs)
{
    clearLog();
    QTest::keyClicks(w().txtV, QStringLiteral("1"));
    QTest::keyClick(w().txtV, Qt::Key_Tab);
    EXPECT_TRUE(calls().empty());
}

// The voltage entry takes the range from the front panel's list and puts RangeIndex back in step
// with it: 0 becomes 1 again, and both range words carry 1 << 11.
TEST_F(ForceVoltage, ReappliesTheFrontPanelsRange)
{
    pick(w().cboCurrent, 1);
    program().RangeIndex = 0;   // a measurement run left it
    clearLog();
    enter(w().txtV, QStringLiteral("0"));
    EXPECT_EQ(words(), (std::vector<int32_t>{0x028950, 0x028950, 0x088000}));
    EXPECT_EQ(program().RangeIndex, 1);
}

TEST_F(ForceVoltage, UnreadableCalibrationCodesWriteNoForceCode)
{
    struct Case { const char* offset; const char* m; const char* c; };
    // One faulty box per case: m is not hex, c is empty, the offset has five digits.
    const Case cases[] = {{"8000", "XYZ", "8000"}, {"8000", "FFFF", ""}, {"12345", "FFFF", "8000"}};
    for (const auto& c : cases) {
        destroy();
        make({});
        calibrate(c.offset, c.m, c.c);
        const std::size_t shown = boxes().size();
        clearLog();
        enter(w().txtV, QStringLiteral("1"));
        const auto sent = words();
        // Looks only for words with address 0x08, so range words sent before the codes were read
        // do not fail the test.
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](int32_t word) { return (word >> 16) == 0x08; }), 0);
        ASSERT_EQ(boxes().size(), shown + 1);
        EXPECT_EQ(boxes().back().text, force::kUnreadableCodes);
        EXPECT_EQ(boxes().back().title, QStringLiteral("Entry Error"));
        // The voltage itself was fine, so it stays in the box for another Enter once the
        // calibration codes are put right.
        EXPECT_EQ(w().txtV->Text(), QStringLiteral("1"));
        EXPECT_EQ(w().txtDaccode->Text(), QString());
    }
}

// With c 9000 the full scale is held at code 65536, so 12.8125 V passes the span check. Its own
// code would be 32768 + 32768 = 0x10000, and that extra bit would turn address 0x08 into 0x09; the
// code therefore stops at 0xFFFF.
TEST_F(ForceVoltage, EntryAtALimitedFullScaleKeepsTheFinAddress)
{
    calibrate("8000", "FFFF", "9000");
    clearLog();
    enter(w().txtV, QStringLiteral("12.8125"));
    ASSERT_FALSE(words().empty());
    EXPECT_EQ(words().back(), 0x08FFFF);
    EXPECT_EQ(w().txtDaccode->Text(), QStringLiteral("FFFF"));
}

// A new offset goes out as one word to 0x0B, is copied to the register window and moves the span.
// The force code and the readout of the last entry stay as they were until a voltage is entered
// again.
TEST_F(ForceVoltage, OffsetEntrySendsCopiesAndRefreshesTheSpan)
{
    enter(w().txtV, QStringLiteral("1"));
    ASSERT_EQ(w().txtOutputV->Text(), QStringLiteral("01.000"));
    dac().txtOutputV->setText(QStringLiteral("kept"));
    clearLog();
    enter(w().OFFSETx1_0, QStringLiteral("4000"));
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("kept"));
    EXPECT_EQ(words(), (std::vector<int32_t>{0x0B4000}));
    EXPECT_EQ(w().txtWrite->Text(), QStringLiteral("0B4000"));
    EXPECT_EQ(w().txtOutputVh->Text(), QStringLiteral("19.218"));
    EXPECT_EQ(w().txtOutputVl->Text(), QStringLiteral("-06.406"));
    EXPECT_EQ(dac().OFFSETx1_0->Text(), QStringLiteral("4000"));
    EXPECT_EQ(w().txtOutputV->Text(), QStringLiteral("01.000"));
    EXPECT_EQ(w().txtDaccode->Text(), QStringLiteral("89FE"));
    // The register window's FIN box keeps the code the device holds.
    EXPECT_EQ(dac().txtFINx1->Text(), QStringLiteral("89FE"));
    EXPECT_EQ(board()->registerValue(0x0B), 0x4000);
}

TEST_F(ForceVoltage, OffsetEntryIsNormalisedOrRefused)
{
    struct Case { const char* text; const char* shown; int32_t word; const QString* message; };
    // The box is read as hex, so abc is a number and comes back as four capital digits, 0ABC. Too
    // many digits and digits that are not hex get different messages.
    const Case cases[] = {
        {"abc", "0ABC", 0x0B0ABC, nullptr},
        {"12345", nullptr, 0, &entry::kCode16TooLarge},
        {"xyz", nullptr, 0, &entry::kNotValidNumber},
    };
    for (const auto& c : cases) {
        // All cases share one window, so the count is taken before each entry.
        const std::size_t shown = boxes().size();
        clearLog();
        enter(w().OFFSETx1_0, QString::fromLatin1(c.text));
        if (c.message) {
            EXPECT_TRUE(calls().empty()) << c.text;
            ASSERT_EQ(boxes().size(), shown + 1) << c.text;
            EXPECT_EQ(boxes().back().text, *c.message) << c.text;
            EXPECT_EQ(boxes().back().title, QStringLiteral("Entry Error"));
            EXPECT_EQ(w().OFFSETx1_0->Text(), QString()) << c.text;
        } else {
            EXPECT_EQ(words(), (std::vector<int32_t>{c.word})) << c.text;
            EXPECT_EQ(w().OFFSETx1_0->Text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(dac().OFFSETx1_0->Text(), QString::fromLatin1(c.shown));
        }
    }
    EXPECT_EQ(entry::kCode16TooLarge, QStringLiteral("Number too large. Please reenter code between 0 and xFFFF."));
}

TEST_F(ForceVoltage, ReferenceChoiceRefreshesTheSpanAndSendsNothing)
{
    enter(w().txtV, QStringLiteral("1"));
    clearLog();
    w().optRef->at(1)->click();
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(program().VrefVolts, 2.5f);
    EXPECT_EQ(w().txtOutputVh->Text(), QStringLiteral("06.406"));
    EXPECT_EQ(w().txtOutputVl->Text(), QStringLiteral("-06.406"));
    EXPECT_EQ(w().txtOutputV->Text(), QStringLiteral("01.000"));
    EXPECT_EQ(w().txtDaccode->Text(), QStringLiteral("89FE"));
    EXPECT_TRUE(program().frmMAINQX7310().optRef->Value(1));
    // "Other": the measurement window's handler runs nested and leaves its own box's 2 V.
    w().txtVREF->setText(QStringLiteral("4"));
    w().optRef->at(2)->click();
    EXPECT_EQ(program().VrefVolts, 2.0f);
    // The default calibration stands for the start codes. At 2 V the full scale is 10.25 x 32767 /
    // 65536, about 5.1248 V, shown as 05.125.
    EXPECT_EQ(w().txtOutputVh->Text(), formatVolts(static_cast<float>(force::span({}, 2.0f).fullScale)));
    EXPECT_EQ(w().txtOutputVh->Text(), QStringLiteral("05.125"));
}

// The link works from the other window too: the front panel's choice, its span and its range names
// all follow.
TEST_F(ForceVoltage, ReferenceChosenInTheRegisterWindowRefreshesTheFrontPanel)
{
    program().frmMAINQX7310().optRef->at(1)->click();
    EXPECT_TRUE(w().optRef->Value(1));
    EXPECT_EQ(w().txtOutputVh->Text(), QStringLiteral("06.406"));
    EXPECT_EQ(w().cboCurrent->itemText(0), QStringLiteral("±2.5uA Current Range"));
}

}  // namespace
