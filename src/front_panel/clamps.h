#pragma once
// Clamp levels in amperes: a current in the unit of the range becomes a clamp DAC input code.
#include <QString>
#include <cstdint>
#include <optional>

namespace clamps {

enum class Side { High, Low };

extern const QString kHighTooLarge;
extern const QString kHighNegative;
extern const QString kLowPositive;
extern const QString kLowTooLarge;
extern const QString kRsenseOutOfRange;

struct Outcome {
    std::optional<int32_t> word;   // the DAC word to send
    QString refusal;               // the message when refused
};

// The word goes to the CLH or the CLL DAC's x1 register.
// entry: the number typed, in the unit of the range (irange::unitScale); resistor: the range's
// sense resistor (ohm).
Outcome clampWord(Side side, float entry, int rangeIndex, float resistor, float vrefVolts, float imeasGain);

// Check of an external sense resistor text: nothing when accepted, else the message.
std::optional<QString> rsenseRefusal(const QString& text);
// The resistor a clamp entry may use: a number within the accepted range, else nothing.
std::optional<float> usableRsense(const QString& text);

}  // namespace clamps
