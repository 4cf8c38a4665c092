/*
 * Gives back a DPS1 word with one field replaced. Nothing is stored here: each function clears its
 * field through a mask and then sets the new value, so edits chain by passing one result into the
 * next.
 */
#include "words/dps1.h"

#include "words/field.h"

namespace dps1 {

using words::withBit;
using words::withField;

int32_t withChannelEnable(int32_t word, bool on) { return withBit(word, kChannelEnableMask, kChannelEnableBit, on); }
// Index 7 would fit the three bits but lies above the limit of 6, so it leaves code 0. Index 5
// turns 0x029950 into 0x02A950.
int32_t withRange(int32_t word, int index) { return withField(word, kRangeMask, index, 6, kRangeShift); }
int32_t withCompare(int32_t word, int index) { return withField(word, kCompareMask, index, 3, kCompareShift); }
int32_t withMeasoutEnable(int32_t word, bool on) { return withBit(word, kMeasoutEnableMask, kMeasoutEnableBit, on); }

int32_t withMeasoutSource(int32_t word, int code)
{
    return withField(word, kMeasoutSourceMask, code, 7, kMeasoutSourceShift);
}

int32_t withClampEnable(int32_t word, bool on) { return withBit(word, kClampEnableMask, kClampEnableBit, on); }

int32_t withRangeKeepingUnused(int32_t word, int index)
{
    return withField(word, kRangeKeepingUnusedMask, index, 6, kRangeShift);
}

int32_t withRangeKeepingReserved(int32_t word, int index)
{
    return withField(word, kRangeKeepingReservedMask, index, 6, kRangeShift);
}

int32_t withMeasoutSourceKeepingReserved(int32_t word, int code)
{
    return withField(word, kMeasoutSourceKeepingReservedMask, code, 7, kMeasoutSourceShift);
}

}  // namespace dps1
