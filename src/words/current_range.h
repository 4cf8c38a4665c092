#pragma once
// The current ranges by their code 0..6 in DPS register 1 (bits 13..11): five internal ranges
// with the device's own sense resistors, then the external ranges 2 and 1.
#include <optional>

namespace irange {

constexpr int kCount = 7;
constexpr int kExt2 = 5, kExt1 = 6;

// Sense resistor of an internal range in ohms; nothing for the external ranges, whose resistor
// the front panel takes from its boxes.
std::optional<double> internalResistor(int range);
// The resistor the measurement runs divide by: the external ranges count as fixed 10 and 5 ohm;
// 0 for a range outside 0..6.
float runResistor(int range);

// The unit a range's currents are entered in ("uA", "mA", "A") and what one of it is in amperes.
const char* unitCaption(int range);
float unitScale(int range);

}  // namespace irange
