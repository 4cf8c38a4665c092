/*
 * Translates option indexes into register codes, then places each code in its cleared field.
 */
#include "words/diag.h"

namespace diagreg {

int selectCode(int option)
{
    // Option 0 gives 5 and option 10 gives 15, the most four bits hold.
    if (option >= 0 && option <= 10)
        return option + 5;
    return 0;   // "DISABLED" and anything outside the table
}

int tsenseCode(int option)
{
    if (option >= 1 && option <= 24)
        return option + 7;
    return 0;
}

int testForceCode(int option)
{
    switch (option) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    // Options 6 and 7 share the codes of 2 and 3.
    case 6: return 2;
    case 7: return 3;
    default: return 0;
    }
}

// The shift binds tighter than the OR: option 3 gives 8 << 12 = 0x8000.
int32_t withSelect(int32_t word, int option) { return (word & kSelectMask) | selectCode(option) << kSelectShift; }
int32_t withTsense(int32_t word, int option) { return (word & kTsenseMask) | tsenseCode(option) << kTsenseShift; }

int32_t withTestForce(int32_t word, int option)
{
    return (word & kTestForceMask) | testForceCode(option) << kTestForceShift;
}

}  // namespace diagreg
