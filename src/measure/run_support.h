#pragma once
// What the measurement window's runs share: the force factor and the measured values of an ADC
// code. The run preparation, the conversion request and the clock wait are the program's run
// context (app/run_context.h).
#include <cstdint>

namespace measure {

// K = 5.125 x reference voltage.
double forceFactor(float vrefVolts);

// ADC voltage of a code or of an average of codes.
double adcVoltsOf(double code);
// MEASOUT taken back to the output voltage.
double measuredVolts(double adcVolts, double k, int32_t offset);
// Output current in amperes; the divisor miGain x rsense is rounded to single precision first.
double measuredCurrent(double adcVolts, double k, int32_t offset, float miGain, float rsense);

}  // namespace measure
