// DPS register 2 words: every field edit over its values.
#include "words/dps2.h"
#include "field_table.h"

namespace {

using namespace wordtest;

// The rows cover bits 15 down to 7 without a gap, so bits 6 to 0 are the only ones an edit may
// change outside its own field.
TEST(Dps2Words, EachEditChangesOnlyItsFieldAndBits6To0KeepingGuardDisable)
{
    // A row holds the edit, the highest and lowest bit of its field, then the values to try:
    // input, expected field value, mask of low bits cleared. For system force/sense, -1 and 2 both
    // expect 0, so an index out of range must neither spill into a neighbouring bit nor keep the
    // old setting.
    checkFieldEdits(dps2::kAddress, {
        {"system force/sense", dps2::withSysForce, 15, 15, {{1, 1, 0x7F}, {0, 0, 0x7F}, {-1, 0, 0x7F}, {2, 0, 0x7F}}},
        {"slew rate", dps2::withSlewRate, 14, 12, listValues(7, 0x7F, {-1, 8})},
        {"GPO", checkBox(dps2::withGpo), 11, 11, checkValues(0x7F, 0x7F)},
        {"gang mode", dps2::withGangMode, 10, 9, listValues(3, 0x7F, {-1, 4})},
        {"10k", checkBox(dps2::with10k), 8, 8, checkValues(0x7F, 0x7F)},
        {"guard disable", checkBox(dps2::withGuardDisable), 7, 7, checkValues(0x7F, 0x7F)},
    });
}

TEST(Dps2Fields, EachEditSetsItsFieldKeepsTheOthersAndBit7AndClearsBits6To0)
{
    // In "slew 0.875", 0x03F7FF has bits 14 to 12 go from 7 to 1 while bit 15 stays set, so F
    // becomes 9; the low byte FF becomes 80 because bit 7 is kept, giving 0x039780.
    checkExamples({
        {"gang F1", [](int32_t w) { return dps2::withGangMode(w, 3); }, 0x030000, 0x030600},
        {"gang FV", [](int32_t w) { return dps2::withGangMode(w, 2); }, 0x03F980, 0x03FD80},
        {"gang master", [](int32_t w) { return dps2::withGangMode(w, 0); }, 0x0306FF, 0x030080},
        {"slew 0.3125", [](int32_t w) { return dps2::withSlewRate(w, 7); }, 0x030000, 0x037000},
        {"slew 0.875", [](int32_t w) { return dps2::withSlewRate(w, 1); }, 0x03F7FF, 0x039780},
        {"sysforce connect", [](int32_t w) { return dps2::withSysForce(w, 1); }, 0x030000, 0x038000},
        {"sysforce hi-z", [](int32_t w) { return dps2::withSysForce(w, 0); }, 0x03FFFF, 0x037F80},
        {"gpo on", [](int32_t w) { return dps2::withGpo(w, true); }, 0x030080, 0x030880},
        {"gpo off", [](int32_t w) { return dps2::withGpo(w, false); }, 0x03FFFF, 0x03F780},
        {"10k on", [](int32_t w) { return dps2::with10k(w, true); }, 0x030000, 0x030100},
        {"10k off", [](int32_t w) { return dps2::with10k(w, false); }, 0x03FFFF, 0x03FE80},
        {"guard on", [](int32_t w) { return dps2::withGuardDisable(w, true); }, 0x030000, 0x030080},
        {"guard on keeps fields", [](int32_t w) { return dps2::withGuardDisable(w, true); }, 0x03FF7F, 0x03FF80},
        {"guard off", [](int32_t w) { return dps2::withGuardDisable(w, false); }, 0x03FFFF, 0x03FF00},
    });
}

}  // namespace
