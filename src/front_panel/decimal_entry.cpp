/*
 * Parses typed decimals as double and narrows them to float on request, refusing a number such as
 * 1e39 that has no finite float.
 */
#include "front_panel/decimal_entry.h"

#include "link/text_routines.h"

#include <cmath>

namespace frontpanel {

std::optional<double> readDouble(const QString& text)
{
    return text::parseDecimal(text);
}

std::optional<float> readSingle(const QString& text)
{
    const auto v = readDouble(text);
    if (!v)
        return std::nullopt;
    const float f = static_cast<float>(*v);
    if (!std::isfinite(f))
        return std::nullopt;
    return f;
}

}  // namespace frontpanel
