#pragma once
// Compensation register 1 (address 0x04): load capacitance and ESR ranges, safe mode or
// automatic compensation. The compensation window and the front panel edit the same image.
#include "words/spi_word.h"

#include <cstdint>

namespace comp1 {

constexpr int kAddress = 0x04;
constexpr int32_t kStartWord = 0x040000;   // safe mode, both ranges 0
constexpr int32_t kReadWord = spi::readWord(kAddress);

constexpr int kCapacitanceShift = 12;        // bits 15..12, list index 0..15
constexpr int kEsrShift = 8;                 // bits 11..8, list index 0..15
constexpr int32_t kAutomaticBit = 0x80;      // bit 7: automatic compensation

// Each keeps the address and clears the unused bits 6..0 with its field.
constexpr int32_t kCapacitanceMask = 0x40F80;   // bits 15..12
constexpr int32_t kEsrMask = 0x4F080;           // bits 11..8
constexpr int32_t kModeMask = 0x4FF00;          // bit 7

int32_t withCapacitance(int32_t word, int index);
int32_t withEsr(int32_t word, int index);
// index 1: automatic compensation (bit 7 set); index 0: safe mode.
int32_t withCompensationMode(int32_t word, int index);

}  // namespace comp1
