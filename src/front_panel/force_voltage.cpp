/*
 * Converts between force voltages and 16-bit DAC codes for one set of calibration codes and a
 * reference voltage. readCalibration turns three box texts into that set, span evaluates the
 * calibrated transfer at both end codes, inputCode goes from volts to code and outputVolts back.
 * The first direction ignores m and c while the second applies them, so a round trip need not
 * return the requested voltage.
 */
#include "front_panel/force_voltage.h"

#include "link/text_routines.h"
#include "words/force_transfer.h"

#include <algorithm>
#include <cmath>

namespace force {

const QString kVoltageOutOfSpan = QStringLiteral("Number too large. Please reenter voltage between Z/S and F/S.");
const QString kUnreadableCodes = QStringLiteral(
    "The Offset DAC code or the FIN DAC gain or offset code is not a valid number. Please reenter it.");

namespace {

std::optional<uint32_t> code16(const QString& text)
{
    const auto v = text::parseHex(text);
    if (!v || *v > 0xFFFF)
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<Calibration> readCalibration(const QString& offset, const QString& m, const QString& c)
{
    const auto o = code16(offset), mm = code16(m), cc = code16(c);
    if (!o || !mm || !cc)
        return std::nullopt;
    return Calibration{*o, *mm, *cc};
}

Span span(const Calibration& cal, float vrefVolts)
{
    const double k = transfer::spanFactor(vrefVolts);
    // The order follows the fields of Span: code 65535 fills fullScale and code 0 zeroScale.
    return {transfer::roundedCalibratedVolts(65535, cal.m, cal.c, cal.offset, k),
            transfer::roundedCalibratedVolts(0, cal.m, cal.c, cal.offset, k)};
}

std::optional<int32_t> inputCode(double volts, uint32_t offset, float vrefVolts)
{
    const double code = transfer::idealCode(volts, offset, transfer::spanFactor(vrefVolts));
    // A non-finite code must be turned away before the clamp and the cast; a finite 65540 becomes
    // 65535 and -3 becomes 0.
    if (!std::isfinite(code))
        return std::nullopt;
    return static_cast<int32_t>(std::clamp(code, 0.0, 65535.0));
}

double outputVolts(int32_t code, const Calibration& cal, float vrefVolts)
{
    return transfer::roundedCalibratedVolts(code, cal.m, cal.c, cal.offset, transfer::spanFactor(vrefVolts));
}

}  // namespace force
