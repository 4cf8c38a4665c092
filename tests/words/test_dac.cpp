// DAC and ramp register addresses and the words built from them.
#include "words/alarm.h"
#include "words/dac.h"
#include "field_table.h"

#include <set>

namespace {

using dac::ComparatorSide;
using dac::comparatorAddress;

// Rows 0 to 6 are packed three addresses to a row, row 7 lies apart in a later block, and both
// sides must follow that split.
TEST(ComparatorAddress, Table)
{
    // For rows 0 to 6 the address is the side's base plus 3 * row + k: CPL row 6, k 2 is 0x13 + 18
    // + 2 = 0x27. Row 7 starts again, at 0x45 for CPL.
    struct Case { ComparatorSide side; int row, k, address; };
    const Case cases[] = {
        {ComparatorSide::CPL, 0, 0, 0x13}, {ComparatorSide::CPL, 6, 2, 0x27}, {ComparatorSide::CPL, 7, 0, 0x45},
        {ComparatorSide::CPL, 7, 2, 0x47}, {ComparatorSide::CPH, 0, 0, 0x28}, {ComparatorSide::CPH, 6, 1, 0x3B},
        {ComparatorSide::CPH, 7, 1, 0x49}, {ComparatorSide::CPH, 3, 2, 0x33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comparatorAddress(c.side, c.row, c.k), c.address) << c.row << " " << c.k;
}

// Multisets keep duplicates, so two registers sharing one address fail the comparison; a plain set
// would hide the clash.
TEST(DacWords, WrittenRegistersCoverTheMapOnceEach)
{
    // Every writable DAC register, once: 0x08..0x0B, 0x0D..0x3D and 0x45..0x4A. 0x0C (OSD) is read only;
    // the ramp and the alarm status lie between.
    std::multiset<int> written{dac::kFinX1, dac::kFinM, dac::kFinC, dac::kOffset, dac::kCllX1, dac::kCllM,
                               dac::kCllC,  dac::kClhX1, dac::kClhM, dac::kClhC, dac::kDgs};
    // Two sides, eight rows and three values of k give 48 addresses, which with the 11 named
    // registers make 59.
    for (ComparatorSide side : {ComparatorSide::CPL, ComparatorSide::CPH})
        for (int row = 0; row <= 7; ++row)
            for (int k = 0; k <= 2; ++k)
                written.insert(comparatorAddress(side, row, k));
    // The expected side is built from address ranges alone, without comparatorAddress, so an error
    // in that function can't cancel itself out.
    std::multiset<int> map;
    // Both ends of the skipped block are left out too, from the ramp end register up to and
    // including the alarm status clear address.
    for (int a = 0x08; a <= 0x4A; ++a)
        if (a != dac::kOsd && (a < ramp::kEnd || a > alarmreg::kStatusClearAddress))
            map.insert(a);
    // A missing, extra or repeated address makes the two sides differ.
    EXPECT_EQ(written, map);
}

// The address sits in bits 23..16 above 16 data bits, and a read sets bit 23: address 0x08 is
// written as 0x08 and read as 0x88.
TEST(DacWords, WriteAndReadWords)
{
    struct Case { const char* what; int32_t word, expected; };
    // The voltage range registers are row 7 of the comparator table, so CPL reads as 0x45 + 0x80 =
    // 0xC5. Taking the data of a word drops the address byte, and a read word carries data 0.
    const Case cases[] = {
        {"FIN x1 0x8000", spi::word(dac::kFinX1, 0x8000), 0x088000},
        {"OFFSET 0x4000", spi::word(dac::kOffset, 0x4000), 0x0B4000},
        {"CLH x1 0xFFFF", spi::word(dac::kClhX1, 0xFFFF), 0x10FFFF},
        {"CLL x1 0", spi::word(dac::kCllX1, 0), 0x0D0000},
        {"read FIN x1", spi::readWord(dac::kFinX1), 0x880000},
        {"read OFFSET", spi::readWord(dac::kOffset), 0x8B0000},
        {"read OSD", spi::readWord(dac::kOsd), 0x8C0000},
        {"read DGS", spi::readWord(dac::kDgs), 0xBD0000},
        {"read CLL x1", spi::readWord(dac::kCllX1), 0x8D0000},
        {"read CPL row 0", spi::readWord(dac::kCplX1), 0x930000},
        {"read CPH row 0", spi::readWord(dac::kCphX1), 0xA80000},
        {"read CPL voltage range", spi::readWord(dac::kCplVoltageX1), 0xC50000},
        {"read CPH voltage range", spi::readWord(dac::kCphVoltageX1), 0xC80000},
        {"ramp start", ramp::kStartWord, 0x41FFFF},
        {"ramp interrupt", ramp::kInterruptWord, 0x420000},
        {"ramp status", ramp::kStatusReadWord, 0xC10000},
        {"read ramp end", spi::readWord(ramp::kEnd), 0xBE0000},
        {"read ramp step", spi::readWord(ramp::kStep), 0xBF0000},
        {"read RCLK divider", spi::readWord(ramp::kDivider), 0xC00000},
        {"ramp end 0xFFFF", spi::word(ramp::kEnd, 0xFFFF), 0x3EFFFF},
        {"ramp step 0x7F", spi::word(ramp::kStep, 0x7F), 0x3F007F},
        {"data of an answer", spi::data(0x3E1234), 0x1234},
        {"data of a read word", spi::data(spi::readWord(dac::kFinX1)), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.word, c.expected) << c.what;
}

}  // namespace
