// The current ranges: sense resistors, the units of their currents.
#include "words/current_range.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrentRange, ResistorsUnitsAndScales)
{
    struct Case { int range; std::optional<double> internal; float run; const char* unit; float scale; };
    const Case cases[] = {
        {0, 100000, 100000, "uA", 0.000001f},
        {1, 20000, 20000, "uA", 0.000001f},
        {2, 2000, 2000, "uA", 0.000001f},
        {3, 200, 200, "mA", 0.001f},
        {4, 20, 20, "mA", 0.001f},
        // the external ranges: the front panel reads its boxes, the runs count fixed resistors
        {5, std::nullopt, 10, "A", 1.0f},
        {6, std::nullopt, 5, "A", 1.0f},
        {7, std::nullopt, 0, "A", 1.0f},
        {-1, std::nullopt, 0, "A", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(irange::internalResistor(c.range), c.internal);
        EXPECT_EQ(irange::runResistor(c.range), c.run);
        EXPECT_STREQ(irange::unitCaption(c.range), c.unit);
        EXPECT_EQ(irange::unitScale(c.range), c.scale);
    }
}

}  // namespace
