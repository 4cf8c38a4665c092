#pragma once
// What the benchmarks share: the program as a user's run has it (windows shown, the real event
// pass, a clock that only the waits skip), a tap that keeps the board requests a run made so
// they can be timed bare, child processes for the whole-process figures, and the summary.
#include "platform/usblink/usblink.h"
#include "support/recording_services.h"

#include <QObject>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class App;
class QEvent;
class QWidget;

namespace bench {

QString firmwareFolder();

[[noreturn]] void missingControl(const char* name);
// A control of the window by its object name; the bench stops when there is none.
template <class T>
T& named(QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        missingControl(name);
    return *found;
}

// One vendor request as it reached the board.
struct Request {
    int16_t code;
    int32_t value, index, direction, length;
    uint8_t data[3];   // what went out with it (direction 0)
};

// Searches, connects and loads the firmware, as the start-up does; the board's handle.
int32_t connectBoard(usblink::UsbLink& link);

// Seconds that the bare link calls take for these requests, on a fresh link and board with no
// call log, as the released program runs its link.
double bareSeconds(const std::vector<Request>& requests);

// Keeps note of the widgets painted from its construction on, so a window shown by an action
// can be waited for until the user sees it.
class PaintWatch : public QObject {
public:
    PaintWatch();
    ~PaintWatch() override;
    // Lets events run until the window has been painted; false when it is not within 10 s.
    bool waitFor(QWidget& window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unordered_set<const QObject*> painted_;
};

// The benchmarks' application: it keeps count of the time its windows spend repainting (the
// backing store's update requests, with every paint they make).
class BenchApplication : public QApplication {
public:
    BenchApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Seconds spent repainting since the application was made.
    static double repaintSeconds();
};

// Drops the offscreen platform's notes on window calls it does not support, and the note on a
// missing runtime folder; called before the application object is made.
void quietPlatformWarnings();

// A started program on a simulated board, its front panel painted. Message boxes, clipboard and
// process end are the recording ones (a run shows none); the event pass runs Qt's events; the
// clock moves on at every read, so a wait ends after a read or two while every point still
// polls it, or, with `desktopClockAt`, it is the desktop's own clock anchored at that time of day
// (seconds since midnight), so every wait lasts what it asks. `tap`, when given, receives every
// board request from here on.
class BenchProgram {
public:
    explicit BenchProgram(std::vector<Request>* tap = nullptr, std::optional<double> desktopClockAt = std::nullopt);
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    // Clicks the front panel's button as a user does and waits until the window is painted.
    QWidget& showMeasurement();
    QWidget& showDiagnostics();

    forms::RecordingServices rec{};

private:
    std::unique_ptr<App> program_;
};

// One sweep at "No Delay": the boxes as typed, and what the sweep must take.
struct SweepShape {
    QString start, end, step;   // volts, volts, millivolts
    int points;
};
// Shapes for 2000 and 32767 points (one code a step for the long one).
SweepShape sweepShape(int points);
// Types the shape into the measurement window and picks "No Delay".
void enterSweep(QWidget& measurement, const SweepShape& shape);
// Presses PLOT and lets the last events run (the list and chart painted); seconds taken.
double runSweep(QWidget& measurement);
// Picks "No Delay" in both delay lists of the measurement window, as a user does.
void pickNoDelay(QWidget& measurement);
// Rows List1 must hold after the shape's sweep: header, points, first, linearity rows.
int sweepRows(const SweepShape& shape);
int listRows(QWidget& window, const char* list);

// ---- child processes ----

struct ChildRun {
    double seconds = 0;   // from the spawn to the exit, whole process
    std::string out;      // what it wrote on its standard output
    bool ok = false;      // exited with status 0
};
// Runs a program with these arguments until it exits.
ChildRun runProgram(const std::string& path, std::vector<std::string> arguments);
// Runs this benchmark program again in one of its child modes.
ChildRun runChild(const std::string& mode);
// Runs the empty Qt program: one bare window, painted, then the exit.
ChildRun runBareWindow();
// Peak resident memory of this process in KiB.
long peakKiB();

// A child mode: builds its own application object (or none) and returns the exit status.
using ChildMode = int (*)(int& argc, char** argv);
struct ChildModeEntry {
    ChildModeEntry(const char* name, ChildMode mode);
};
// Runs the child mode named on the command line ("--child <mode>"); the process exit status.
int childMain(int argc, char** argv, const std::string& mode);

// ---- the summary after the run ----

// A figure of the run: a counter in the benchmark's row and, under `key`, in the summary.
void figure(benchmark::State& state, const char* counter, const std::string& key, double value);
void printSummary();

}  // namespace bench
