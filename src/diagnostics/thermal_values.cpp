/*
 * Turns sensor readings and times into values and text for a thermal display and its log.
 * FormatFixed and GeneralText assemble finite numbers digit by digit and take just the separator
 * from the default locale, while non-finite values go to QString::number. LogRow joins three
 * GeneralText results with tabs in the column order of LogHeader. No state is kept between calls.
 */
#include "diagnostics/thermal_values.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace diag {

namespace {

QString decimalSeparator()
{
    return QLocale().decimalPoint();
}

}  // namespace

// The fraction is added upward for negative readings too: high -5 with 0x40 gives -4.75.
std::optional<double> RemoteTemperature(int high, int fraction)
{
    switch (fraction) {
    case 0x00: return high + 0.0;
    case 0x40: return high + 0.25;
    case 0x80: return high + 0.5;
    case 0xC0: return high + 0.75;
    default: return std::nullopt;
    }
}

QString FormatFixed(double value, int integerDigits, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const double scale = std::pow(10.0, decimals);
    // Rounding the scaled number before splitting it lets a carry reach the integer part: 9.999
    // with two decimals becomes 1000, then 10 and 00.
    const double scaled = std::round(std::fabs(value) * scale);
    if (scaled >= 9.0e15)   // beyond exact whole numbers: plain text
        return QString::number(value, 'f', decimals);
    const auto whole = static_cast<long long>(scaled);
    const auto unit = static_cast<long long>(scale);
    QString text = QString::number(whole / unit).rightJustified(integerDigits, QLatin1Char('0'));
    if (decimals > 0)
        text += decimalSeparator() + QString::number(whole % unit).rightJustified(decimals, QLatin1Char('0'));
    // A value that rounds to zero shows no sign.
    if (value < 0 && whole != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString GeneralText(double value, int significantDigits)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    char buffer[64];
    // Rounding happens here, before the exponent is read, so 9.99999996 at seven digits arrives as
    // 1.000000e+01 and prints as 10.
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, std::fabs(value));
    // buffer: d.ddddde[+-]XX
    const QString s = QString::fromLatin1(buffer);
    const int e = s.indexOf(QLatin1Char('e'));
    QString digits = s.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = s.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text;
    if (exponent < -4 || exponent >= significantDigits) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += decimalSeparator() + digits.mid(1);
        text += QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+"))
            + QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    } else if (exponent < 0) {
        // For 0.00012 the digits are 12 and the exponent is -4, so three zeros go between
        // separator and digits.
        text = QStringLiteral("0") + decimalSeparator() + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // For 1200 the digits are 12 and the exponent is 3, so the two chopped zeros are put back.
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        text = digits.left(exponent + 1) + decimalSeparator() + digits.mid(exponent + 1);
    }
    if (value < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString LogRow(float time, double local, double remote)
{
    // Seven digits hide the tail a float shows once widened: 0.1f prints as 0.1, not
    // 0.100000001490116.
    return GeneralText(time, 7) + QLatin1Char('\t') + GeneralText(local, 15) + QLatin1Char('\t')
        + GeneralText(remote, 15);
}

QString LogHeader()
{
    return QStringLiteral("time\tlocal temp sensor\tQX7310 Thermal Array");
}

std::optional<float> DelayOfItem(int index)
{
    static constexpr float kDelays[] = {0.1f, 0.0001f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 2.0f};
    if (index < 0 || index >= static_cast<int>(std::size(kDelays)))
        return std::nullopt;
    return kDelays[index];
}

int PointIndex(double x)
{
    // The default rounding mode rounds halves to even.
    const double i = std::nearbyint(x - 1.0);
    // The negated test also catches NaN, which fails both comparisons, and keeps the cast within
    // int. An x of 0 gives -1 as well.
    if (!(i >= -1.0e9 && i <= 1.0e9))
        return -1;
    return static_cast<int>(i);
}

}  // namespace diag
