#pragma once
// What the measurement window's runs share: the sense resistors, the ADC conversion and the
// ideal force transfer. The board requests and the clock wait are members of frmMeasure
// (PrepareRun, ConvertAdc, WaitSeconds) since they go through the program's link and clock.
#include <cstdint>

namespace measure {

// Sense resistor in ohm by current range 0..6; the external ranges use fixed 10 and 5 ohm.
// A range outside 0..6 gives 0.
float senseResistor(int rangeIndex);

// K = 5.125 x reference voltage.
double forceFactor(float vrefVolts);

// ADC voltage of a code or of an average of codes.
double adcVoltsOf(double code);
// MEASOUT taken back to the output voltage.
double measuredVolts(double adcVolts, double k, int32_t offset);
// Output current in amperes; the divisor miGain x rsense is rounded to single precision first.
double measuredCurrent(double adcVolts, double k, int32_t offset, float miGain, float rsense);

// What the run preparation gives a run.
struct RunSetup {
    float Rsense = 0.0f;   // ohm
    int32_t OFFSET = 0;    // offset DAC code read back from the device
};

}  // namespace measure
