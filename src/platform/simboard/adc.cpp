#include "platform/simboard/adc.h"

#include <algorithm>
#include <cmath>

namespace simboard {

namespace {

uint16_t clipToCode(double code)
{
    return static_cast<uint16_t>(std::clamp(std::lround(code), 0L, 65535L));
}

}

void Qx2716::convert(double volts)
{
    const double ideal = volts / kFullScaleVolts * 65536.0;
    const double x = std::clamp(ideal / 65536.0, 0.0, 1.0);
    // A parabola through both ends: zero at 0 and full scale, bow_ codes at mid-scale.
    const double bow = bow_ * 4.0 * x * (1.0 - x);
    result_ = clipToCode(ideal + bow + nextNoise());
}

uint16_t Qx2716::result() const
{
    return result_;
}

uint16_t Qx2716::idealCode(double volts)
{
    return clipToCode(volts / kFullScaleVolts * 65536.0);
}

void Qx2716::setNoiseCodes(int peak)
{
    noise_ = std::max(peak, 0);
}

void Qx2716::setBowCodes(double midScale)
{
    bow_ = midScale;
}

int Qx2716::noiseCodes() const
{
    return noise_;
}

double Qx2716::bowCodes() const
{
    return bow_;
}

int Qx2716::nextNoise()
{
    // A linear congruential generator: the same run gives the same codes every time.
    seed_ = seed_ * 1664525u + 1013904223u;
    if (noise_ == 0)
        return 0;
    return static_cast<int>((seed_ >> 16) % static_cast<uint32_t>(2 * noise_ + 1)) - noise_;
}

}
