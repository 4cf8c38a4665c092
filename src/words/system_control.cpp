/*
 * Changes one setting of a system control word per call and returns the result. Setting a single
 * bit leaves the rest alone; clearing one also drops low bits.
 */
#include "words/system_control.h"

namespace sys {

int32_t withThermalShutdown(int32_t word, int index)
{
    // An index outside 0..3 still loses the old code and ends at 0. Index 2 turns 0x012200 into
    // 0x01A200.
    word &= kTempFieldMask;
    if (index == 0)
        word &= kTempLowestMask;
    if (index >= 0 && index <= 3)
        word |= index << kTempShift;
    return word;
}

int32_t withMeasoutGain(int32_t word, int index)
{
    switch (index) {
    case 0: return word | kMeasoutGainFifth;
    case 1: return word & kMeasoutGainOneMask;
    // Unlike the thermal list, an unknown index keeps the old setting.
    default: return word;
    }
}

int32_t withImeasGain(int32_t word, int index)
{
    switch (index) {
    case 0: return word & kImeasGainTwentyMask;
    case 1: return word | kImeasGainTen;
    default: return word;
    }
}

int32_t withWindowComparator(int32_t word, bool on)
{
    return on ? word | kWindowComparator : word & kWindowComparatorOffMask;
}

int32_t withFinToGround(int32_t word, bool on)
{
    return on ? word | kFinToGround : word & kFinToGroundOffMask;
}

int32_t withPowerUp(int32_t word, bool on)
{
    return on ? word | kPowerUp : word & kPowerDownMask;
}

}  // namespace sys
