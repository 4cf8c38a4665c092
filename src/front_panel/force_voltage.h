#pragma once
// Force voltage in volts: the span the present calibration reaches, the ideal input code for a
// voltage, and the voltage the calibrated DAC gives for a code.
#include <QString>
#include <cstdint>
#include <optional>

namespace force {

extern const QString kVoltageOutOfSpan;   // "Number too large. Please reenter voltage between Z/S and F/S."
extern const QString kUnreadableCodes;    // a code box of the calibration holds no code

// The offset code and the FIN DAC's gain m and offset c, each 0..0xFFFF.
struct Calibration {
    uint32_t offset = 0x8000;
    uint32_t m = 0xFFFF;
    uint32_t c = 0x8000;
};
// Nothing when a text holds no hexadecimal code of 16 bits.
std::optional<Calibration> readCalibration(const QString& offset, const QString& m, const QString& c);

struct Span {
    double fullScale = 0;   // F/S: output for input code 65535
    double zeroScale = 0;   // Z/S: output for input code 0
};
Span span(const Calibration& cal, float vrefVolts);

// The ideal inverse of the transfer (m and c not applied), halves to even. The FIN field holds
// 16 bits, so a voltage at a limited F/S gives 65535. Nothing when no code follows (K of 0).
std::optional<int32_t> inputCode(double volts, uint32_t offset, float vrefVolts);

// The output voltage that the calibrated DAC gives for an input code.
double outputVolts(int32_t code, const Calibration& cal, float vrefVolts);

}  // namespace force
