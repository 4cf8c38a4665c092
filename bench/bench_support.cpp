/*
 * Drives the program against a simulated board, runs cases in child processes and collects the
 * figures for a closing summary. BenchProgram starts the App with a tap between link library and
 * board; the requests caught there can be replayed through bareSeconds, which gives the cost of
 * the link alone. PaintWatch tells when a window has been painted, so it must exist before the
 * window is shown. Child modes register themselves during static initialisation and are reached
 * when the executable starts itself again with "--child". Values handed to figure() stay in a
 * process-wide map until printSummary reads them.
 */
#include "bench_support.h"

#include "front_panel/front_panel.h"
#include "platform/forms/controls.h"
#include "platform/simboard/simboard.h"
#include "top/app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so a child sees what qputenv has set here: with QT_QPA_PLATFORM put to
// offscreen in main, the program and the bare window both start on that platform.
extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

QString firmwareFolder()
{
    return QFileInfo(QStringLiteral(QX_FIRMWARE_FILE)).absolutePath();
}

namespace {

// Passes every request on to the board and keeps a copy of it.
class RequestTap : public usblink::Device {
public:
    // The sink is borrowed and may be null, which turns recording off. When set, it must outlive
    // the tap, and it keeps growing until its owner clears it; start-up requests land in it too.
    RequestTap(std::shared_ptr<usblink::Device> board, std::vector<Request>* sink)
        : board_(std::move(board)), sink_(sink)
    {
    }
    int16_t downloadFirmware(const std::string& path) override { return board_->downloadFirmware(path); }
    int16_t vendorRequest(int16_t request, int32_t value, int32_t index, int32_t direction, int32_t length,
                          uint8_t* buffer) override
    {
        if (sink_) {
            Request r{request, value, index, direction, length, {}};
            // The copy is taken before the board sees the request. Only direction 0 has its bytes
            // kept, three at most: a length of 64 copies 3, a negative one copies 0. For other
            // directions the data stays zero.
            if (direction == 0 && buffer)
                std::memcpy(r.data, buffer, static_cast<size_t>(std::clamp(length, 0, 3)));
            sink_->push_back(r);
        }
        return board_->vendorRequest(request, value, index, direction, length, buffer);
    }

private:
    std::shared_ptr<usblink::Device> board_;
    std::vector<Request>* sink_;
};

// The clock's move per read: a wait of "No Delay" ends at its second read, one of 100 ms at
// about its tenth, and a 32767-point run stays far from midnight.
constexpr float kClockStep = 0.01f;

}  // namespace

int32_t connectBoard(usblink::UsbLink& link)
{
    int16_t n = 0;
    uint8_t search[128] = {};
    int32_t handle = 0;
    // Kept in a named variable because Download_Firmware gets a bare pointer into it; the bytes
    // must live until that call returns.
    const QByteArray path = (firmwareFolder() + QStringLiteral("/QX7310SPI.hex")).toLocal8Bit();
    link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &n, search);
    link.Connect(usblink::boardVendorId(), usblink::boardProductId(), search[0], &handle);
    link.Download_Firmware(handle, reinterpret_cast<const uint8_t*>(path.constData()));
    return handle;
}

// Replays recorded requests on a new board and link. Connecting and the firmware download come
// before the clock starts, so the result covers the request calls and the small copy before each.
double bareSeconds(const std::vector<Request>& requests)
{
    usblink::UsbLink link(std::make_shared<simboard::SimBoard>());
    link.setRecording(false);
    const int32_t handle = connectBoard(link);
    uint8_t buffer[3] = {};
    const auto t0 = Clock::now();
    for (const Request& r : requests) {
        // Refilled for each request, since a read may have written over the buffer and the next
        // write must send the bytes that were recorded.
        std::memcpy(buffer, r.data, sizeof buffer);
        link.Vendor_Request(handle, r.code, r.value, r.index, r.direction, r.length, buffer);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Ends the whole process with code 2, so a wrong control name stops the run instead of leaving a
// figure for work that was not done.
void missingControl(const char* name)
{
    std::fprintf(stderr, "qx_bench: no control %s\n", name);
    std::exit(2);
}

// ---- painting ----

namespace {
// Running total in seconds for the whole process. It is not reset between benchmarks, so callers
// take the difference of two readings.
double repainting = 0;
int repaintDepth = 0;
}  // namespace

BenchApplication::BenchApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool BenchApplication::notify(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::UpdateRequest && type != QEvent::Paint)
        return QApplication::notify(receiver, event);
    // Paints run inside an update request: only the outermost counts.
    const auto t0 = Clock::now();
    // The depth is raised before delivery, so a nested paint comes back to a depth above zero and
    // adds nothing. An update request of 5 ms with a 3 ms paint inside it adds 5 ms, not 8.
    ++repaintDepth;
    const bool done = QApplication::notify(receiver, event);
    if (--repaintDepth == 0)
        repainting += std::chrono::duration<double>(Clock::now() - t0).count();
    return done;
}

// Grows only while the application object is a BenchApplication; under a plain QApplication, as in
// the child modes, it stays at 0.
double BenchApplication::repaintSeconds()
{
    return repainting;
}

// A filter on the application object sees events for every object in the main thread, so windows
// need not be known beforehand. The application must exist before the watch and outlive it.
PaintWatch::PaintWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        painted_.insert(watched);
    // False lets the event go on to its receiver; true would swallow the paint and leave the
    // window blank.
    return false;
}

// Returns at once if the window was painted since the watch was made. Otherwise it pumps events in
// slices of up to 20 ms and gives up after about 10 s. The filter notes a paint before it is
// delivered, but processEvents comes back only after delivery, so the painting is over by then.
bool PaintWatch::waitFor(QWidget& window)
{
    const QDeadlineTimer deadline(10000);
    while (!painted_.count(&window)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void quietPlatformWarnings()
{
    // Static because a lambda that converts to a plain handler pointer cannot capture. Install
    // once per process: on a second call the handler would become its own predecessor and call
    // itself without end.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && (text.startsWith(QLatin1String("This plugin does not support")) ||
                                     text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))))
            return;
        if (previous)
            previous(type, context, text);
    });
}

// ---- the program as a user's run has it ----

BenchProgram::BenchProgram(std::vector<Request>* tap, std::optional<double> desktopClockAt)
{
    forms::Services services = forms::recordingServices(&rec);
    rec.clock->step = kClockStep;
    if (desktopClockAt) {
        const double at = *desktopClockAt;
        // The lambda holds its own copy of the time, as the constructor's parameter is gone by the
        // time the program runs.
        services.clock = forms::desktopClock([at] { return at; });
        // The stepping clock is no longer the one in use. Code that sets rec.clock->onRead must
        // therefore build the program without a desktop time.
        rec.clock = nullptr;
    }
    rec.eventPass->processQtEvents = true;
    auto board = std::make_shared<RequestTap>(std::make_shared<simboard::SimBoard>(), tap);
    auto library = std::make_unique<usblink::UsbLink>(std::move(board));
    library->setRecording(false);   // as the released program runs its link
    // Made before start(), so a paint during start-up itself is not missed.
    PaintWatch watch;
    program_ = std::make_unique<App>(std::move(services), std::move(library), firmwareFolder());
    program_->start();
    if (!watch.waitFor(program_->frmMain())) {
        std::fprintf(stderr, "qx_bench: the front panel was not painted\n");
        std::exit(2);
    }
}

BenchProgram::~BenchProgram()
{
    program_.reset();
    // Frees at once what the program's teardown left to deleteLater, so that it does not pile up
    // from one iteration to the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// The click runs its handler before it returns, and the window must be visible by then: the search
// goes once through a snapshot of the top-level widgets and waits for the paint, not for the
// window to appear.
QWidget& showFromFrontPanel(App& program, const char* button, const char* window)
{
    PaintWatch watch;
    named<QAbstractButton>(program.frmMain(), button).click();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == QLatin1String(window) && watch.waitFor(*w))
            return *w;
    }
    std::fprintf(stderr, "qx_bench: %s did not show %s\n", button, window);
    std::exit(2);
}

}  // namespace

QWidget& BenchProgram::showMeasurement()
{
    return showFromFrontPanel(*program_, "Command1", "frmMeasure");
}

QWidget& BenchProgram::showDiagnostics()
{
    return showFromFrontPanel(*program_, "Command2", "frmDIAG");
}

// ---- sweeps ----

SweepShape sweepShape(int points)
{
    // At the 5 V reference and the start-up offset code 0x8000 a code is 25.625 V / 65536 and
    // -6.4 V is code 16400; the step is the widest whole code that still fits the points.
    constexpr double kVoltsPerCode = 25.625 / 65536.0;
    constexpr int kStartCode = 16400;
    // For 2000 points 32766 / 1999 gives 16 codes a step and an end code of 16400 + 1999 * 16 =
    // 48384, or 6.1060 V. For 32767 points the step is 1 code and the end 49166, or 6.4117 V. The
    // inner max keeps a single point from dividing by zero.
    const int stepCode = std::max(1, 32766 / std::max(1, points - 1));
    const int endCode = kStartCode + (points - 1) * stepCode;
    SweepShape shape;
    shape.start = QStringLiteral("-6.4");
    shape.end = QString::number((endCode - 32768) * kVoltsPerCode, 'f', 4);
    // In millivolts, while start and end are in volts: 16 codes give "6.2561".
    shape.step = QString::number(stepCode * kVoltsPerCode * 1000.0, 'f', 4);
    shape.points = points;
    return shape;
}

void pickNoDelay(QWidget& measurement)
{
    // A pick ends in the list's activated item, which raises Click even when the item was shown
    // already: the delays become the item's (0.1 ms a point), not the start-up's zero.
    for (const char* name : {"cboDela", "cboMDelay"}) {
        auto& delay = named<forms::Combo>(measurement, name);
        const int item = delay.findText(QStringLiteral("No Delay"));
        delay.setCurrentIndex(item);
        emit delay.activated(item);
    }
}

void enterSweep(QWidget& measurement, const SweepShape& shape)
{
    pickNoDelay(measurement);
    named<forms::Entry>(measurement, "txtstartV").setText(shape.start);
    named<forms::Entry>(measurement, "txtendV").setText(shape.end);
    named<forms::Entry>(measurement, "txtstep").setText(shape.step);
}

// The sweep runs inside click(); processEvents then delivers the repaints still posted, so these
// count in the time as well.
double runSweep(QWidget& measurement)
{
    auto& plot = named<QAbstractButton>(measurement, "cmdPlot");
    const auto t0 = Clock::now();
    plot.click();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The count callers compare with List1 to prove that a sweep ran in full: 4002 rows for 2000
// points, 65536 for 32767.
int sweepRows(const SweepShape& shape)
{
    return 2 * shape.points + 2;
}

int listRows(QWidget& window, const char* list)
{
    return named<forms::ListBox>(window, list).ListCount();
}

// ---- child processes ----

namespace {

// Built on first use, because ChildModeEntry objects in other source files may be constructed
// before this file's own statics. A name registered twice keeps the later mode.
std::map<std::string, ChildMode>& childModes()
{
    static std::map<std::string, ChildMode> modes;
    return modes;
}

std::string selfPath()
{
    char path[4096] = {};
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure the path is empty, which runProgram turns down.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

}  // namespace

ChildModeEntry::ChildModeEntry(const char* name, ChildMode mode)
{
    childModes()[name] = mode;
}

int childMain(int argc, char** argv, const std::string& mode)
{
    const auto found = childModes().find(mode);
    if (found == childModes().end()) {
        std::fprintf(stderr, "qx_bench: no child mode %s\n", mode.c_str());
        return 2;
    }
    return found->second(argc, argv);
}

ChildRun runChild(const std::string& mode)
{
    static const std::string self = selfPath();
    return runProgram(self, {"--child", mode});
}

ChildRun runBareWindow()
{
    return runProgram(QX_BARE_WINDOW, {});
}

// Runs a program to its end, collecting its standard output; its standard error stays shared with
// this process. The time goes from just before the spawn until the child is reaped, so its exit is
// included.
ChildRun runProgram(const std::string& path, std::vector<std::string> arguments)
{
    // Spawned, not forked: the child's page tables do not start as a copy of this process.
    ChildRun run;
    int out[2];
    if (path.empty() || pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // These pointers lead into path and into arguments, which is taken by value for that reason;
    // neither may change before the spawn.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or the read loop below would never see the end of the
    // output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    // Drained before waitpid: a child with more output than the pipe holds would block in its
    // write and never exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            run.out.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // A child killed by a signal counts as failed, just as one with a non-zero exit code; its
    // output is kept either way.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

long peakKiB()
{
    // VmHWM belongs to this process's own memory map. ru_maxrss would not do for a spawned
    // child: it keeps the peak of the map it was spawned from, that is the parent's.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The number starts after the six characters of the label; strtol skips the blanks and
        // stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ---- summary ----

namespace {

std::map<std::string, double>& notes()
{
    static std::map<std::string, double> n;
    return n;
}

bool has(std::initializer_list<const char*> keys)
{
    return std::all_of(keys.begin(), keys.end(), [](const char* k) { return notes().count(k) != 0; });
}

// Throws if the key is absent, so every use in the summary stands behind a has() for the same key.
double at(const char* key)
{
    return notes().at(key);
}

}  // namespace

// Sets the counter in the benchmark's own report and notes the value under key for the summary. A
// benchmark that runs again overwrites its note, so the last run is the one summarised.
void figure(benchmark::State& state, const char* counter, const std::string& key, double value)
{
    state.counters[counter] = value;
    notes()[key] = value;
}

void printSummary()
{
    if (notes().empty())
        return;
    std::printf("\nSummary (goals in brackets)\n");
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
    std::printf("  not a Release build without sanitizers: these figures do not count\n");
#endif
    for (int points : {2000, 32767}) {
        const std::string p = std::to_string(points);
        // The joined strings are temporaries, alive until the whole condition has been evaluated,
        // which is long enough for has(). The point counts must match the Arg values of the sweep
        // benchmark, as they form the keys.
        if (has({("sweep_us_" + p).c_str(), ("sweep_bare_us_" + p).c_str()}))
            std::printf("  sweep, program work per point at %5d points: %6.1f us (bare link calls %.1f us)  [<= 50 us]\n",
                        points, at(("sweep_us_" + p).c_str()), at(("sweep_bare_us_" + p).c_str()));
    }
    // Near 1 when a point costs the same in a long sweep as in a short one; 60 us against 50 us
    // would be just at the limit of 1.2.
    if (has({"sweep_us_2000", "sweep_us_32767"}))
        std::printf("  sweep, work per point 32767 / 2000 points:      %6.2f  [<= 1.2]\n",
                    at("sweep_us_32767") / at("sweep_us_2000"));
    if (has({"sweep_2000_wall_ms", "sweep_2000_repaint_share"}))
        std::printf("  sweep of 2000 points at 23:59:58, wall time per point: %6.3f ms, %4.1f %% of it repainting"
                    "  [<= 0.4 ms]\n",
                    at("sweep_2000_wall_ms"), at("sweep_2000_repaint_share") * 100);
    if (has({"timerun_wall_ms", "timerun_repaint_share"}))
        std::printf("  time run of 101 samples at 23:59:58, wall time per sample: %6.3f ms, %4.1f %% of it repainting"
                    "  [<= 0.4 ms]\n",
                    at("timerun_wall_ms"), at("timerun_repaint_share") * 100);
    if (has({"log_us", "log_bare_us"}))
        std::printf("  thermal log, program work per sample:           %6.1f us (bare link calls %.1f us)\n",
                    at("log_us"), at("log_bare_us"));
    if (has({"mem_sweep_mib", "mem_rest_mib", "mem_bare_mib"}))
        std::printf("  peak memory, 32767-point sweep / at rest:       %6.2f  (%.1f MiB / %.1f MiB; bare link calls %.1f MiB)"
                    "  [<= 1.4]\n",
                    at("mem_sweep_mib") / at("mem_rest_mib"), at("mem_sweep_mib"), at("mem_rest_mib"),
                    at("mem_bare_mib"));
    if (has({"start_program_ms", "start_bare_ms"}))
        std::printf("  start-up to the front panel / a bare window:    %6.2f  (%.1f ms / %.1f ms, medians of %d pairs)"
                    "  [<= 1.5]\n",
                    at("start_program_ms") / at("start_bare_ms"), at("start_program_ms"), at("start_bare_ms"),
                    static_cast<int>(at("start_pairs")));
}

}  // namespace bench
