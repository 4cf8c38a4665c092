#pragma once
// One 24-bit SPI word: bit 23 set for a read, the register address in bits 22..16 and the data in
// bits 15..0. A register image is such a word, address included, so every edit keeps the address.
#include <cstdint>

namespace spi {

constexpr int32_t kReadBit = 0x800000;

// The address as it stands in a word.
constexpr int32_t addressBits(int address) { return address << 16; }

// The word that reads the register at `address` (data 0).
constexpr int32_t readWord(int address) { return kReadBit | addressBits(address); }

// A write of `data` (0..0xFFFF) to the register at `address`.
constexpr int32_t word(int address, int32_t data) { return addressBits(address) | data; }

// The data bits 15..0 of a word or an answer.
constexpr int32_t data(int32_t word) { return word & 0xFFFF; }

}  // namespace spi
