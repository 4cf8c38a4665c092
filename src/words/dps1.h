#pragma once
// DPS register 1 (address 0x02; the program's names call it PMU): channel enable, current range,
// compare mode, MEASOUT enable and source, clamp enable.
#include "words/spi_word.h"

#include <cstdint>

namespace dps1 {

constexpr int kAddress = 0x02;
// Force amplifier enabled, range 3 (±2.5mA), compare code 0, MEASOUT enabled on VSENSE, clamps on.
constexpr int32_t kStartWord = 0x029950;
constexpr int32_t kReadWord = spi::readWord(kAddress);

// Field bits.
constexpr int32_t kChannelEnableBit = 0x8000;   // bit 15, /SW-INH
constexpr int kRangeShift = 11;                 // bits 13..11, code 0..6
constexpr int kCompareShift = 9;                // bits 10..9, code 0..3
constexpr int32_t kCompareLow = 0x200;
constexpr int32_t kCompareHigh = 0x400;
constexpr int32_t kMeasoutEnableBit = 0x100;    // bit 8
constexpr int kMeasoutSourceShift = 5;          // bits 7..5, code 0..7
constexpr int32_t kClampEnableBit = 0x10;       // bit 4

// MEASOUT source codes.
constexpr int kSourceIsense = 1;
constexpr int kSourceVsense = 2;
constexpr int kSourceDiagA = 6;
constexpr int kSourceDiagB = 7;

// Masks of the register window and the front panel. Each keeps the address and clears the
// reserved bit 14 and the unused bits 3..0 along with its field; both are 0 in every word the
// program builds.
constexpr int32_t kChannelEnableMask = 0x23FF0;   // bit 15
constexpr int32_t kRangeMask = 0x287F0;           // bits 13..11
constexpr int32_t kCompareMask = 0x2B9F0;         // bits 10..9
constexpr int32_t kMeasoutEnableMask = 0x2BEF0;   // bit 8
constexpr int32_t kMeasoutSourceMask = 0x2BF10;   // bits 7..5
constexpr int32_t kClampEnableMask = 0x2BFE0;     // bit 4
constexpr int32_t kWriteMask = 0x2FFF0;           // what WRITE sends: bits 3..0 cleared

// The measurement and diagnostics windows build their DPS1 words with masks that keep one of
// those always-zero groups; the words they give are the same.
constexpr int32_t kRangeKeepingUnusedMask = 0x287FF;               // keeps bits 3..0
constexpr int32_t kRangeKeepingReservedMask = ~0x380F;             // keeps bit 14 and above 17
constexpr int32_t kMeasoutSourceKeepingReservedMask = 0x2FF10;     // keeps bit 14

int32_t withChannelEnable(int32_t word, bool on);
// Range, compare and source take the list index as their code; an index outside the list
// leaves the field 0.
int32_t withRange(int32_t word, int index);         // 0..6
int32_t withCompare(int32_t word, int index);       // 0..3
int32_t withMeasoutEnable(int32_t word, bool on);
int32_t withMeasoutSource(int32_t word, int code);  // 0..7
int32_t withClampEnable(int32_t word, bool on);

int32_t withRangeKeepingUnused(int32_t word, int index);
int32_t withRangeKeepingReserved(int32_t word, int index);
int32_t withMeasoutSourceKeepingReserved(int32_t word, int code);

// The codes a word carries.
constexpr int range(int32_t word) { return (word >> kRangeShift) & 7; }
constexpr int compare(int32_t word) { return (word >> kCompareShift) & 3; }
constexpr int measoutSource(int32_t word) { return (word >> kMeasoutSourceShift) & 7; }

}  // namespace dps1
