// Alarm setup register words: the start word, every box over its states.
#include "words/alarm.h"
#include "field_table.h"

namespace {

using namespace wordtest;

TEST(AlarmWords, StartWordLatchesEveryAlarmAndDisablesNone)
{
    // The five LATCH bits (15, 13, 11, 9, 7) set, no DISABLE bit.
    for (int bit = 15; bit >= 6; --bit)
        EXPECT_EQ((alarmreg::kStartWord >> bit) & 1, bit % 2) << bit;
}

TEST(AlarmWords, EachBoxChangesOnlyItsBitAndBits5To0)
{
    std::vector<FieldEdit> edits;
    for (int box = 1; box <= 10; ++box) {
        const int bit = 16 - box;   // chk1 is bit 15 .. chk10 bit 6
        edits.push_back({"setup box", [box](int32_t w, int v) { return alarmreg::withSetupBox(w, box, v == 1); },
                         bit, bit, checkValues(0x3F, 0x3F)});
    }
    checkFieldEdits(alarmreg::kAddress, edits);
}

TEST(AlarmSetupBits, EachBoxSetsOrClearsItsOwnBitAndKeepsTheRest)
{
    struct Case { int box; bool checked; int32_t from, to; };
    const Case cases[] = {
        {2, true, 0x06AA80, 0x06EA80},  {1, false, 0x06AA80, 0x062A80}, {3, false, 0x06AA80, 0x068A80},
        {4, true, 0x06AA80, 0x06BA80},  {5, false, 0x06AA80, 0x06A280}, {6, true, 0x06AA80, 0x06AE80},
        {7, false, 0x06AA80, 0x06A880}, {8, true, 0x06AA80, 0x06AB80},  {9, false, 0x06AA80, 0x06AA00},
        {10, true, 0x06AA80, 0x06AAC0},
        // bits 23..20 and 5..0 never survive a box; the address and the other alarm bits do
        {1, true, 0xFFFFFF, 0x0FFFC0},  {10, false, 0xFFFFFF, 0x0FFF80}, {6, false, 0x06FFFF, 0x06FBC0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(alarmreg::withSetupBox(c.from, c.box, c.checked), c.to) << c.box << " " << c.checked;
}

TEST(AlarmWords, AllBoxesCheckedOrClear)
{
    int32_t all = alarmreg::kStartWord, none = alarmreg::kStartWord;
    for (int box = 1; box <= 10; ++box) {
        all = alarmreg::withSetupBox(all, box, true);
        none = alarmreg::withSetupBox(none, box, false);
    }
    EXPECT_EQ(all, 0x06FFC0);
    EXPECT_EQ(none, 0x060000);
}

}  // namespace
