/*
 * Converts between volts and 16-bit DAC codes, taking calibration codes from hex text.
 * readCalibration yields a Calibration only if all three texts are valid; span and outputVolts
 * then apply its gain, shift and offset, while inputCode uses the offset alone.
 */
#include "front_panel/force_voltage.h"

#include "link/text_routines.h"

#include <algorithm>
#include <cmath>

namespace force {

const QString kVoltageOutOfSpan = QStringLiteral("Number too large. Please reenter voltage between Z/S and F/S.");
const QString kOffsetRange = QStringLiteral("Number too large. Please reenter code between 0 and xFFFF.");
const QString kUnreadableCodes = QStringLiteral(
    "The Offset DAC code or the FIN DAC gain or offset code is not a valid number. Please reenter it.");

namespace {

double spanK(float vrefVolts) { return 5.125 * static_cast<double>(vrefVolts); }

double limitCode(double code) { return std::clamp(code, 0.0, 65536.0); }

std::optional<uint32_t> code16(const QString& text)
{
    const auto v = text::parseHex(text);
    // Values above 0xFFFF are refused, not truncated.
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
    const double k = spanK(vrefVolts);
    // This is outputVolts' formula at input code 65535; the line for zs is the same at code 0.
    const double fs = limitCode(std::rint((cal.m + 1.0) * 65535.0 / 65536.0 + (cal.c - 32768.0)));
    const double zs = limitCode(cal.c - 32768.0);
    const double off = cal.offset / 65536.0 * k;
    return {fs / 65536.0 * k - off, zs / 65536.0 * k - off};
}

std::optional<int32_t> inputCode(double volts, uint32_t offset, float vrefVolts)
{
    const double k = spanK(vrefVolts);
    // At 5 V and offset 32768, k is 25.625, so 0 V gives code 32768.
    const double code = std::rint(65536.0 * (volts + offset / 65536.0 * k) / k);
    // A zero reference makes k zero and the code infinite or NaN, which must not reach the cast.
    if (!std::isfinite(code))
        return std::nullopt;
    return static_cast<int32_t>(std::clamp(code, 0.0, 65535.0));
}

double outputVolts(int32_t code, const Calibration& cal, float vrefVolts)
{
    const double k = spanK(vrefVolts);
    const double x2 = limitCode(std::rint(code / 65536.0 * (cal.m + 1.0) + (cal.c - 32768.0)));
    return x2 / 65536.0 * k - cal.offset / 65536.0 * k;
}

}  // namespace force
