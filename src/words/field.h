#pragma once
// The two shapes every field edit takes: clear with the field's mask, then set the value.
#include <cstdint>

namespace words {

// A coded field: `value` 0..highest goes to bits from `shift` up; any other value leaves it 0.
constexpr int32_t withField(int32_t word, int32_t mask, int value, int highest, int shift)
{
    word &= mask;
    if (value >= 0 && value <= highest)
        word |= value << shift;
    return word;
}

// A one-bit field: cleared with `mask`, then set when on.
constexpr int32_t withBit(int32_t word, int32_t mask, int32_t bit, bool on)
{
    word &= mask;
    if (on)
        word |= bit;
    return word;
}

}  // namespace words
