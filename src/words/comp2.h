#pragma once
// Compensation register 2 (address 0x05): manual compensation and its network, Rz, Rp, gm, one
// of CF0..CF5 and the switchable Cc1..Cc3.
#include "words/spi_word.h"

#include <cstdint>

namespace comp2 {

constexpr int kAddress = 0x05;
constexpr int32_t kStartWord = 0x050000;   // every field 0
constexpr int32_t kReadWord = spi::readWord(kAddress);

constexpr int32_t kManualBit = 0x8000;   // bit 15
constexpr int kRzShift = 12;             // bits 14..12, list index 0..7
constexpr int kRpShift = 9;              // bits 11..9, list index 0..7
constexpr int kGmShift = 7;              // bits 8..7, list index 0..3
constexpr int kCfShift = 4;              // bits 6..4: 0 none, k + 1 for CFk

// Each clears its field and the unused bit 0 and keeps the address and every other field.
constexpr int32_t kManualMask = 0x057FFE;   // unchecked: bits 15 and 0
constexpr int32_t kRzMask = 0x058FFE;       // bits 14..12
constexpr int32_t kRpMask = 0x05F1FE;       // bits 11..9
constexpr int32_t kGmMask = 0x05FE7E;       // bits 8..7
constexpr int32_t kCfMask = 0x05FF8E;       // bits 6..4

int32_t withManual(int32_t word, bool on);
int32_t withRz(int32_t word, int index);
int32_t withRp(int32_t word, int index);
int32_t withGm(int32_t word, int index);
// Option index 0..5 chooses CF0..CF5 (field k + 1); 6 is "NONE" (field 0).
int32_t withCf(int32_t word, int option);
// Capacitor Cc1..Cc3 (k = 1..3) is bit 4 - k; off also clears bit 0.
int32_t withCc(int32_t word, int k, bool on);

}  // namespace comp2
