// The run context of the measurement and diagnostics windows: the one clock wait rule, and the
// event pass that tells a run whether its window is still there.
#include "app/run_context.h"
#include "measure/measure_window.h"
#include "platform/forms/services.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A clock that answers a list of readings, then keeps the last.
class ScriptClock : public forms::Clock {
public:
    explicit ScriptClock(std::vector<double> readings) : readings_(std::move(readings)) {}
    double timer() override
    {
        ++reads;
        return readings_.at(std::min(reads - 1, static_cast<int>(readings_.size()) - 1));
    }
    int reads = 0;

private:
    std::vector<double> readings_;
};

struct WaitCase {
    const char* name;
    double t0;
    float d;   // the delays are single precision
    std::vector<double> readings;
    int reads;   // clock reads until the wait ends
};

TEST(RunContext, ClockWaitEndsOnceMoreThanTheIntervalHasPassed)
{
    // Near 86399.99 s a single-precision clock steps by 1/128 s: these waits end well inside one
    // such step, at the first read past t0 + d.
    const WaitCase cases[] = {
        {"Plain", 100.0, 0.1f, {100.0, 100.05, 100.1, 100.11}, 4},
        {"ExactlyTheIntervalIsNotEnough", 100.0, 0.5f, {100.5, 100.5, 100.75}, 3},
        {"ZeroWaitNeedsTheClockToMove", 200.0, 0.0f, {200.0, 200.01}, 2},
        {"TenthOfAMillisecondLateInTheDay", 86399.99, 0.0001f, {86399.99, 86399.99005, 86399.99009, 86399.990101}, 4},
        {"ZeroWaitLateInTheDay", 86399.99, 0.0f, {86399.99, 86399.99, 86399.990001}, 3},
        {"MidnightCountsAsElapsed", 86399.95, 0.1f, {86399.97, 0.01, 0.04, 0.06}, 4},
        {"AcrossMidnightLastsItsDuration", 86399.9999, 0.0002f, {86399.99995, 0.00001, 0.00009, 0.000101}, 4},
        {"MidnightAfterTheIntervalEndsAtOnce", 86399.9, 0.05f, {1.0}, 1},
    };
    for (const WaitCase& c : cases) {
        ScriptClock clock(c.readings);
        RunContext::waitSeconds(clock, c.t0, c.d);
        EXPECT_EQ(clock.reads, c.reads) << c.name;
    }
}

// A clock that starts again at 0 at midnight, with a cap so a wait that never ends shows up.
class MidnightClock : public forms::Clock {
public:
    double timer() override
    {
        ++reads;
        if (reads > 100000)
            return seconds + 10000.0;
        const double now = seconds;
        seconds += step;
        if (seconds >= 86400.0)
            seconds -= 86400.0;
        return now;
    }
    double seconds = 0, step = 0.01;
    int reads = 0;
};

class RunContextTest : public ProgramFixture {
protected:
    frmMeasure& w() { return program().frmMeasure(); }
};

TEST_F(RunContextTest, ClockWaitsReadTheirStartThenPollTheProgramsClock)
{
    // A wait of no time reads its start and then the clock once more, which has moved on by then.
    struct Case { double start; float d; int minReads, maxReads; };
    for (const Case& c : std::vector<Case>{{86399.9, 0.2f, 21, 23}, {36000.0, 0.1f, 11, 13}, {86399.99, 0.05f, 6, 7},
                                           {100.0, 0.0f, 2, 2}}) {
        SCOPED_TRACE(c.start);
        auto clock = std::make_unique<MidnightClock>();
        MidnightClock* raw = clock.get();
        raw->seconds = c.start;
        program().services().clock = std::move(clock);
        rec.clock = nullptr;
        w().runContext.WaitSeconds(c.d);
        EXPECT_GE(raw->reads, c.minReads);
        EXPECT_LE(raw->reads, c.maxReads);
    }
}

TEST_F(RunContextTest, WaitFromAnEarlierReadCountsWhatRanSince)
{
    rec.clock->seconds = 1000.0;
    rec.clock->step = 0.01;
    RunContext& run = w().runContext;
    int reads = 0;
    rec.clock->onRead = [&reads] { ++reads; };
    const double t0 = run.ReadClock();
    rec.clock->seconds += 0.5;   // half a second of work after the read
    run.WaitSecondsFrom(t0, 0.2f);
    EXPECT_EQ(reads, 2) << "the start, then one read already past the interval";
    reads = 0;
    run.WaitSecondsFrom(run.ReadClock(), 0.2f);
    EXPECT_GE(reads, 20);
    EXPECT_LE(reads, 23);
    rec.clock->onRead = nullptr;
}

TEST_F(RunContextTest, EventPassTellsWhetherTheWindowIsStillLoaded)
{
    RunContext& run = w().runContext;
    const int before = rec.eventPass->passes;
    EXPECT_TRUE(run.PassEvents());
    EXPECT_EQ(rec.eventPass->passes, before + 1);
    rec.eventPass->onPass = [this] { w().mnuClose->trigger(); };
    EXPECT_FALSE(run.PassEvents());
    rec.eventPass->onPass = nullptr;
    flushDeletes();
}

}  // namespace
