#pragma once
// The board's 16-bit QX2716 ADC that digitises MEASOUT: 0 to 5 V over the full code span,
// with a little deterministic noise and a slight bow, as a real converter has.
#include <cstdint>

namespace simboard {

class Qx2716 {
public:
    static constexpr double kFullScaleVolts = 5.0;

    // One conversion of the input voltage; the result is kept until the next one.
    void convert(double volts);
    uint16_t result() const;

    // The code a perfect converter gives (volts / 5 x 65536, rounded, clipped to 0..65535).
    static uint16_t idealCode(double volts);

    // Peak noise in codes (uniform, from a fixed-seed generator) and the bow at mid-scale in codes.
    void setNoiseCodes(int peak);
    void setBowCodes(double midScale);
    int noiseCodes() const;
    double bowCodes() const;

private:
    int nextNoise();

    uint32_t seed_ = 0x2716u;
    uint16_t result_ = 0;
    int noise_ = 2;
    double bow_ = 3.0;
};

}
