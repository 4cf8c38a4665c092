// Peak memory of a 32767-point sweep against the same program at rest with the measurement
// window shown, beside the bare link calls of a sweep of that shape. Each case runs in a process
// of its own, so one case's peak cannot colour another's.
#include "bench_support.h"

#include "platform/simboard/simboard.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPoints = 32767;

[[noreturn]] void reportPeak()
{
    std::printf("peak_kib %ld\n", bench::peakKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

// The program started, the measurement window shown with the sweep typed in; nothing pressed.
int atRest(int& argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BenchProgram b;
    QWidget& measurement = b.showMeasurement();
    bench::enterSweep(measurement, bench::sweepShape(kPoints));
    QCoreApplication::processEvents();
    reportPeak();
}
const bench::ChildModeEntry restMode("memory-rest", atRest);

// The same, and then the sweep run and its results painted.
int afterSweep(int& argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BenchProgram b;
    QWidget& measurement = b.showMeasurement();
    const bench::SweepShape shape = bench::sweepShape(kPoints);
    bench::enterSweep(measurement, shape);
    QCoreApplication::processEvents();
    bench::runSweep(measurement);
    if (bench::listRows(measurement, "List1") != bench::sweepRows(shape)) {
        std::fprintf(stderr, "qx_bench: the sweep did not take its points\n");
        return 1;
    }
    QCoreApplication::processEvents();
    reportPeak();
}
const bench::ChildModeEntry sweepMode("memory-sweep", afterSweep);

// The link calls of such a sweep alone, no program and no window: a word and eight
// conversions (start and read) a point.
int bareLink(int&, char**)
{
    usblink::UsbLink link(std::make_shared<simboard::SimBoard>());
    link.setRecording(false);
    const int32_t handle = bench::connectBoard(link);
    uint8_t io[3] = {};
    for (int i = 0; i < kPoints; ++i) {
        const int32_t word = 0x080000 | (16400 + i);
        link.Vendor_Request(handle, 0xDD, word & 0xFFFF, word >> 16, 0, 0, io);
        for (int c = 0; c < 8; ++c) {
            link.Vendor_Request(handle, 0xE8, 0, 0, 0, 0, io);
            link.Vendor_Request(handle, 0xE9, 0, 0, 1, 3, io);
        }
    }
    reportPeak();
}
const bench::ChildModeEntry bareMode("memory-bare", bareLink);

double peakMiB(const char* mode, benchmark::State& state)
{
    const bench::ChildRun run = bench::runChild(mode);
    long kib = 0;
    if (!run.ok || std::sscanf(run.out.c_str(), "peak_kib %ld", &kib) != 1) {
        state.SkipWithError((std::string("the child ") + mode + " failed").c_str());
        return 0;
    }
    return static_cast<double>(kib) / 1024.0;
}

void PeakMemoryOfSweep(benchmark::State& state)
{
    double rest = 0, sweep = 0, bare = 0;
    for (auto _ : state) {
        rest = peakMiB("memory-rest", state);
        sweep = peakMiB("memory-sweep", state);
        bare = peakMiB("memory-bare", state);
    }
    if (!(rest > 0 && sweep > 0 && bare > 0))
        return;
    bench::figure(state, "rest_MiB", "mem_rest_mib", rest);
    bench::figure(state, "sweep_MiB", "mem_sweep_mib", sweep);
    bench::figure(state, "bare_link_MiB", "mem_bare_mib", bare);
    state.counters["x_at_rest"] = sweep / rest;
}
BENCHMARK(PeakMemoryOfSweep)->Arg(kPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
