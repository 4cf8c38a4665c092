// A sweep at "No Delay" and the thermal log as a user's run has them: the windows shown, the
// real event pass (list, chart and box refreshes), only the clock's waits cut short. Each beside
// the bare link calls for the very requests the run made; the program's own work is the run's
// time less theirs.
#include "bench_support.h"

#include "platform/forms/controls.h"
#include "top/app.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

namespace {

using bench::BenchProgram;
using bench::Request;

// Each iteration starts a new program whose tap fills `requests`, times the sweep alone and then
// replays those requests bare. Manual time keeps starting the program, opening the window and
// typing the sweep out of the result.
void SweepAtNoDelay(benchmark::State& state)
{
    const bench::SweepShape shape = bench::sweepShape(static_cast<int>(state.range(0)));
    std::vector<Request> requests;
    // The room is taken beforehand so that the vector need not grow inside the timed run: 2000
    // points reserve 34064 entries.
    requests.reserve(static_cast<size_t>(shape.points) * 17 + 64);   // a word and eight conversions a point
    double run = 0, bare = 0;
    long clockReads = 0;
    for (auto _ : state) {
        std::optional<BenchProgram> b(std::in_place, &requests);
        QWidget& measurement = b->showMeasurement();
        bench::enterSweep(measurement, shape);
        // Drops what start-up and typing sent, so the replay holds the sweep's requests; clear()
        // keeps the reserved capacity.
        requests.clear();
        // Hooked up after the set-up, so its reads do not count. The sum runs over all iterations,
        // as `points` below does.
        b->rec.clock->onRead = [&clockReads] { ++clockReads; };
        const double seconds = bench::runSweep(measurement);
        state.SetIterationTime(seconds);
        run += seconds;
        if (bench::listRows(measurement, "List1") != bench::sweepRows(shape)) {
            state.SkipWithError("the sweep did not take its points");
            return;
        }
        // The program goes before the replay, so no window or tap is alive while the bare calls
        // are timed.
        b.reset();
        bare += bench::bareSeconds(requests);
    }
    const double points = static_cast<double>(shape.points) * static_cast<double>(state.iterations());
    const std::string p = std::to_string(shape.points);
    // Ten iterations of 2000 points make 20000 points, so one second of run beyond the bare time
    // gives 50 us a point. The key ends in the point count, which is how printSummary finds it.
    bench::figure(state, "work_us_per_point", "sweep_us_" + p, (run - bare) / points * 1e6);
    bench::figure(state, "bare_us_per_point", "sweep_bare_us_" + p, bare / points * 1e6);
    // The list is cleared in each iteration, so this counts the last one's requests and not the
    // sum.
    state.counters["requests"] = static_cast<double>(requests.size());
    state.counters["clock_reads_per_point"] = static_cast<double>(clockReads) / points;
    state.counters["x_link_calls"] = run / bare;
}
// printSummary looks for exactly these two sizes, 2000 and 32767; another size would show in its
// benchmark row but not in the summary.
BENCHMARK(SweepAtNoDelay)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SweepAtNoDelay)->Arg(32767)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the wall time a user waits for ----

// 23:59:58 by the desktop clock: the latest hour, where a clock of single precision would step by
// 1/128 s, and the runs cross midnight on their way.
constexpr double kWorstHour = 86398.0;

// What a user sees of a run at "No Delay" on the desktop clock: milliseconds per point, and the
// share of the run spent repainting the windows.
void wallFigures(benchmark::State& state, const std::string& key, double seconds, double repaint, int points)
{
    const double per = seconds / (static_cast<double>(points) * static_cast<double>(state.iterations()));
    bench::figure(state, "wall_ms_per_point", key + "_wall_ms", per * 1e3);
    bench::figure(state, "repaint_share", key + "_repaint_share", repaint / seconds);
}

void SweepWallTimeAtTheWorstHour(benchmark::State& state)
{
    const bench::SweepShape shape = bench::sweepShape(static_cast<int>(state.range(0)));
    double run = 0, repaint = 0;
    for (auto _ : state) {
        BenchProgram b(nullptr, kWorstHour);
        QWidget& measurement = b.showMeasurement();
        bench::enterSweep(measurement, shape);
        const double painted = bench::BenchApplication::repaintSeconds();
        const double seconds = bench::runSweep(measurement);
        repaint += bench::BenchApplication::repaintSeconds() - painted;
        state.SetIterationTime(seconds);
        run += seconds;
        if (bench::listRows(measurement, "List1") != bench::sweepRows(shape)) {
            state.SkipWithError("the sweep did not take its points");
            return;
        }
    }
    wallFigures(state, "sweep_" + std::to_string(shape.points), run, repaint, shape.points);
}
BENCHMARK(SweepWallTimeAtTheWorstHour)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void TimeRunWallTimeAtTheWorstHour(benchmark::State& state)
{
    constexpr int kSamples = 101;
    double run = 0, repaint = 0;
    for (auto _ : state) {
        BenchProgram b(nullptr, kWorstHour);
        QWidget& measurement = b.showMeasurement();
        bench::pickNoDelay(measurement);
        bench::named<forms::TabControl>(measurement, "SSTab1").setTab(1);
        QCoreApplication::processEvents();
        bench::named<forms::Entry>(measurement, "txtForceV").setText(QStringLiteral("1"));
        auto& plot = bench::named<QAbstractButton>(measurement, "cmdPlotit");
        const double painted = bench::BenchApplication::repaintSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        plot.click();
        QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        repaint += bench::BenchApplication::repaintSeconds() - painted;
        state.SetIterationTime(seconds);
        run += seconds;
        // The header, the samples and the extremes.
        if (bench::listRows(measurement, "List2") < kSamples + 1) {
            state.SkipWithError("the time run did not take its samples");
            return;
        }
    }
    wallFigures(state, "timerun", run, repaint, kSamples);
}
BENCHMARK(TimeRunWallTimeAtTheWorstHour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Works as the sweep does: capture the requests of one run, destroy the program, replay them bare
// and report the difference per sample.
void ThermalLogAtNoDelay(benchmark::State& state)
{
    constexpr int kSamples = 1001;
    std::vector<Request> requests;
    double run = 0, bare = 0;
    for (auto _ : state) {
        std::optional<BenchProgram> b(std::in_place, &requests);
        QWidget& diagnostics = b->showDiagnostics();
        auto& delay = bench::named<forms::Combo>(diagnostics, "cboDelay");
        delay.setListIndex(delay.findText(QStringLiteral("No Delay")));
        auto& take = bench::named<QAbstractButton>(diagnostics, "cmdPLOTTEMP");
        requests.clear();
        const auto t0 = std::chrono::steady_clock::now();
        take.click();
        // Inside the timed part, so that painting still queued when click() returns counts as the
        // run's work.
        QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        run += seconds;
        // One row more than the samples, so 1002 rows for 1001 samples.
        if (bench::listRows(diagnostics, "List2") != kSamples + 1) {
            state.SkipWithError("the log did not take its samples");
            return;
        }
        b.reset();
        bare += bench::bareSeconds(requests);
    }
    const double samples = kSamples * static_cast<double>(state.iterations());
    bench::figure(state, "work_us_per_sample", "log_us", (run - bare) / samples * 1e6);
    bench::figure(state, "bare_us_per_sample", "log_bare_us", bare / samples * 1e6);
    state.counters["x_link_calls"] = run / bare;
}
BENCHMARK(ThermalLogAtNoDelay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
