#pragma once
// The diagnostic register (address 0x07): the node on the DIAG A / DIAG B path, the thermal-array
// point brought to the GPO pin and the force-amplifier stage test. Each edit takes the index of
// the window's option and places that option's code.
#include "words/spi_word.h"

#include <cstdint>

namespace diagreg {

constexpr int kAddress = 0x07;
constexpr int32_t kStartWord = 0x070000;
constexpr int32_t kReadWord = spi::readWord(kAddress);

constexpr int kSelectShift = 12;      // bits 15..12
constexpr int kTsenseShift = 7;       // bits 11..7
constexpr int kTestForceShift = 5;    // bits 6..5

// Each keeps the address and the other fields.
constexpr int32_t kSelectMask = 0x70FE0;      // bits 15..12 and 4..0
constexpr int32_t kTsenseMask = 0x7F070;      // bits 11..7 and 3..0
constexpr int32_t kTestForceMask = 0x7FF80;   // bits 6..0

constexpr int kSelectDisabledOption = 11;   // "DISABLED" in both DIAG frames
constexpr int kStartTsenseOption = 9;       // PNP "1A-1", chosen by the window's load

// Option codes; an index outside a table gives 0.
int selectCode(int option);      // 0..10 give 5..15, "DISABLED" 0
int tsenseCode(int option);      // 1..24 give 8..31, "DISABLED" 0
int testForceCode(int option);   // 0 and 4 all stages; 1..3 and 6..7 one stage

int32_t withSelect(int32_t word, int option);
int32_t withTsense(int32_t word, int option);
int32_t withTestForce(int32_t word, int option);

}  // namespace diagreg
