/*
 * Returns a copy of a compensation word with one field or switch changed; the caller stores it.
 */
#include "words/comp2.h"

#include "words/field.h"

namespace comp2 {

using words::withField;

int32_t withManual(int32_t word, bool on)
{
    return on ? word | kManualBit : word & kManualMask;
}

int32_t withRz(int32_t word, int index) { return withField(word, kRzMask, index, 7, kRzShift); }
int32_t withRp(int32_t word, int index) { return withField(word, kRpMask, index, 7, kRpShift); }
int32_t withGm(int32_t word, int index) { return withField(word, kGmMask, index, 3, kGmShift); }

int32_t withCf(int32_t word, int option)
{
    word &= kCfMask;
    // Option 2 gives 3 << 4 = 0x30; an option outside 0..5 leaves the field cleared.
    if (option >= 0 && option <= 5)
        word |= (option + 1) << kCfShift;
    return word;
}

int32_t withCc(int32_t word, int k, bool on)
{
    if (k < 1 || k > 3)
        return word;
    // k = 1 gives bit 3 (0x8) and k = 3 bit 1 (0x2).
    const int32_t bit = 1 << (4 - k);
    return on ? word | bit : word & ~(bit | 1);
}

}  // namespace comp2
