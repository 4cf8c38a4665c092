#pragma once
// A long run inside one handler, as the measurement window's sweep and time run and the
// diagnostics window's thermal log have it: the preparation on the device, one ADC conversion,
// the busy wait on the clock and the event pass after which the run asks whether its window is
// still loaded. One wait rule for every run of the program.
#include <cstdint>
#include <functional>

class Program;
namespace forms { class Clock; class Form; }

// What the run preparation gives a run.
struct RunSetup {
    float Rsense = 0.0f;   // ohm
    int32_t OFFSET = 0;    // offset DAC code read back from the device
};

// The window's own part of the run preparation, called in this order.
struct RunPreparation {
    std::function<void()> applyLists;     // its range and measure lists, into its DPS 1 word
    std::function<int32_t()> word;        // that word, written next
    std::function<void()> clearResults;   // the run's own result boxes
    std::function<void()> applyRange;     // the range list once more: RangeIndex
};

class RunContext {
public:
    RunContext(Program& program, forms::Form& window);

    // MEASOUT gain 0.2, the offset DAC and the current-measure gain read back, then the window's
    // DPS 1 word written; RangeIndex 0 until the window's range list is applied once more.
    // Returns the sense resistor of that range (irange::runResistor) and OFFSET.
    RunSetup PrepareRun(const RunPreparation& window);

    // One conversion: board request 0xE8, then the 16-bit result.
    int32_t ConvertAdc();

    // The clock now, seconds since midnight.
    double ReadClock();
    // Busy waits until more than d seconds have passed since a clock read taken now, or since t0
    // read earlier (so what ran in between counts toward the wait). Lets no events run.
    void WaitSeconds(float d);
    void WaitSecondsFrom(double t0, float d);

    // One pass of pending events; false when the window has been unloaded meanwhile, and the run
    // must stop without touching the window any more.
    bool PassEvents();

    // The wait itself, in double precision: it ends at the first read more than d past t0, so it
    // lasts what it asks at any hour (the clock's own resolution is the only step). The clock is
    // read at least once after t0; a passage of midnight (the clock starting again at 0) counts
    // as elapsed time.
    static void waitSeconds(forms::Clock& clock, double t0, double d);

private:
    Program& program_;
    forms::Form& window_;
};
