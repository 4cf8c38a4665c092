// The force transfer and the forms the windows take it in. Expected values are the worked
// examples of the readout, the front panel and the sweep, or constants worked out by hand:
// at 5 V, K = 25.625 V and one code is 25.625 / 65536 = 0.0003910064697265625 V.
#include "words/force_transfer.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr double kK5 = 25.625;      // K at the 5 V reference
constexpr double kK25 = 12.8125;    // and at 2.5 V

TEST(ForceTransfer, SpanFactorIsFiveAndAnEighthTimesTheReference)
{
    EXPECT_EQ(transfer::spanFactor(5.0f), kK5);
    EXPECT_EQ(transfer::spanFactor(2.5f), kK25);
    EXPECT_EQ(transfer::spanFactor(2.0f), 10.25);
    EXPECT_EQ(transfer::spanFactor(0.0f), 0.0);
}

TEST(ForceTransfer, VoltsOfACodeAndTheIdealCodeOfAVoltage)
{
    struct Case { double code, offset, k, volts; };
    const Case cases[] = {
        {0x8000, 0x8000, kK5, 0.0},
        {0xC000, 0x8000, kK5, 6.40625},
        {0x4000, 0, kK5, 6.40625},
        {0, 0x8000, kK25, -6.40625},
        {0xFFFF, 0, kK5, 25.6246089935302734375},
        {0x89FE, 0x8000, kK5, 1.000194549560546875},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(transfer::volts(c.code, c.offset, c.k), c.volts) << c.code;
        EXPECT_EQ(transfer::idealCode(c.volts, c.offset, c.k), c.code) << c.volts;
    }
    EXPECT_EQ(transfer::offsetVolts(0x8000, kK5), 12.8125);
    EXPECT_EQ(transfer::codesOf(kK5, kK5), 65536.0);
}

TEST(ForceTransfer, IdealCodesRoundHalvesToEvenAndAreNotBounded)
{
    struct Case { double volts, offset, k, code; };
    const Case cases[] = {
        {1, 0x8000, kK5, 0x89FE},      // 35325.50244 codes
        {-5, 0x8000, kK5, 0x4E0C},     // 19980.48780
        {5, 0x8000, kK5, 45556},       // 45555.51220
        {1, 0x8000, kK25, 0x93FB},     // 37882.00488
        {0.00019550323486328125, 0, kK5, 0},   // half a code
        {0.00058650970458984375, 0, kK5, 2},   // one and a half
        {-0.00019550323486328125, 0, kK5, 0},
        {12.8125, 0, kK25, 65536},
        {-20, 0x8000, kK5, -18382},    // -18382.04878
    };
    for (const Case& c : cases)
        EXPECT_EQ(transfer::idealCode(c.volts, c.offset, c.k), c.code) << c.volts;
    EXPECT_FALSE(std::isfinite(transfer::idealCode(0, 0x8000, 0.0)));
}

TEST(ForceTransfer, CalibratedCodeAndItsLimit)
{
    struct Case { double x1, m, c, x2; };
    const Case cases[] = {
        {0x8000, 0xFFFF, 0x8000, 0x8000},   // neutral calibration: x2 = x1
        {0x8000, 0x7FFF, 0x8000, 16384},    // gain one half
        {0x4000, 0xFFFF, 0x9000, 20480},    // offset register 0x1000 codes up
        {0xFFFF, 0xFFFF, 0xFFFF, 98302},
        {0, 0xFFFF, 0, -32768},
        {0x8001, 0x7FFF, 0x8000, 16384.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transfer::calibratedCode(c.x1, c.m, c.c), c.x2) << c.x1 << " " << c.m << " " << c.c;
    EXPECT_EQ(transfer::limitCode(98302), 65536.0);
    EXPECT_EQ(transfer::limitCode(65536.5), 65536.0);
    EXPECT_EQ(transfer::limitCode(65535.5), 65535.5);
    EXPECT_EQ(transfer::limitCode(-32768), 0.0);
}

// The register window's readout keeps x2 as it comes, limited to 0..65536.
TEST(ForceTransfer, ReadoutFormLimitsTheCalibratedCodeAt65536)
{
    struct Case { double x1, m, c, offset; float vref; float volts; };
    const Case cases[] = {
        {0xC000, 0xFFFF, 0x8000, 0x8000, 5.0f, 6.40625f},
        {0xFFFF, 0xFFFF, 0x8000, 0x8000, 5.0f, 12.8121089935302734375f},
        {0xFFFF, 0xFFFF, 0x8000, 0x8000, 2.5f, 6.40605449676513671875f},
        {0x8000, 0x7FFF, 0x8000, 0, 5.0f, 6.40625f},
        {0x4000, 0xFFFF, 0x9000, 0x8000, 5.0f, -4.8046875f},
        {0xFFFF, 0xFFFF, 0xFFFF, 0, 5.0f, 25.625f},
        {0, 0xFFFF, 0, 0x4000, 5.0f, -6.40625f},
        // x2 = 98302 stops at 65536, half the span above the offset: the whole 12.8125, not the
        // 12.8121 that a stop at 65535 would give
        {0xFFFF, 0xFFFF, 0xFFFF, 0x8000, 5.0f, 12.8125f},
        // x2 = 65535.5 lies within the limit and keeps its half code
        {0xFFFE, 0xBFFF, 0xC001, 0x8000, 5.0f, 12.81230449676513671875f},
        // with gain one half an odd code stays on its half
        {0x8001, 0x7FFF, 0x8000, 0, 5.0f, 6.40644550323486328125f},
    };
    for (const Case& c : cases) {
        const float x2 = transfer::readoutCode(c.x1, c.m, c.c);
        EXPECT_EQ(transfer::readoutVolts(x2, c.offset, c.vref), c.volts) << c.x1 << " " << c.m << " " << c.c;
    }
    EXPECT_EQ(transfer::readoutCode(0xFFFF, 0xFFFF, 0xFFFF), 65536.0f);
    EXPECT_EQ(transfer::readoutCode(0, 0xFFFF, 0), 0.0f);
    EXPECT_EQ(transfer::readoutCode(0x8001, 0x7FFF, 0x8000), 16384.5f);
    // No codes to read: x2 is 0 and only the offset shows.
    EXPECT_EQ(transfer::readoutVolts(0.0f, 0x2000, 5.0f), -3.203125f);
}

// The front panel's form rounds x2 to a whole code before the same limit.
TEST(ForceTransfer, FrontPanelFormRoundsTheCalibratedCodeFirst)
{
    struct Case { double x1, m, c, offset, k, volts; };
    const Case cases[] = {
        // F/S and Z/S of the start codes
        {0xFFFF, 0xFFFF, 0x8000, 0x8000, kK5, 12.8121089935302734375},
        {0, 0xFFFF, 0x8000, 0x8000, kK5, -12.8125},
        {0xFFFF, 0xFFFF, 0x8000, 0x4000, kK5, 19.2183589935302734375},
        // F/S with gain one half: 32767.5 goes to 32768, 0 V
        {0xFFFF, 0x7FFF, 0x8000, 0x8000, kK5, 0.0},
        // c 0x9000 takes F/S past the span: it stops at 65536, 12.8125 exactly
        {0xFFFF, 0xFFFF, 0x9000, 0x8000, kK5, 12.8125},
        {0x89FE, 0xFFFF, 0x8000, 0x8000, kK5, 1.000194549560546875},
        {0x4E0C, 0x7FFF, 0x8000, 0x8000, kK5, -8.906345367431640625},
        // calibrated codes on a half: 16384.5 to 16384, 16385.5 to 16386
        {0x8001, 0x7FFF, 0x8000, 0x8000, kK5, -6.40625},
        {0x8003, 0x7FFF, 0x8000, 0x8000, kK5, -6.405467987060546875},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transfer::roundedCalibratedVolts(c.x1, c.m, c.c, c.offset, c.k), c.volts)
            << c.x1 << " " << c.m << " " << c.c;
}

// The measurement window's voltage boxes: 65535 as the code span, K = 12.8125, OFFSET = 32768
// gives -6.41 and 6.41 once shown in two decimals.
TEST(ForceTransfer, EntryLimitsUse65535)
{
    const transfer::Limits l = transfer::entryLimits(32768, kK25);
    EXPECT_NEAR(l.low, -6.406347753, 1e-9);
    EXPECT_NEAR(l.high, 6.406152247, 1e-9);
    const transfer::Limits zero = transfer::entryLimits(0, kK5);
    EXPECT_EQ(zero.low, 0.0);
    EXPECT_EQ(zero.high, kK5);
}

}  // namespace
