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
    explicit ScriptClock(std::vector<float> readings) : readings_(std::move(readings)) {}
    float timer() override
    {
        ++reads;
        return readings_.at(std::min(reads - 1, static_cast<int>(readings_.size()) - 1));
    }
    int reads = 0;

private:
    std::vector<float> readings_;
};

struct WaitCase {
    const char* name;
    float t0, d;
    std::vector<float> readings;
    int reads;   // clock reads until the wait ends
};

TEST(RunContext, ClockWaitEndsOnceMoreThanTheIntervalHasPassed)
{
    const WaitCase cases[] = {
        {"Plain", 100.0f, 0.1f, {100.0f, 100.05f, 100.1f, 100.11f}, 4},
        {"ExactlyTheIntervalIsNotEnough", 100.0f, 0.5f, {100.5f, 100.5f, 100.75f}, 3},
        {"ZeroWaitNeedsTheClockToMove", 200.0f, 0.0f, {200.0f, 200.01f}, 2},
        {"MidnightCountsAsElapsed", 86399.95f, 0.1f, {86399.97f, 0.01f, 0.04f, 0.06f}, 4},
        {"MidnightAfterTheIntervalEndsAtOnce", 86399.9f, 0.05f, {1.0f}, 1},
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
    float timer() override
    {
        ++reads;
        if (reads > 100000)
            return seconds + 10000.0f;
        const float now = seconds;
        seconds += step;
        if (seconds >= 86400.0f)
            seconds -= 86400.0f;
        return now;
    }
    float seconds = 0, step = 0.01f;
    int reads = 0;
};

class RunContextTest : public ProgramFixture {
protected:
    frmMeasure& w() { return program().frmMeasure(); }
};

TEST_F(RunContextTest, ClockWaitsReadTheirStartThenPollTheProgramsClock)
{
    // A wait of no time reads its start and then the clock once more, which has moved on by then.
    struct Case { float start, d; int minReads, maxReads; };
    for (const Case& c : std::vector<Case>{{86399.9f, 0.2f, 20, 25}, {36000.0f, 0.1f, 8, 13}, {86399.99f, 0.05f, 4, 8},
                                           {100.0f, 0.0f, 2, 2}}) {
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
    rec.clock->seconds = 1000.0f;   // fine enough for 0.01 s steps
    rec.clock->step = 0.01f;
    RunContext& run = w().runContext;
    int reads = 0;
    rec.clock->onRead = [&reads] { ++reads; };
    const float t0 = run.ReadClock();
    rec.clock->seconds += 0.5f;   // half a second of work after the read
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
