#pragma once
// Register addresses of the DACs and the ramp. Every calibrated DAC is a triple: input register
// x1, gain m at x1 + 1 and offset c at x1 + 2.
#include "words/spi_word.h"

#include <cstdint>

namespace dac {

constexpr int kFinX1 = 0x08, kFinM = 0x09, kFinC = 0x0A;
constexpr int kOffset = 0x0B;   // one register
constexpr int kOsd = 0x0C;      // read only
constexpr int kCllX1 = 0x0D, kCllM = 0x0E, kCllC = 0x0F;
constexpr int kClhX1 = 0x10, kClhM = 0x11, kClhC = 0x12;
constexpr int kDgs = 0x3D;      // one register

// Comparator DACs: rows 0..6 are the current ranges, three registers apart; row 7 the voltage
// range, apart from them.
enum class ComparatorSide { CPL, CPH };
constexpr int kCplX1 = 0x13, kCphX1 = 0x28;
constexpr int kCplVoltageX1 = 0x45, kCphVoltageX1 = 0x48;
constexpr int kVoltageRow = 7;
constexpr int kRowStride = 3;
// k: 0 x1, 1 m, 2 c.
constexpr int comparatorAddress(ComparatorSide side, int row, int k)
{
    const bool low = side == ComparatorSide::CPL;
    if (row == kVoltageRow)
        return (low ? kCplVoltageX1 : kCphVoltageX1) + k;
    return (low ? kCplX1 : kCphX1) + kRowStride * row + k;
}

}  // namespace dac

namespace ramp {

constexpr int kEnd = 0x3E;        // ramp end code, 0..0xFFFF
constexpr int kStep = 0x3F;       // step size, 0..0x7F
constexpr int kDivider = 0x40;    // RCLK divider
constexpr int kStart = 0x41;      // enable and start; the ramp status when read
constexpr int kInterrupt = 0x42;
constexpr int32_t kStartWord = spi::word(kStart, 0xFFFF);
constexpr int32_t kInterruptWord = spi::word(kInterrupt, 0);
constexpr int32_t kStatusReadWord = spi::readWord(kStart);

}  // namespace ramp
