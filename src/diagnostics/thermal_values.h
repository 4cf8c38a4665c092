#pragma once
// The diagnostics window's number work with no control in it: the remote temperature from its two
// sensor registers, the fixed formats of its boxes and the rows of the thermal log.
#include <QString>
#include <optional>

namespace diag {

// The remote channel: the integer register plus the fraction byte (0x40 a quarter degree, 0x80 a
// half, 0xC0 three quarters, 0x00 none). Any other fraction byte forms no temperature.
std::optional<double> RemoteTemperature(int high, int fraction);

// value with at least `integerDigits` digits before the decimal separator and exactly `decimals`
// after it, rounded half away from zero: (2, 2) is "00.00", (2, 4) is "00.0000".
QString FormatFixed(double value, int integerDigits, int decimals);
inline QString FormatTemp(double value) { return FormatFixed(value, 2, 2); }
inline QString FormatTime(double value) { return FormatFixed(value, 2, 4); }

// The general decimal text of a number: at most `significantDigits` significant digits, no
// trailing zeros, the locale's decimal separator, exponent form below 0.0001 or when the integer
// part needs more digits than the precision has (15 for doubles, 7 for singles).
QString GeneralText(double value, int significantDigits);

// One row of the thermal log: time TAB local temperature TAB remote temperature.
QString LogRow(float time, double local, double remote);
QString LogHeader();

// The interval of a delay list item, in seconds; nothing for no item.
std::optional<float> DelayOfItem(int index);

// The 0-based sample of a chart point number: x - 1 rounded half to even.
int PointIndex(double x);

}  // namespace diag
