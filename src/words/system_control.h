#pragma once
// The system control register (address 0x01): thermal shutdown, MEASOUT gain, ISENSE gain, force
// input, comparator output mode and power-up.
#include "words/spi_word.h"

#include <cstdint>

namespace sys {

constexpr int kAddress = 0x01;
// 130 degC, MEASOUT gain 0.2, ISENSE gain 20, force input from the FIN DAC, comparator
// information on CPOL and CPOH, powered up.
constexpr int32_t kStartWord = 0x012200;
constexpr int32_t kReadWord = spi::readWord(kAddress);

// Field bits.
constexpr int kTempShift = 14;                    // bits 15..14: 130, 120, 110, 100 degC
constexpr int32_t kMeasoutGainFifth = 0x2000;     // bit 13 set: MEASOUT gain 0.2, clear: gain 1
constexpr int32_t kImeasGainTen = 0x1000;         // bit 12 set: ISENSE gain 10, clear: gain 20
constexpr int32_t kFinToGround = 0x800;           // bit 11
constexpr int32_t kWindowComparator = 0x400;      // bit 10
constexpr int32_t kPowerUp = 0x200;               // bit 9, active low power-down

// Masks as the handlers of both windows apply them. Each keeps the address (bit 16); those that
// clear a field clear the unused bits 8..0 or 7..0 along with it (they are 0 in every word the
// program builds), the temperature mask clears everything above the address as well.
constexpr int32_t kTempFieldMask = 0x13FFF;                                  // bits 15..14
constexpr int32_t kTempLowestMask = 0x3FE00;                                 // index 0: bits 8..0 too
constexpr int32_t kMeasoutGainOneMask = static_cast<int32_t>(0xFFFFDF00);   // bit 13 and 7..0
constexpr int32_t kImeasGainTwentyMask = static_cast<int32_t>(0xFFFFEF00);  // bit 12 and 7..0
constexpr int32_t kWindowComparatorOffMask = static_cast<int32_t>(0xFFFFFA00);  // bit 10 and 8..0
constexpr int32_t kFinToGroundOffMask = static_cast<int32_t>(0xFFFFF600);       // bit 11 and 8..0
constexpr int32_t kPowerDownMask = 0x1FC00;                                  // bits 9..0

// List index 0..3 of the thermal shutdown list into bits 15..14; index 0 also clears bits 8..0.
int32_t withThermalShutdown(int32_t word, int index);
// List index 0 ("MEASOUT GAIN =0.2") sets bit 13; index 1 (gain 1) clears it with bits 7..0.
int32_t withMeasoutGain(int32_t word, int index);
// List index 0 ("I MEAS GAIN = 20") clears bit 12 with bits 7..0; index 1 (gain 10) sets it.
int32_t withImeasGain(int32_t word, int index);
// On sets the bit; off clears it with bits 8..0.
int32_t withWindowComparator(int32_t word, bool on);
int32_t withFinToGround(int32_t word, bool on);
// On sets bit 9; off (powered down) clears bits 9..0.
int32_t withPowerUp(int32_t word, bool on);

// The thermal shutdown code 0..3 a word carries.
constexpr int thermalShutdown(int32_t word) { return (word >> kTempShift) & 3; }

}  // namespace sys
