// Compensation registers 1 and 2: every field edit over its values.
#include "words/comp1.h"
#include "words/comp2.h"
#include "field_table.h"

namespace {

using namespace wordtest;

// Every value runs from the four start words, so a field must replace whatever code was there.
// Capacitance 4 from data 0xFFFF keeps 0x0F80, puts in 0x4000 and gives 0x4F80.
TEST(CompensationWords, Register1EditsChangeOnlyTheirFieldAndBits6To0)
{
    // The values just past the list, -1 and 16, must leave the field 0. Unbounded, 16 would spill:
    // 16 << 12 is bit 16, in the address, and 16 << 8 lands in the capacitance field. Mode is a
    // single bit that 1 alone sets.
    checkFieldEdits(comp1::kAddress, {
        {"load capacitance", comp1::withCapacitance, 15, 12, listValues(15, 0x7F, {-1, 16})},
        {"ESR", comp1::withEsr, 11, 8, listValues(15, 0x7F, {-1, 16})},
        {"mode", comp1::withCompensationMode, 7, 7, {{1, 1, 0x7F}, {0, 0, 0x7F}, {-1, 0, 0x7F}, {2, 0, 0x7F}}},
    });
}

TEST(CompensationWords, Register2EditsChangeOnlyTheirFieldAndBit0)
{
    // Manual is the exception on bit 0: switching it on keeps that bit, switching it off clears
    // it. The CF codes are the list index plus one, and index 6 gives code 0.
    std::vector<FieldEdit> edits{
        {"manual", checkBox(comp2::withManual), 15, 15, checkValues(0, 1)},
        {"Rz", comp2::withRz, 14, 12, listValues(7, 1, {-1, 8})},
        {"Rp", comp2::withRp, 11, 9, listValues(7, 1, {-1, 8})},
        {"gm", comp2::withGm, 8, 7, listValues(3, 1, {-1, 4})},
        {"CF", comp2::withCf, 6, 4,
         {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 0, 1}, {-1, 0, 1}}},
    };
    // The number runs against the bit order: k = 1 is bit 3 and k = 3 is bit 1. The lambda copies
    // k because the edits run after this loop has ended.
    for (int k = 1; k <= 3; ++k)
        edits.push_back({"Cc", [k](int32_t w, int state) { return comp2::withCc(w, k, state == 1); }, 4 - k, 4 - k,
                         checkValues(0, 1)});
    // Start data 0xFFFF and 0xA5A5 have bit 0 set, so they tell apart the edits that keep it from
    // those that clear it.
    checkFieldEdits(comp2::kAddress, edits);
}

// The expected words are written out by hand, so they also check the field positions without the
// table runner's mask arithmetic.
TEST(Comp1Fields, EachEditSetsItsFieldAndClearsBits6To0)
{
    // In the last example the inner edit runs first: index 4 gives 0x4000, then the mode adds
    // 0x80.
    checkExamples({
        {"CR 2", [](int32_t w) { return comp1::withCapacitance(w, 2); }, 0x040080, 0x042080},
        {"CR 15 keeps ESR and mode", [](int32_t w) { return comp1::withCapacitance(w, 15); }, 0x040FFF, 0x04FF80},
        {"CR 0", [](int32_t w) { return comp1::withCapacitance(w, 0); }, 0x04FFFF, 0x040F80},
        {"RC 15", [](int32_t w) { return comp1::withEsr(w, 15); }, 0x040000, 0x040F00},
        {"RC 3 keeps CR and mode", [](int32_t w) { return comp1::withEsr(w, 3); }, 0x04F0FF, 0x04F380},
        {"auto", [](int32_t w) { return comp1::withCompensationMode(w, 1); }, 0x040000, 0x040080},
        {"auto keeps fields", [](int32_t w) { return comp1::withCompensationMode(w, 1); }, 0x04AB7F, 0x04AB80},
        {"safe", [](int32_t w) { return comp1::withCompensationMode(w, 0); }, 0x0420FF, 0x042000},
        {"229nF to 380nF, then auto",
         [](int32_t w) { return comp1::withCompensationMode(comp1::withCapacitance(w, 4), 1); }, 0x040000, 0x044080},
    });
}

// Starting from 0x05FFFF shows that the old code is cleared first: Rz 2 over 7 must give 0xAFFE,
// where a plain OR would leave 7.
TEST(Comp2Fields, EachEditSetsItsFieldClearsBit0AndKeepsTheRest)
{
    // The gm field spans two hex digits, bits 8 and 7, so gm 3 reads 0x180 and gm 0 takes 0x181
    // off 0xFFFF, bit 0 included. A Cc number outside 1..3 returns the word whole, bit 0 too.
    checkExamples({
        {"manual on", [](int32_t w) { return comp2::withManual(w, true); }, 0x050000, 0x058000},
        {"manual on keeps bit 0", [](int32_t w) { return comp2::withManual(w, true); }, 0x050001, 0x058001},
        {"manual off clears 15 and 0", [](int32_t w) { return comp2::withManual(w, false); }, 0x05FFFF, 0x057FFE},
        {"Rz 7", [](int32_t w) { return comp2::withRz(w, 7); }, 0x050000, 0x057000},
        {"Rz 2 over 7", [](int32_t w) { return comp2::withRz(w, 2); }, 0x05FFFF, 0x05AFFE},
        {"Rp 7", [](int32_t w) { return comp2::withRp(w, 7); }, 0x050000, 0x050E00},
        {"Rp 1 over 7", [](int32_t w) { return comp2::withRp(w, 1); }, 0x05FFFF, 0x05F3FE},
        {"gm 3", [](int32_t w) { return comp2::withGm(w, 3); }, 0x050000, 0x050180},
        {"gm 1 keeps Cc1", [](int32_t w) { return comp2::withGm(w, 1); }, 0x050008, 0x050088},
        {"gm 0 over 3", [](int32_t w) { return comp2::withGm(w, 0); }, 0x05FFFF, 0x05FE7E},
        {"CF0", [](int32_t w) { return comp2::withCf(w, 0); }, 0x050000, 0x050010},
        {"CF5", [](int32_t w) { return comp2::withCf(w, 5); }, 0x050000, 0x050060},
        {"NONE", [](int32_t w) { return comp2::withCf(w, 6); }, 0x05FFFF, 0x05FF8E},
        {"Cc1 on", [](int32_t w) { return comp2::withCc(w, 1, true); }, 0x050000, 0x050008},
        {"Cc2 on", [](int32_t w) { return comp2::withCc(w, 2, true); }, 0x050000, 0x050004},
        {"Cc3 on", [](int32_t w) { return comp2::withCc(w, 3, true); }, 0x050000, 0x050002},
        {"Cc1 off", [](int32_t w) { return comp2::withCc(w, 1, false); }, 0x05FFFF, 0x05FFF6},
        {"Cc3 off", [](int32_t w) { return comp2::withCc(w, 3, false); }, 0x05FFFF, 0x05FFFC},
        {"the whole manual network", [](int32_t w) {
             // Calls run from the inside out: 0x8000, 0x7000, 0x0E00 and 0x0180 add up to 0xFF80.
             w = comp2::withGm(comp2::withRp(comp2::withRz(comp2::withManual(w, true), 7), 7), 3);
             // CF index 5 adds code 6, 0x60, and the three Cc bits add 0x0E, which gives 0xFFEE.
             return comp2::withCc(comp2::withCc(comp2::withCc(comp2::withCf(w, 5), 1, true), 2, true), 3, true);
         }, 0x050000, 0x05FFEE},
        {"NONE instead of CF5", [](int32_t w) { return comp2::withCf(w, 6); }, 0x05FFEE, 0x05FF8E},
        {"Cc outside 1..3 changes nothing", [](int32_t w) { return comp2::withCc(w, 4, false); }, 0x05FFFF, 0x05FFFF},
    });
}

}  // namespace
