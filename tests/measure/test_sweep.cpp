// The sweep's computations on their own: codes, point counts, linearity, texts.
#include "measure/sweep.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace measure;

namespace {

TEST(SweepMath, RoundsHalvesToEven)
{
    struct Case { double in, out; };
    // Ties go to the even neighbour, so 0.5 and 2.5 go down while 1.5 and 3.5 go up. For -0.5 a
    // result of negative zero would pass as well, since it compares equal to 0.
    for (const Case& c : std::vector<Case>{{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                           {2.4, 2}, {2.6, 3}, {-2.6, -3}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(roundEven(c.in), c.out);
    }
}

TEST(SweepMath, WholeNumberOfATypedText)
{
    struct Case { QString text; std::optional<int32_t> n; };
    // A fraction is rounded with ties to even, so "2.5" gives 2 and "3.5" gives 4, and blanks
    // around the number are ignored. Text that is no number, and a number beyond 32 bits such as
    // "1e10" or "2147483648", give an empty optional instead of a clamped value. Both ends of the
    // range are still accepted; the lowest is written as a subtraction because 2147483648 does not
    // fit an int literal.
    for (const Case& c : std::vector<Case>{{"2.4", 2}, {"2.5", 2}, {"3.5", 4}, {"-1", -1}, {" 7 ", 7},
                                           {"6.45", 6}, {"1000", 1000}, {"abc", std::nullopt},
                                           {"", std::nullopt}, {"1e10", std::nullopt},
                                           {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
                                           {"2147483648", std::nullopt}, {"nan", std::nullopt}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(wholeNumberOf(c.text), c.n);
    }
}

TEST(SweepMath, VoltageBoxLimitsInTheirMessage)
{
    // K = 12.8125 (2.5 V) and OFFSET = 32768: the limits -6.41 and 6.41, right after "are".
    const LimitTexts texts = limitTexts(transfer::entryLimits(32768, 12.8125));
    // 12.8125 * 32768 / 65536 is 6.40625, which two decimals show as 6.41.
    EXPECT_EQ(texts.low, QStringLiteral("-6.41"));
    EXPECT_EQ(texts.high, QStringLiteral("6.41"));
    EXPECT_TRUE(outsideVoltageRange(texts).endsWith(QStringLiteral("settings are-6.41 and 6.41")));
    EXPECT_TRUE(outsideVoltageRange(texts).startsWith(kOutsideVoltageRange));
}

TEST(SweepMath, StepCodeAndPointCounts)
{
    struct Case { float millivolts; float vref; double step; };
    // The code is volts / span factor * 65536, rounded: 1000 mV at 2.5 V is 1 / 12.8125 * 65536 =
    // 5115.005, so 5115. A step below half a code, such as 0.1 mV at 5 V (about 0.26), becomes 0,
    // so a nonzero entry can still yield a zero step.
    for (const Case& c : std::vector<Case>{{1000.0f, 5.0f, 2558}, {1000.0f, 2.5f, 5115}, {0.0f, 5.0f, 0},
                                           {0.1f, 5.0f, 0}, {0.6f, 5.0f, 2}, {-1000.0f, 5.0f, -2558}}) {
        SCOPED_TRACE(c.millivolts);
        EXPECT_EQ(stepCodeOf(c.millivolts, transfer::spanFactor(c.vref)), c.step);
    }
    struct Points { double start, end, step, n, loop; };
    // The two counts round differently and must not be derived from each other. The last index is
    // the span over the step with ties to even; the loop count is how many points from the start
    // do not pass the end. From 0 to 14 by 4 the index is 3.5 rounded to 4, yet the loop takes 4
    // points (0, 4, 8, 12), whose last index is 3. An end below the start gives a negative index
    // and no loop points.
    for (const Points& c : std::vector<Points>{{0, 10, 4, 2, 3}, {0, 14, 4, 4, 4}, {0, 11, 4, 3, 3},
                                               {0, 9, 4, 2, 3}, {0, 12, 4, 3, 4}, {0, 1, 4, 0, 1},
                                               {100, 100, 4, 0, 1}, {10, 0, 4, -2, 0}}) {
        SCOPED_TRACE(c.end);
        EXPECT_EQ(lastIndexOf(c.start, c.end, c.step), c.n);
        EXPECT_EQ(loopPointsOf(c.start, c.end, c.step), c.loop);
    }
}

TEST(SweepMath, LinearityErrorInCodes)
{
    struct Case { double adc, code, firstCode, first, slope, error; };
    const double slope = 5.0 / 65536;
    // The error is (adc - first) / slope - (code - firstCode). In the fourth case that is 3.5 - 4
    // = -0.5. Dividing by the signed slope lets a falling line work too: -2 * slope over -slope is
    // 2.
    for (const Case& c : std::vector<Case>{{0.0, 0, 0, 0.0, slope, 0.0}, {10 * slope, 10, 0, 0.0, slope, 0.0},
                                           {11 * slope, 10, 0, 0.0, slope, 1.0},
                                           {1.0 + 3.5 * slope, 104, 100, 1.0, slope, -0.5},
                                           {-2 * slope, 0, 0, 0.0, -slope, 2.0}}) {
        SCOPED_TRACE(c.code);
        EXPECT_NEAR(linearityError(c.adc, c.code, c.firstCode, c.first, c.slope), c.error, 1e-9);
    }
}

TEST(SweepMath, AdcConversion)
{
    EXPECT_DOUBLE_EQ(adcVoltsOf(32768), 2.5);
    EXPECT_DOUBLE_EQ(adcVoltsOf(13107.125), 13107.125 * 5 / 65536);
    struct Case { double adc; double k; int32_t offset; double volts; };
    // The reading is scaled by 5 and the offset's share, k * offset / 65536, is taken off: 2.5 * 5
    // - 25.625 * 32768 / 65536 = -0.3125.
    for (const Case& c : std::vector<Case>{{2.5, 25.625, 32768, 12.5 - 12.8125}, {1.0, 12.8125, 0, 5.0},
                                           {0.0, 25.625, 65536 / 4, -25.625 / 4}}) {
        SCOPED_TRACE(c.adc);
        EXPECT_DOUBLE_EQ(measuredVolts(c.adc, c.k, c.offset), c.volts);
    }
    // The divisor is a single-precision product.
    const float gain = 20.0f, r = 20000.0f;
    EXPECT_DOUBLE_EQ(measuredCurrent(1.0, 12.8125, 0, gain, r), 5.0 / static_cast<double>(gain * r));
    const float odd = 3.3f;
    // 3.3f * 7.0f is not exact in single precision, so multiplying in double would give another
    // quotient and fail this exact comparison.
    EXPECT_EQ(measuredCurrent(1.0, 12.8125, 0, odd, 7.0f), 5.0 / static_cast<double>(odd * 7.0f));
}

TEST(SweepText, GeneralTextForm)
{
    struct Case { double v; int digits; QString text; };
    // The digits are significant ones, with trailing zeros dropped. The exponent form starts below
    // 0.0001 and once the decimal exponent reaches the digit count: 1234567 stays plain at 7
    // digits, while 12345678 becomes 1.234568E+07. The exponent has a sign and at least two
    // digits.
    const std::vector<Case> cases = {
        {0.0, 15, "0"},
        {1.0, 15, "1"},
        {-2.5, 15, "-2.5"},
        {2.5e-6, 15, "2.5E-06"},
        {-2.5e-6, 15, "-2.5E-06"},
        {0.0001, 15, "0.0001"},
        {0.00009999, 15, "9.999E-05"},
        {1.0 / 3.0, 15, "0.333333333333333"},
        {2.0 / 3.0, 15, "0.666666666666667"},
        {123456789012345.0, 15, "123456789012345"},
        {1e15, 15, "1E+15"},
        {1234567.0, 7, "1234567"},
        {12345678.0, 7, "1.234568E+07"},
        {static_cast<double>(0.1f), 7, "0.1"},
        {static_cast<double>(1.0f / 3.0f), 7, "0.3333333"},
        {32768.125, 15, "32768.125"},
        {5.0 * 13107.375 / 65536, 15, "1.00001335144043"},
        {1e-300, 15, "1E-300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(generalText(c.v, c.digits), c.text);
    }
    // Without a digit count a float must still print in its short form; at 15 digits 0.2f would
    // show as 0.200000002980232.
    EXPECT_EQ(generalText(0.2f), QStringLiteral("0.2"));
    EXPECT_EQ(generalText(-0.0001f + 0.0001f), QStringLiteral("0"));
}

TEST(SweepText, FixedAndHexTexts)
{
    EXPECT_EQ(fixedText(1.5, 9), QStringLiteral("1.500000000"));
    EXPECT_EQ(fixedText(-6.40625, 2), QStringLiteral("-6.41"));
    EXPECT_EQ(fixedText(6.40625, 2), QStringLiteral("6.41"));
    struct Case { int64_t v; QString text; };
    // Digits are upper case with no prefix or leading zeros, so 0x08FFFF loses its first 0. The
    // text for 7685 looks like a number with an exponent but is plain hexadecimal.
    for (const Case& c : std::vector<Case>{{7685, "1E05"}, {0, "0"}, {0x08FFFF, "8FFFF"}, {255, "FF"}})
        EXPECT_EQ(hexText(c.v), c.text);
}

TEST(SweepText, Rows)
{
    EXPECT_EQ(headerRow(0), QStringLiteral("temp\tSWEEPDAC\tDACCODE(TEMP)\tVoltage\tADC\tADC Measured Voltage\t"
                                           "Measured Voltage\tsample time"));
    // The argument changes only the seventh column, from voltage to current; the eight columns
    // keep the order of the fields in a data row.
    EXPECT_EQ(headerRow(1), QStringLiteral("temp\tSWEEPDAC\tDACCODE(TEMP)\tVoltage\tADC\tADC Measured Voltage\t"
                                           "Measured Current\tsample time"));
    // The word 0x080004 is written in decimal, as 524292, and a small current takes the exponent
    // form. The sample time is a float and has to come out as 0.1, without the digits that
    // widening to double would expose.
    EXPECT_EQ(dataRow(3, 0x080004, 4, 0.5, 13107.125, 0.25, 2.5e-6, 0.1f),
              QStringLiteral("3\t524292\t4\t0.5\t13107.125\t0.25\t2.5E-06\t0.1"));
    EXPECT_EQ(dataRow(0, 0x080000, 0, -12.8125, 0, 0, -12.8125, 0.0f),
              QStringLiteral("0\t524288\t0\t-12.8125\t0\t0\t-12.8125\t0"));
}

TEST(SweepText, CycleDelays)
{
    const std::vector<float> seconds = {0.0001f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    // Exact equality holds because both sides are single-precision values. Index 0 is a short wait
    // of 0.0001 s, not zero.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cycleSeconds(i), seconds[i]) << i;
    // An index outside the list, such as the -1 of a list with nothing picked, gives no delay at
    // all, which a caller can tell apart from a real value.
    EXPECT_EQ(cycleSeconds(-1), std::nullopt);
    EXPECT_EQ(cycleSeconds(6), std::nullopt);
}

}  // namespace
