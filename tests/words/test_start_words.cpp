// The start word and the read word of every register image, and the address each carries.
#include "words/alarm.h"
#include "words/comp1.h"
#include "words/comp2.h"
#include "words/diag.h"
#include "words/dps1.h"
#include "words/dps2.h"
#include "words/system_control.h"
#include "field_table.h"

namespace {

TEST(RegisterWords, StartAndReadWordsCarryTheirAddress)
{
    struct Case { const char* what; int address; int32_t start, read, expectedStart, expectedRead; };
    const Case cases[] = {
        {"system control", sys::kAddress, sys::kStartWord, sys::kReadWord, 0x012200, 0x810000},
        {"DPS1", dps1::kAddress, dps1::kStartWord, dps1::kReadWord, 0x029950, 0x820000},
        {"DPS2", dps2::kAddress, dps2::kStartWord, dps2::kReadWord, 0x030000, 0x830000},
        {"compensation 1", comp1::kAddress, comp1::kStartWord, comp1::kReadWord, 0x040000, 0x840000},
        {"compensation 2", comp2::kAddress, comp2::kStartWord, comp2::kReadWord, 0x050000, 0x850000},
        {"diagnostic", diagreg::kAddress, diagreg::kStartWord, diagreg::kReadWord, 0x070000, 0x870000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.start, c.expectedStart) << c.what;
        EXPECT_EQ(c.read, c.expectedRead) << c.what;
        EXPECT_EQ(c.start >> 16, c.address) << c.what;
        EXPECT_EQ(c.read, 0x800000 | c.address << 16) << c.what;
    }
    // The alarm setup register is only written; its status is read at two addresses of its own.
    EXPECT_EQ(alarmreg::kStartWord, 0x06AA80);
    EXPECT_EQ(alarmreg::kStartWord >> 16, alarmreg::kAddress);
    EXPECT_EQ(alarmreg::kAddressBits, 0x060000);
    EXPECT_EQ(alarmreg::kStatusReadWord, 0xC30000);
    EXPECT_EQ(alarmreg::kStatusReadClearWord, 0xC40000);
}

}  // namespace
