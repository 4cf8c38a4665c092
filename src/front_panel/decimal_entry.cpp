#include "front_panel/decimal_entry.h"

#include <QLocale>
#include <cmath>

namespace frontpanel {

std::optional<double> readDouble(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // "nan" and "inf" parse too, but leave nothing to compute with.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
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
