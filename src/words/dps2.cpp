/*
 * Edits one field of a DPS2 word per call and returns the result, keeping no state. The guard bit
 * survives the other edits, so the calls can come in any order.
 */
#include "words/dps2.h"

#include "words/field.h"

namespace dps2 {

using words::withBit;
using words::withField;

int32_t withGangMode(int32_t word, int index) { return withField(word, kGangModeMask, index, 3, kGangModeShift); }
int32_t withSlewRate(int32_t word, int index) { return withField(word, kSlewRateMask, index, 7, kSlewRateShift); }
// Any index but 1, negative ones included, clears the bit.
int32_t withSysForce(int32_t word, int index) { return withBit(word, kSysForceMask, kSysForceBit, index == 1); }
int32_t withGpo(int32_t word, bool on) { return withBit(word, kGpoMask, kGpoBit, on); }
int32_t with10k(int32_t word, bool on) { return withBit(word, k10kMask, k10kBit, on); }

int32_t withGuardDisable(int32_t word, bool on)
{
    word &= kGuardKeepMask;
    if (on)
        word |= kGuardDisableBit;
    else
        word &= kGuardClearMask;
    return word;
}

}  // namespace dps2
