#pragma once
// The force amplifier's transfer: the FIN DAC codes and the offset DAC code to the output voltage
// and back. The span K = 5.125 x the reference voltage; one code is K / 65536. The windows round
// on their way in their own places: each form below is one window's, and every one of them rests
// on the same few steps.
namespace transfer {

// K in volts, in double precision from the single-precision reference.
double spanFactor(float vrefVolts);

// How many codes a voltage spans: 65536 x V / K, unrounded.
double codesOf(double volts, double k);
// The voltage the offset code shifts the output by: OFFSET / 65536 x K.
double offsetVolts(double offset, double k);
// Output voltage of a code: code / 65536 x K - OFFSET / 65536 x K.
double volts(double code, double offset, double k);
// The ideal inverse, the gain and offset registers not applied: the code of a voltage,
// 65536 x (V + OFFSET / 65536 x K) / K rounded halves to even; unbounded, so it may lie far
// outside 16 bits (and is no number for a K of 0).
double idealCode(double volts, double offset, double k);

// The FIN DAC's calibrated code x2 = x1 x (m + 1) / 65536 + (c - 32768), unrounded.
double calibratedCode(double x1, double m, double c);
// x2 limited to 0..65536: the top of the span is 65536, one past the 16-bit field.
double limitCode(double x2);

// The register window's readout: x2 stored in single precision before its limit, the voltage
// stored in single precision. An x2 already at hand (0 when the codes cannot be read) goes
// through readoutVolts alone.
float readoutCode(double x1, double m, double c);
float readoutVolts(float x2, double offset, float vrefVolts);

// The front panel's: x2 rounded to a whole code, halves to even, before its limit. Its F/S and
// Z/S are this at the input codes 65535 and 0.
double roundedCalibratedVolts(double x1, double m, double c, double offset, double k);

// The measurement window's voltage boxes check whole volts against the span with 65535 for the
// code span: K x (-OFFSET / 65535) to K x (1 - OFFSET / 65535).
struct Limits { double low = 0.0, high = 0.0; };
Limits entryLimits(double offset, double k);

}  // namespace transfer
