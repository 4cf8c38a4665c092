#pragma once
// DPS register 2 (address 0x03): system force/sense, slew rate, GPO, gang mode, 10k resistor and
// guard disable.
#include "words/spi_word.h"

#include <cstdint>

namespace dps2 {

constexpr int kAddress = 0x03;
constexpr int32_t kStartWord = 0x030000;   // every field 0
constexpr int32_t kReadWord = spi::readWord(kAddress);

// Field bits.
constexpr int32_t kSysForceBit = 0x8000;   // bit 15: 1 connects to FOHx MEASVHx
constexpr int kSlewRateShift = 12;         // bits 14..12, code 0..7
constexpr int32_t kGpoBit = 0x800;         // bit 11
constexpr int kGangModeShift = 9;          // bits 10..9, code 0..3
constexpr int32_t k10kBit = 0x100;         // bit 8
constexpr int32_t kGuardDisableBit = 0x80; // bit 7

// Shared by the register window and the front panel's twins, so the word never depends on which
// handler ran last. Every mask keeps the address and the guard-disable bit 7, which follows its
// own check box only; bits 6..0 are cleared.
constexpr int32_t kGangModeMask = 0x3F980;
constexpr int32_t kSlewRateMask = 0x38F80;
constexpr int32_t kSysForceMask = 0x37F80;
constexpr int32_t kGpoMask = 0x3F780;
constexpr int32_t k10kMask = 0x3FE80;
constexpr int32_t kGuardKeepMask = 0x3FF80;    // before the guard box is read
constexpr int32_t kGuardClearMask = 0x3FF00;   // guard box unchecked

int32_t withGangMode(int32_t word, int index);      // bits 10..9
int32_t withSlewRate(int32_t word, int index);      // bits 14..12
int32_t withSysForce(int32_t word, int index);      // bit 15 for index 1
int32_t withGpo(int32_t word, bool on);             // bit 11
int32_t with10k(int32_t word, bool on);             // bit 8
int32_t withGuardDisable(int32_t word, bool on);    // bit 7

}  // namespace dps2
