// Sweep points per second at "No Delay" and thermal-log samples per second, each beside the
// cost of the bare link-library calls the run made, measured in the same run.
#include "app/program.h"
#include "diagnostics/diag_window.h"
#include "measure/measure_window.h"
#include "platform/forms/controls.h"
#include "platform/simboard/simboard.h"
#include "platform/usblink/usblink.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

QString firmwareFolder()
{
    return QFileInfo(QStringLiteral(QX_FIRMWARE_FILE)).absolutePath();
}

struct Bench {
    forms::RecordingServices rec{};
    std::unique_ptr<Program> program;
    usblink::UsbLink* link = nullptr;

    Bench()
    {
        auto library = std::make_unique<usblink::UsbLink>(std::make_shared<simboard::SimBoard>());
        link = library.get();
        program = std::make_unique<Program>(forms::recordingServices(&rec), std::move(library), firmwareFolder());
        program->start();
        rec.clock->step = 0.01f;   // every wait ends after a read or two of the clock
        rec.eventPass->processQtEvents = false;
    }
    ~Bench()
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Seconds for `count` bare requests of the kinds a run makes (an SPI word, an ADC start and read).
double bareRequests(size_t count)
{
    usblink::UsbLink link(std::make_shared<simboard::SimBoard>());
    link.setRecording(false);
    int16_t n = 0;
    uint8_t buffer[128] = {};
    int32_t handle = 0;
    const QByteArray path = (firmwareFolder() + QStringLiteral("/QX7310SPI.hex")).toLocal8Bit();
    link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &n, buffer);
    link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle);
    link.Download_Firmware(handle, reinterpret_cast<const uint8_t*>(path.constData()));
    uint8_t io[3] = {};
    const auto t0 = Clock::now();
    for (size_t i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0: link.Vendor_Request(handle, 0xDD, 0x8000, 0x08, 0, 0, io); break;
        case 1: link.Vendor_Request(handle, 0xE8, 0, 0, 0, 0, io); break;
        default: link.Vendor_Request(handle, 0xE9, 0, 0, 1, 3, io); break;
        }
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void SweepAtNoDelay(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    double run = 0, bare = 0;
    size_t requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench b;
        frmMeasure& w = b.program->frmMeasure();
        w.cboDela->setListIndex(0);
        w.txtstartV->setText(QStringLiteral("-5"));
        w.txtendV->setText(QStringLiteral("5"));
        w.txtstep->setText(QString::number(10000.0 / points, 'g', 9));   // millivolts
        b.link->clearLog();
        // A long sweep runs as in the program, with no call log; its requests are then counted
        // from the sweep's shape: a word and eight conversions (start and read) a point.
        const bool logged = points <= 5000;
        b.link->setRecording(logged);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        w.cmdPlot->click();
        run += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        requests = logged ? b.link->log().size() : static_cast<size_t>(points + 1) * 17;
        bare += bareRequests(requests);
        state.ResumeTiming();
    }
    state.counters["points_per_s"] = benchmark::Counter(static_cast<double>(points) * state.iterations() / run);
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["x_link_calls"] = run / bare;
}
BENCHMARK(SweepAtNoDelay)->Arg(2000)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(3);

void ThermalLogAtNoDelay(benchmark::State& state)
{
    double run = 0, bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench b;
        frmDIAG& d = b.program->frmDIAG();
        d.cboDelay->setListIndex(1);   // "No Delay"
        b.link->clearLog();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        d.cmdPLOTTEMP->click();
        run += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        bare += bareRequests(b.link->log().size());
        state.ResumeTiming();
    }
    state.counters["samples_per_s"] = benchmark::Counter(1001.0 * state.iterations() / run);
    state.counters["x_link_calls"] = run / bare;
}
BENCHMARK(ThermalLogAtNoDelay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
