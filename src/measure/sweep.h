#pragma once
// The sweep's computations, free of widgets: codes, point counts, extremes, linearity and the row
// texts; and what the time run takes from them: the measured values of an ADC code, the number
// forms, the voltage boxes' limits. The force transfer itself is words/force_transfer.h's.
#include "words/force_transfer.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace measure {

// ADC voltage of a code or of an average of codes.
double adcVoltsOf(double code);
// MEASOUT taken back to the output voltage.
double measuredVolts(double adcVolts, double k, int32_t offset);
// Output current in amperes; the divisor miGain x rsense is rounded to single precision first.
double measuredCurrent(double adcVolts, double k, int32_t offset, float miGain, float rsense);

// Rounds to the nearest whole number, halves to even.
double roundEven(double v);

// A typed text as a 32-bit whole number, rounded halves to even; nothing for no number or one
// outside the 32-bit range.
std::optional<int32_t> wholeNumberOf(const QString& text);

// Step code of a step of s millivolts.
double stepCodeOf(float millivolts, double k);
// Last point index: (end - start) / step rounded halves to even.
double lastIndexOf(double startCode, double endCode, double stepCode);
// Points the loop takes: floor((end - start) / step) + 1 (0 when the end lies below the start).
double loopPointsOf(double startCode, double endCode, double stepCode);
// Endpoint-fit linearity error of one point in codes; slope is first to last ADC volts per code.
double linearityError(double adcVolts, double code, double firstCode, double first, double slope);

// The smallest and largest value, compared in single precision, in index order (both 0 for no
// values).
struct Extremes { float min = 0.0f, max = 0.0f; };
Extremes extremes(const std::vector<double>& values);

// Y limits of a chart.
struct Limits { double top = 0.0, bottom = 0.0; };
// The sweep chart's: a tenth beyond the extremes; the top is max x 1.1 also when max is negative.
Limits sweepChartLimits(const Extremes& e);

// General decimal text form: up to `digits` significant digits (15 for doubles, 7 for singles),
// no trailing zeros, the locale's separator, exponent form below 0.0001 or when too large.
QString generalText(double v, int digits = 15);
inline QString generalText(float v) { return generalText(static_cast<double>(v), 7); }
// A number in a fixed number of decimals with the locale's separator ("0.000000000", "0.00").
QString fixedText(double v, int decimals);

// Upper-case hexadecimal with no leading zeros.
QString hexText(int64_t v);

// Rows of the result list.
QString headerRow(int measureMode);
QString dataRow(int i, int32_t word, double code, double volts, double adc, double adcVolts,
                double measured, float sampleTime);

// Delays of the two delay lists; nothing for no item chosen.
std::optional<float> cycleSeconds(int index);

// Entry messages of the force-voltage boxes (followed by the limits) and of the "Other" reference.
extern const QString kOutsideVoltageRange;
extern const QString kOutsideReferenceRange;

// The force-voltage boxes' limits as their message shows them ("0.00"), and that message.
struct LimitTexts { QString low, high; };
LimitTexts limitTexts(const transfer::Limits& limits);
QString outsideVoltageRange(const LimitTexts& limits);

}  // namespace measure
