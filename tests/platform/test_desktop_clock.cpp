// The desktop clock: the local time of day taken once, then a monotonic clock from there, so a
// read is fine enough for a 0.1 ms wait at any hour and costs no system call.
#include "platform/forms/services.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Sources that count their reads; the monotonic one answers a script.
struct Sources {
    double timeOfDay = 0;
    std::vector<double> monotonic;
    int dayReads = 0, monotonicReads = 0;

    std::unique_ptr<forms::Clock> clock()
    {
        return forms::desktopClock([this] { ++dayReads; return timeOfDay; },
                                   [this] { return monotonic.at(static_cast<size_t>(monotonicReads++)); });
    }
};

TEST(DesktopClock, TakesTheTimeOfDayOnceThenCountsOnTheMonotonicClock)
{
    struct Case {
        const char* name;
        double timeOfDay;
        std::vector<double> monotonic;   // the first is read when the clock is made
        std::vector<double> expected;    // the clock's reads
    };
    const Case cases[] = {
        {"Morning", 36000.0, {500.0, 500.0, 500.00001, 500.25}, {36000.0, 36000.00001, 36000.25}},
        {"LateInTheDayStepsOfTenMicroseconds", 86399.99, {7.0, 7.00001, 7.00002, 7.00003},
         {86399.99001, 86399.99002, 86399.99003}},
        {"WrapsAtMidnight", 86399.9995, {1e6, 1e6 + 0.0004, 1e6 + 0.001, 1e6 + 2.5}, {86399.9999, 0.0005, 2.4995}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sources s{c.timeOfDay, c.monotonic};
        auto clock = s.clock();
        for (double e : c.expected)
            EXPECT_NEAR(clock->timer(), e, 1e-7);
        EXPECT_EQ(s.dayReads, 1) << "the time of day is read when the clock is made, never again";
        EXPECT_EQ(s.monotonicReads, static_cast<int>(c.monotonic.size()));
    }
}

TEST(DesktopClock, TheRealClockMovesInStepsFinerThanTenMicroseconds)
{
    auto clock = forms::desktopClock();
    double last = clock->timer();
    double finest = 1.0;
    for (int i = 0; i < 200000 && finest >= 1e-5; ++i) {
        const double now = clock->timer();
        if (now > last && now - last < finest)
            finest = now - last;
        if (last - now < 86000) {   // unless it wrapped at midnight, it never runs back
            EXPECT_GE(now, last);
        }
        last = now;
    }
    EXPECT_LT(finest, 1e-5);
    EXPECT_GE(last, 0.0);
    EXPECT_LT(last, 86400.0);
}

}  // namespace
