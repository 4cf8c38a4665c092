/*
 * Converts between DAC codes and output volts with stateless functions that take the span K or the
 * reference it comes from. A calibrated readout runs calibratedCode, limitCode and then volts,
 * which subtracts the offset's share; idealCode goes the other way and adds that share before
 * scaling. The two readout paths round at different steps, so their results can differ slightly.
 */
#include "words/force_transfer.h"

#include <algorithm>
#include <cmath>

namespace transfer {

namespace {

constexpr double kCodeSpan = 65536.0;
constexpr double kMidScale = 32768.0;

}  // namespace

double spanFactor(float vrefVolts)
{
    return 5.125 * static_cast<double>(vrefVolts);
}

double codesOf(double volts, double k)
{
    return kCodeSpan * volts / k;
}

double offsetVolts(double offset, double k)
{
    return offset / kCodeSpan * k;
}

double volts(double code, double offset, double k)
{
    return code / kCodeSpan * k - offsetVolts(offset, k);
}

double idealCode(double volts, double offset, double k)
{
    // The default rounding mode is to nearest, ties to even.
    return std::nearbyint(codesOf(volts + offsetVolts(offset, k), k));
}

double calibratedCode(double x1, double m, double c)
{
    // With m = 65535 and c = 32768 a code passes unchanged: 32768 x 65536 / 65536 + 0 = 32768.
    return x1 * (m + 1.0) / kCodeSpan + (c - kMidScale);
}

double limitCode(double x2)
{
    return std::clamp(x2, 0.0, kCodeSpan);
}

float readoutCode(double x1, double m, double c)
{
    return static_cast<float>(limitCode(static_cast<float>(calibratedCode(x1, m, c))));
}

float readoutVolts(float x2, double offset, float vrefVolts)
{
    return static_cast<float>(volts(x2, offset, spanFactor(vrefVolts)));
}

double roundedCalibratedVolts(double x1, double m, double c, double offset, double k)
{
    return volts(limitCode(std::rint(calibratedCode(x1, m, c))), offset, k);
}

Limits entryLimits(double offset, double k)
{
    // Offset 0 gives 0 to K; offset 65535 gives -K to 0.
    return {k * (-offset / 65535.0), k * (1.0 - offset / 65535.0)};
}

}  // namespace transfer
