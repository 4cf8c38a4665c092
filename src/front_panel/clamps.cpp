/*
 * Turns a clamp current typed in the unit of the selected range into the word for the high or low
 * clamp DAC, or into a refusal text. clampWord first compares the current with what the sense
 * resistor allows, then converts the amplified sense voltage to a code and holds it on its own
 * side of mid-scale. The two resistor functions judge an external resistor's text, and
 * usableRsense yields a number just when rsenseRefusal has no message.
 */
#include "front_panel/clamps.h"

#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "words/current_range.h"
#include "words/dac.h"
#include "words/force_transfer.h"

#include <algorithm>
#include <cmath>

namespace clamps {

const QString kHighTooLarge =
    QStringLiteral("Requested clamp level outside of Irange. Please reenter current suited to the Irange.");
const QString kHighNegative = QStringLiteral(
    "Requested clamp level outside of Irange. Please reenter reenter current suited to the Irange. CLL can only clamp "
    "positive current");
const QString kLowPositive = QStringLiteral(
    "Requested clamp level outside of Irange. Please reenter current suited to the Irange. Ensure to add minus sign "
    "for negative clamp");
const QString kLowTooLarge = QStringLiteral(
    "Requested clamp level outside of Irange. Please reenter reenter current suited to the Irange. Ensure to add "
    "minus sign for negative clamp, CLL can only clamp negative current");
const QString kRsenseOutOfRange = QStringLiteral("Number outside range. Please reenter Rsense between 0.4 and 256k.");

Outcome clampWord(Side side, float entry, int rangeIndex, float resistor, float vrefVolts, float imeasGain)
{
    const float amps = entry * irange::unitScale(rangeIndex);
    // Exactly 2.5 V selects 0.32 V across the resistor, any other reference 0.64 V; at 0.4 ohm the
    // latter gives a limit of 0.64 / 0.4 = 1.6 A.
    const float vlim = vrefVolts == 2.5f ? 0.32f : 0.64f;
    const float imax = vlim / resistor;
    if (side == Side::High) {
        if (amps > imax)
            return {std::nullopt, kHighTooLarge};
        if (amps < 0)
            return {std::nullopt, kHighNegative};
    } else {
        if (amps > 0)
            return {std::nullopt, kLowPositive};
        if (amps < -imax)
            return {std::nullopt, kLowTooLarge};
    }
    // The clamp DAC's mid-scale 32768 is no current; the sense voltage amplified counts in codes of K.
    const double k = transfer::spanFactor(vrefVolts);
    double code = std::rint(transfer::codesOf(static_cast<double>(amps) * resistor * imeasGain, k) + 32768.0);
    // A reference of 0 V ("Other") leaves no code to compute.
    if (!std::isfinite(code))
        return {std::nullopt, side == Side::High ? kHighTooLarge : kLowTooLarge};
    // The high side stays within 32768..65535 and the low side within 0..32768, so neither can
    // cross zero current and the cast gets a value that fits 16 bits.
    if (side == Side::High) {
        code = std::min(code, 65535.0);
        code = std::max(code, 32768.0);
        return {spi::word(dac::kClhX1, static_cast<int32_t>(code)), {}};
    }
    code = std::min(code, 32768.0);
    code = std::max(code, 0.0);
    return {spi::word(dac::kCllX1, static_cast<int32_t>(code)), {}};
}

std::optional<QString> rsenseRefusal(const QString& text)
{
    const auto v = text::parseSingle(text);
    if (!v)
        return entry::kNotValidNumber;
    // Both ends are accepted; a NaN fails both comparisons and is refused.
    if (*v >= 0.4f && *v <= 256000.0f)
        return std::nullopt;
    return kRsenseOutOfRange;
}

std::optional<float> usableRsense(const QString& text)
{
    if (rsenseRefusal(text))
        return std::nullopt;
    return text::parseSingle(text);
}

}  // namespace clamps
