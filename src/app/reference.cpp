#include "app/reference.h"

#include "link/text_routines.h"

#include <QLocale>
#include <cmath>

float referenceVolts(int index, const QString& otherText, float current)
{
    switch (index) {
    case 0: return 5.0f;
    case 1: return 2.5f;
    case 2: {
        // A number too large for single precision would leave no number to compute with.
        const auto v = text::parseDecimal(otherText);
        const float f = v ? static_cast<float>(*v) : current;
        return std::isfinite(f) ? f : current;
    }
    default: return current;
    }
}

float forceVolts(const ForceCodes& codes, float vrefVolts)
{
    const auto x1 = text::parseHex(codes.x1);
    const auto m = text::parseHex(codes.m);
    // OFFSET and c are read as 32-bit integers; an unreadable one counts as 0.
    const double c = static_cast<int32_t>(text::parseHex(codes.c).value_or(0));
    const double offset = static_cast<int32_t>(text::parseHex(codes.offset).value_or(0));
    float x2 = 0.0f;
    if (x1 && m)
        x2 = static_cast<float>(static_cast<double>(*x1) * (static_cast<double>(*m) + 1.0) / 65536.0 + (c - 32768.0));
    if (x2 > 65536.0f)
        x2 = 65536.0f;
    if (x2 < 0.0f)
        x2 = 0.0f;
    const double k = static_cast<double>(vrefVolts) * 5.125;
    return static_cast<float>(x2 / 65536.0 * k - offset / 65536.0 * k);
}

QString formatVolts(float volts)
{
    // "00.000": two integer digits at least, three decimals (halves away from zero), and a minus
    // sign in front of every negative value, also one whose digits round to zero ("-00.000"), so
    // the readout never hides which side of zero the output lies.
    const double value = static_cast<double>(volts);
    if (!std::isfinite(value))
        return QString::number(value);
    QString digits = QString::number(std::abs(value), 'f', 3);
    if (digits.indexOf(QLatin1Char('.')) < 2)
        digits.prepend(QLatin1Char('0'));
    return (value < 0 ? QStringLiteral("-") : QString()) + digits;
}
