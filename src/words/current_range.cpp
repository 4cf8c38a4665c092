/*
 * Looks up a range code's resistor and unit without keeping state; runResistor asks
 * internalResistor first and handles itself just the codes that one declines.
 */
#include "words/current_range.h"

namespace irange {

namespace {

// Indexed by range code: kExt2 is both the length and the first code without an entry.
constexpr double kInternalOhms[kExt2] = {100000, 20000, 2000, 200, 20};

bool micro(int range) { return range >= 0 && range <= 2; }
bool milli(int range) { return range == 3 || range == 4; }

}  // namespace

std::optional<double> internalResistor(int range)
{
    if (range < 0 || range >= kExt2)
        return std::nullopt;
    return kInternalOhms[range];
}

float runResistor(int range)
{
    if (const auto r = internalResistor(range))
        return static_cast<float>(*r);
    if (range == kExt2)
        return 10.0f;
    if (range == kExt1)
        return 5.0f;
    return 0.0f;
}

const char* unitCaption(int range)
{
    // Codes outside 0..4 fall through to amperes here and in unitScale, so change both together.
    return micro(range) ? "uA" : milli(range) ? "mA" : "A";
}

float unitScale(int range)
{
    return micro(range) ? 0.000001f : milli(range) ? 0.001f : 1.0f;
}

}  // namespace irange
