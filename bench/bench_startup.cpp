// Start-up cost. In the process: from a new program to the front panel shown, beside the cost
// of the bare link-library calls that the start-up makes. Whole process: the program started
// until its front panel is painted, against an empty Qt program (qx_bare_window: one bare window,
// nothing else linked) started the same way.
#include "bench_support.h"

#include "front_panel/front_panel.h"
#include "platform/simboard/simboard.h"
#include "platform/usblink/usblink.h"
#include "top/app.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using bench::firmwareFolder;

void linkCallsOnce();

// Seconds per run of the bare link calls, measured here so the ratio compares like with like.
double linkSecondsPerRun()
{
    constexpr int runs = 200;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        linkCallsOnce();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
}

void StartUpToFrontPanel(benchmark::State& state)
{
    const double link = linkSecondsPerRun();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto program = std::make_unique<App>(
            forms::recordingServices(nullptr),
            std::make_unique<usblink::UsbLink>(std::make_shared<simboard::SimBoard>()), firmwareFolder());
        program->start();
        benchmark::DoNotOptimize(program->frmMain().isVisible());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // How many times the bare link calls the whole start-up costs.
    state.counters["x_link_calls"] = total / static_cast<double>(state.iterations()) / link;
}
BENCHMARK(StartUpToFrontPanel)->Unit(benchmark::kMillisecond);

// The same library calls the start-up makes, with nothing of the program around them.
void linkCallsOnce()
{
    const int32_t words[] = {0x012200, 0x012200, 0x029950, 0x030000, 0x06AA80, 0x029950};
    {
        usblink::UsbLink link(std::make_shared<simboard::SimBoard>());
        const int32_t handle = bench::connectBoard(link);
        uint8_t zero = 0;
        for (int16_t code : {0xE0, 0xE4, 0xE5, 0xE2})
            link.Vendor_Request(handle, code, code == 0xE4 ? 1 : 0, 0, 0, 0, &zero);
        for (int i = 0; i < 5; ++i)
            link.Vendor_Request(handle, 0xDD, words[i] & 0xFFFF, words[i] >> 16, 0, 0, &zero);
        for (int16_t code : {0xE5, 0xEA})
            link.Vendor_Request(handle, code, 0, 0, 0, 0, &zero);
        link.Vendor_Request(handle, 0xDD, words[5] & 0xFFFF, words[5] >> 16, 0, 0, &zero);
        benchmark::DoNotOptimize(link.log().size());
    }
}

void StartUpLinkCallsAlone(benchmark::State& state)
{
    for (auto _ : state)
        linkCallsOnce();
}
BENCHMARK(StartUpLinkCallsAlone)->Unit(benchmark::kMicrosecond);

// ---- whole process ----

// Ends once the window is painted: at once, as the program's EXIT (and as the bare window does).
[[noreturn]] void endShown()
{
    std::fflush(stdout);
    std::_Exit(0);
}

// The released program's start: the desktop's services, the simulated board, no call log.
int startProgram(int& argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    bench::PaintWatch watch;
    auto library = std::make_unique<usblink::UsbLink>(std::make_shared<simboard::SimBoard>());
    library->setRecording(false);
    App program(forms::desktopServices(), std::move(library), firmwareFolder());
    program.start();
    if (!watch.waitFor(program.frmMain()))
        return 1;
    endShown();
}
const bench::ChildModeEntry programMode("start-program", startProgram);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Pairs of whole-process starts, the order swapped from pair to pair; a pair first to warm the
// file cache.
void StartUpBesideBareWindow(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    std::vector<double> program, bare;
    for (auto _ : state) {
        for (int k = -1; k < pairs; ++k) {
            for (int j = 0; j < 2; ++j) {
                const bool programFirst = k % 2 == 0;
                const bool isProgram = (j == 0) == programFirst;
                const bench::ChildRun run = isProgram ? bench::runChild("start-program") : bench::runBareWindow();
                if (!run.ok) {
                    state.SkipWithError(isProgram ? "the program's start failed" : "the bare window's start failed");
                    return;
                }
                if (k >= 0)
                    (isProgram ? program : bare).push_back(run.seconds * 1e3);
            }
        }
    }
    const double p = median(program), b = median(bare);
    bench::figure(state, "program_ms", "start_program_ms", p);
    bench::figure(state, "bare_window_ms", "start_bare_ms", b);
    bench::figure(state, "pairs", "start_pairs", pairs);
    state.counters["x_bare_window"] = p / b;
}
BENCHMARK(StartUpBesideBareWindow)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

