#pragma once
// The alarm setup register (address 0x06), a LATCH and a DISABLE bit per alarm, and the alarm
// status register it sets up (address 0x43, read only; 0x44 reads it and clears it).
#include "words/spi_word.h"

#include <array>
#include <cstdint>

namespace alarmreg {

constexpr int kAddress = 0x06;
constexpr int32_t kStartWord = 0x06AA80;   // the five LATCH bits set, no DISABLE bit
constexpr int32_t kAddressBits = spi::addressBits(kAddress);

// Box n (1..10) sets one LATCH or DISABLE bit, 15 down to 6; its mask clears that bit together
// with bits 5..0 and 23..20 and keeps the address and the other nine alarm bits.
struct SetupBit { int bit; int32_t mask; };
constexpr std::array<SetupBit, 10> kSetupBits{{{15, 0xF7FC0}, {14, 0xFBFC0}, {13, 0xFDFC0}, {12, 0xFEFC0},
                                               {11, 0xFF7C0}, {10, 0xFFBC0}, {9, 0xFFDC0}, {8, 0xFFEC0},
                                               {7, 0xFFF40}, {6, 0xFFF80}}};
int32_t withSetupBox(int32_t word, int box, bool checked);

constexpr int kStatusAddress = 0x43;
constexpr int kStatusClearAddress = 0x44;
constexpr int32_t kStatusReadWord = spi::readWord(kStatusAddress);
constexpr int32_t kStatusReadClearWord = spi::readWord(kStatusClearAddress);

}  // namespace alarmreg
