/*
 * Replaces one field of a compensation word and returns the result, leaving the caller to store
 * it.
 */
#include "words/comp1.h"

#include "words/field.h"

namespace comp1 {

int32_t withCapacitance(int32_t word, int index)
{
    return words::withField(word, kCapacitanceMask, index, 15, kCapacitanceShift);
}

int32_t withEsr(int32_t word, int index) { return words::withField(word, kEsrMask, index, 15, kEsrShift); }

int32_t withCompensationMode(int32_t word, int index)
{
    // Any index other than 1 selects safe mode.
    return words::withBit(word, kModeMask, kAutomaticBit, index == 1);
}

}  // namespace comp1
