// Start-up cost, from a new program to the front panel shown, beside the cost of the bare
// link-library calls that the start-up makes, measured in the same run.
#include "app/program.h"
#include "front_panel/front_panel.h"
#include "platform/simboard/simboard.h"
#include "platform/usblink/usblink.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

QString firmwareFolder()
{
    return QFileInfo(QStringLiteral(QX_FIRMWARE_FILE)).absolutePath();
}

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
        auto program = std::make_unique<Program>(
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
    const QByteArray path = (firmwareFolder() + QStringLiteral("/QX7310SPI.hex")).toLocal8Bit();
    const int32_t words[] = {0x012200, 0x012200, 0x029950, 0x030000, 0x06AA80, 0x029950};
    {
        usblink::UsbLink link(std::make_shared<simboard::SimBoard>());
        int16_t count = 0;
        uint8_t buffer[128] = {};
        int32_t handle = 0;
        uint8_t zero = 0;
        link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer);
        link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle);
        link.Download_Firmware(handle, reinterpret_cast<const uint8_t*>(path.constData()));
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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
