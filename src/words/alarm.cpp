/*
 * Edits one alarm setup bit in a word, found by box number.
 */
#include "words/alarm.h"

#include "words/field.h"

namespace alarmreg {

int32_t withSetupBox(int32_t word, int box, bool checked)
{
    // Box 1 is entry 0, bit 15; at() throws outside 1..10.
    const SetupBit& b = kSetupBits.at(box - 1);
    return words::withBit(word, b.mask, 1 << b.bit, checked);
}

}  // namespace alarmreg
