#pragma once
// Text routines shared by the windows.
#include <QString>
#include <cstdint>
#include <optional>

namespace forms { class ListBox; }

namespace text {

// Tidies a typed hexadecimal code: 8 characters keep their last four; upper case; 1..3 are
// left-padded to four. Rewrites its argument and returns it.
QString NormaliseHex(QString& text);

// Upper-case hexadecimal left-padded with "0" to width; empty for a negative value.
// A value wider than the width keeps all its digits.
QString HexPad(int32_t value, int16_t width);

// The same padding for a non-negative number; a wider number keeps all its digits.
QString NumberToHex(int32_t number, int16_t length);

// The list's items, each followed by CR LF.
QString ListTextBlock(const forms::ListBox& list);

// The whole text as a finite decimal number, in the user's decimal separator or the point, blanks
// around it allowed; nothing for any other text ("nan" and "inf" included).
std::optional<double> parseDecimal(const QString& text);
// The same, taken to single precision; nothing also when it is too large for single precision.
std::optional<float> parseSingle(const QString& text);

// The whole text as an unsigned hexadecimal number of at most 32 bits.
std::optional<uint32_t> parseHex(const QString& text);

}  // namespace text
