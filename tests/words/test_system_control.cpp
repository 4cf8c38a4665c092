// System control register words: the start word's settings, every field edit over its values.
#include "words/system_control.h"
#include "field_table.h"

namespace {

using namespace wordtest;

// Below the address, the start word 0x012200 has just bits 13 and 9 set, so two settings are
// checked as set and the others as zero.
TEST(SystemControlWords, StartWordMeansTheStartSettings)
{
    // 130 degC, MEASOUT gain 0.2, ISENSE gain 20, FIN DAC input, CPOL and CPOH, powered up.
    EXPECT_EQ(sys::thermalShutdown(sys::kStartWord), 0);
    EXPECT_NE(sys::kStartWord & sys::kMeasoutGainFifth, 0);
    // A clear bit selects gain 20 here, whereas the MEASOUT bit above must be set for its smaller
    // gain.
    EXPECT_EQ(sys::kStartWord & sys::kImeasGainTen, 0);
    EXPECT_EQ(sys::kStartWord & sys::kFinToGround, 0);
    EXPECT_EQ(sys::kStartWord & sys::kWindowComparator, 0);
    EXPECT_NE(sys::kStartWord & sys::kPowerUp, 0);
}

TEST(SystemControlWords, EachEditChangesOnlyItsFieldAndTheUnusedBitsItNames)
{
    // MEASOUT gain is inverted: index 0 sets bit 13 and index 1 clears it. Out-of-range handling
    // differs by field: thermal shutdown falls back to 0, while both gains expect kUnchanged. The
    // third number masks the unused low bits that an edit also clears, and it depends on the value
    // chosen, not just on the field.
    checkFieldEdits(sys::kAddress, {
        {"thermal shutdown", sys::withThermalShutdown, 15, 14,
         {{0, 0, 0x1FF}, {1, 1}, {2, 2}, {3, 3}, {-1, 0}, {4, 0}}},
        {"MEASOUT gain", sys::withMeasoutGain, 13, 13,
         {{0, 1}, {1, 0, 0xFF}, {-1, kUnchanged}, {2, kUnchanged}}},
        {"ISENSE gain", sys::withImeasGain, 12, 12, {{0, 0, 0xFF}, {1, 1}, {-1, kUnchanged}, {2, kUnchanged}}},
        {"force input", checkBox(sys::withFinToGround), 11, 11, checkValues(0, 0x1FF)},
        {"window comparator", checkBox(sys::withWindowComparator), 10, 10, checkValues(0, 0x1FF)},
        {"power up", checkBox(sys::withPowerUp), 9, 9, checkValues(0, 0x1FF)},
    });
}

TEST(SystemControlWords, WorkedExamples)
{
    // Rows carry their own input word, so "then powered down" doesn't depend on the row before it
    // having run. Thermal index 3 fills bits 15 and 14, turning 0x012200 into 0x01E200. These
    // inputs all have bits 8 to 0 clear, so only the field table above exercises their clearing.
    checkExamples({
        {"TJ = 100degC", [](int32_t w) { return sys::withThermalShutdown(w, 3); }, 0x012200, 0x01E200},
        {"then powered down", [](int32_t w) { return sys::withPowerUp(w, false); }, 0x01E200, 0x01E000},
        {"powered up again", [](int32_t w) { return sys::withPowerUp(w, true); }, 0x012000, 0x012200},
        {"TJ = 130degC from 100", [](int32_t w) { return sys::withThermalShutdown(w, 0); }, 0x01E200, 0x012200},
        {"MEASOUT gain 1", [](int32_t w) { return sys::withMeasoutGain(w, 1); }, 0x012200, 0x010200},
        {"MEASOUT gain 0.2", [](int32_t w) { return sys::withMeasoutGain(w, 0); }, 0x010200, 0x012200},
        {"I MEAS GAIN = 10", [](int32_t w) { return sys::withImeasGain(w, 1); }, 0x012200, 0x013200},
        {"FIN to GND", [](int32_t w) { return sys::withFinToGround(w, true); }, 0x012200, 0x012A00},
        {"window comparator", [](int32_t w) { return sys::withWindowComparator(w, true); }, 0x012200, 0x012600},
    });
}

}  // namespace
