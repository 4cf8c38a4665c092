#pragma once
// Decimal numbers typed into the front panel's engineering-unit boxes.
#include <QString>
#include <optional>

namespace frontpanel {

// The whole text as a finite number, in the user's decimal separator or the point; blanks around
// it are allowed. Nothing for any other text.
std::optional<float> readSingle(const QString& text);
std::optional<double> readDouble(const QString& text);

}  // namespace frontpanel
