// DPS register 1 words: the start word's settings, every field edit over its values, and the
// measurement and diagnostics windows' variants that keep the reserved or unused bits.
#include "words/dps1.h"
#include "field_table.h"

namespace {

using namespace wordtest;

// Bit 14 (reserved) and bits 3..0 (unused) are 0 in every DPS1 word the program builds.
constexpr int32_t kReserved = 0x4000;
// Kept apart from the reserved bit because some edits clear one of the two masks and keep the
// other.
constexpr int32_t kUnused = 0x000F;

// Single bits are tested in place, while range, compare and source come back shifted down to plain
// codes.
TEST(Dps1Words, StartWordMeansTheStartSettings)
{
    // Enabled, ±2.5mA, compare high impedance, MEASOUT enabled on VSENSE, clamps enabled.
    EXPECT_NE(dps1::kStartWord & dps1::kChannelEnableBit, 0);
    // Range 3 is bits 13..11 holding 011, which is 0x1800 in the word.
    EXPECT_EQ(dps1::range(dps1::kStartWord), 3);
    EXPECT_EQ(dps1::compare(dps1::kStartWord), 0);
    EXPECT_NE(dps1::kStartWord & dps1::kMeasoutEnableBit, 0);
    EXPECT_EQ(dps1::measoutSource(dps1::kStartWord), dps1::kSourceVsense);
    EXPECT_NE(dps1::kStartWord & dps1::kClampEnableBit, 0);
    // Both masks must be clear at the start, since the keeping variants would carry a set bit
    // along into later words.
    EXPECT_EQ(dps1::kStartWord & (kReserved | kUnused), 0);
}

// The plain edits clear bit 14 and bits 3..0 whatever their value; the keeping variants differ
// from them just in which of these bits survive.
TEST(Dps1Words, EachEditChangesOnlyItsFieldAndTheAlwaysZeroBits)
{
    const int32_t both = kReserved | kUnused;
    // Range stops at 6 although three bits could hold 7, so 7 must give 0 like any value off the
    // list. For the keeping variants the table names just the mask that is still cleared, so the
    // runner expects the other to come through unchanged.
    checkFieldEdits(dps1::kAddress, {
        {"channel enable", checkBox(dps1::withChannelEnable), 15, 15, checkValues(both, both)},
        {"range", dps1::withRange, 13, 11, listValues(6, both, {-1, 7})},
        {"compare", dps1::withCompare, 10, 9, listValues(3, both, {-1, 4})},
        {"MEASOUT enable", checkBox(dps1::withMeasoutEnable), 8, 8, checkValues(both, both)},
        {"MEASOUT source", dps1::withMeasoutSource, 7, 5, listValues(7, both, {-1, 8})},
        {"clamp enable", checkBox(dps1::withClampEnable), 4, 4, checkValues(both, both)},
        {"range keeping bits 3..0", dps1::withRangeKeepingUnused, 13, 11, listValues(6, kReserved, {-1, 7})},
        {"range keeping bit 14", dps1::withRangeKeepingReserved, 13, 11, listValues(6, kUnused, {-1, 7})},
        {"MEASOUT source keeping bit 14", dps1::withMeasoutSourceKeepingReserved, 7, 5,
         listValues(7, kUnused, {-1, 8})},
    });
}

// The word 0x029950 decodes to the settings checked above: channel on, range 3, compare 0, MEASOUT
// on, source 2, clamps on.
TEST(Dps1Words, WorkedExamples)
{
    // Range 4 replaces 0x1800 by 0x2000, so 0x9950 becomes 0xA150, and compare 3 then adds 0x0600.
    // The start words here have bit 14 and bits 3..0 clear, so the examples show the field moving;
    // keeping those bits when set is checked by the field table.
    checkExamples({
        {"Compare Voltage", [](int32_t w) { return dps1::withCompare(w, 3); }, 0x029950, 0x029F50},
        {"±25mA", [](int32_t w) { return dps1::withRange(w, 4); }, 0x029950, 0x02A150},
        {"Compare Voltage at ±25mA", [](int32_t w) { return dps1::withCompare(w, 3); }, 0x02A150, 0x02A750},
        {"MEASOUT = DIAG B", [](int32_t w) { return dps1::withMeasoutSource(w, 7); }, 0x029950, 0x0299F0},
        {"/SW-INH off", [](int32_t w) { return dps1::withChannelEnable(w, false); }, 0x029950, 0x021950},
        {"MEASOUT ENABLE off", [](int32_t w) { return dps1::withMeasoutEnable(w, false); }, 0x029950, 0x029850},
        {"CL EN off", [](int32_t w) { return dps1::withClampEnable(w, false); }, 0x029950, 0x029940},
        {"DIAG A path", [](int32_t w) { return dps1::withMeasoutSourceKeepingReserved(w, dps1::kSourceDiagA); },
         0x029950, 0x0299D0},
        {"DIAG B path", [](int32_t w) { return dps1::withMeasoutSourceKeepingReserved(w, dps1::kSourceDiagB); },
         0x029950, 0x0299F0},
        {"measure current", [](int32_t w) { return dps1::withMeasoutSourceKeepingReserved(w, dps1::kSourceIsense); },
         0x029950, 0x029930},
    });
}

}  // namespace
