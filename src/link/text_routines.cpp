/*
 * Converts between text and numbers and joins list rows into one text. The parsers return nothing
 * for unusable text, so a caller can tell a typed 0 from a bad entry. NumberToHex pads to a
 * minimum width and never cuts digits.
 */
#include "link/text_routines.h"

#include "platform/forms/controls.h"

#include <QLocale>
#include <cmath>

namespace text {

QString NormaliseHex(QString& text)
{
    // Changes the caller's string too. Only a length of exactly 8 is cut, so 0000abcd becomes
    // ABCD; empty text and 4 to 7 characters keep their length.
    if (text.size() == 8)
        text = text.right(4);
    text = text.toUpper();
    if (text.size() >= 1 && text.size() <= 3)
        text = QString(4 - text.size(), QLatin1Char('0')) + text;
    return text;
}

QString HexPad(int32_t value, int16_t width)
{
    if (value < 0)
        return {};
    return NumberToHex(value, width);
}

QString NumberToHex(int32_t number, int16_t length)
{
    // Negative numbers lie outside every caller's contract; show their 32-bit pattern.
    const QString digits = QString::number(static_cast<uint32_t>(number), 16).toUpper();
    return digits.size() >= length ? digits : QString(length - digits.size(), QLatin1Char('0')) + digits;
}

QString ListTextBlock(const forms::ListBox& list)
{
    QString block;
    for (int i = 0; i < list.ListCount(); ++i)
        block += list.List(i) + QStringLiteral("\r\n");
    return block;
}

std::optional<double> parseDecimal(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The default locale goes first, so 1,5 reads as 1.5 where the comma is the decimal mark; the
    // C locale then accepts a point.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<float> parseSingle(const QString& text)
{
    const auto v = parseDecimal(text);
    if (!v)
        return std::nullopt;
    // A finite double can still exceed float's range, as 1e39 does, hence the second check.
    const float f = static_cast<float>(*v);
    if (!std::isfinite(f))
        return std::nullopt;
    return f;
}

std::optional<uint32_t> parseHex(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    uint64_t value = 0;
    for (const QChar c : text) {
        int digit;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            digit = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
        // Testing after each digit keeps value within 32 bits before the next multiplication, so
        // long input can't wrap the 64-bit sum; leading zeros are harmless.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace text
