#include "app/reference.h"

#include "link/text_routines.h"
#include "words/force_transfer.h"

#include <QLocale>
#include <cmath>

float referenceVolts(int index, const QString& otherText, float current)
{
    switch (index) {
    case 0: return 5.0f;
    case 1: return 2.5f;
    // A number too large for single precision would leave no number to compute with.
    case 2: return text::parseSingle(otherText).value_or(current);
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
    const float x2 = x1 && m ? transfer::readoutCode(*x1, *m, c) : 0.0f;
    return transfer::readoutVolts(x2, offset, vrefVolts);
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
