// Presses during a run: a sweep, a time run or a thermal log lets events pass once per point. A
// button that starts a run or a test sequence does nothing then; every other control acts between
// two points as it does outside a run. A copy pressed then takes every row measured so far.
#include "diagnostics/diag_window.h"
#include "diagnostics/temp_sensor.h"
#include "front_panel/front_panel.h"
#include "measure/measure_window.h"
#include "measure/sweep_panel.h"
#include "measure/settling.h"
#include "measure/time_run.h"
#include "platform/usblink/trace.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <ostream>
#include <string>
#include <tuple>

namespace {

enum class Kind { Sweep, TimeRun, ThermalLog };

struct RunCase {
    const char* name;
    Kind run;
};
inline void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const RunCase kRuns[] = {{"Sweep", Kind::Sweep}, {"TimeRun", Kind::TimeRun}, {"ThermalLog", Kind::ThermalLog}};

struct PressCase {
    const char* name;
    void (*press)(App&);
};
inline void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// Every button of the program that starts a run or a test sequence.
const PressCase kRunStarters[] = {
    {"Update", [](App& p) { p.frmMeasure().settling->cmdRangeChange->click(); }},
    {"WriteDacCodes", [](App& p) { p.frmMeasure().settling->cmdWRITESET->click(); }},
    {"SweepPlot", [](App& p) { p.frmMeasure().sweep->cmdPlot->click(); }},
    {"TimePlot", [](App& p) { p.frmMeasure().timeRun->cmdPlotit->click(); }},
    {"TakeTempReadings", [](App& p) { p.frmDIAG().tempSensor->cmdPLOTTEMP->click(); }},
};

// Buttons of the diagnostics window that write to the device and stay live during a run, with
// what each sends from the prepared state: SPI words as "DD <word>", sensor reads as "EC <reg>",
// sensor writes as "EC <reg> <- <data>", other requests by their code.
struct LivePressCase {
    const char* name;
    void (*press)(App&);
    std::vector<std::string> sends;
};
inline void PrintTo(const LivePressCase& c, std::ostream* os) { *os << c.name; }

const LivePressCase kLivePresses[] = {
    {"ReadTemps", [](App& p) { p.frmDIAG().tempSensor->cmdReadI2C->click(); },
     {"DD 070800", "DD 029950", "EC 02", "EC 00", "EC 01", "EC 10"}},
    {"WriteDiagReg", [](App& p) { p.frmDIAG().cmdWRITEDIAGREG->click(); }, {"DD 070800", "DD 029950"}},
    {"WriteTo", [](App& p) { p.frmDIAG().tempSensor->cmdwriteTempSensor->click(); }, {"EC 0A <- 05"}},
    {"Reset", [](App& p) { p.frmDIAG().cmdRESET->click(); }, {"DB", "DD C40000"}},
};

std::string brief(const usblink::Record& r)
{
    const auto hex = [](int value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper().toStdString(); };
    if (r.request == 0xDD && r.direction == 0)
        return "DD " + hex((r.index << 16) | r.value, 6);
    if (r.request == 0xEC)
        return "EC " + hex(r.value, 2) + (r.direction == 0 ? " <- " + hex(r.index, 2) : std::string());
    return hex(r.request, 2);
}

// What a run leaves: every link call it made, as trace lines, and its result list; and where in
// the calls those of the press lie.
struct Outcome {
    std::vector<std::string> calls;
    std::vector<std::string> rows;
    size_t boxes = 0;
    size_t pressFrom = 0, pressTo = 0;
};

class RunSafety : public ProgramFixture {
protected:
    // Both windows open, a range whose clamps pass the load's current, a sensor write ready.
    void prepare()
    {
        rec.clock->step = 0.01f;
        frmDIAG& d = program().frmDIAG();
        d.tempSensor->txtPTR->setText(QStringLiteral("0A"));
        d.tempSensor->txtdata->setText(QStringLiteral("05"));
        pick(program().frmMeasure().cboSweepI, 4);
        clearLog();
    }

    static QStringList rowsOf(forms::ListBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }
    static std::vector<std::string> printable(const QStringList& rows)
    {
        std::vector<std::string> out;
        for (const QString& row : rows)
            out.push_back(row.toStdString());
        return out;
    }

    // Runs on a fresh program; `press` (if any) is pressed in the run's second event pass. A log
    // is stopped in its fourth.
    Outcome runOnce(Kind run, void (*press)(App&), void (*later)(App&) = nullptr)
    {
        make({});
        prepare();
        int passes = 0;
        size_t pressFrom = 0, pressTo = 0;
        rec.eventPass->onPass = [&] {
            ++passes;
            if (passes == 2 && press) {
                pressFrom = calls().size();
                press(program());
                pressTo = calls().size();
            }
            if (passes == 3 && later)
                later(program());
            if (run == Kind::ThermalLog && passes == 4)
                program().frmDIAG().tempSensor->Check1->click();
        };
        frmMeasure& m = program().frmMeasure();
        switch (run) {
        case Kind::Sweep: m.sweep->cmdPlot->click(); break;
        case Kind::TimeRun: m.timeRun->cmdPlotit->click(); break;
        case Kind::ThermalLog: program().frmDIAG().tempSensor->cmdPLOTTEMP->click(); break;
        }
        rec.eventPass->onPass = nullptr;
        EXPECT_GE(passes, 4);
        Outcome out;
        for (const usblink::Record& r : calls())
            out.calls.push_back(usblink::traceLine(r));
        switch (run) {
        case Kind::Sweep: out.rows = printable(rowsOf(m.sweep->List1)); break;
        case Kind::TimeRun: out.rows = printable(rowsOf(m.timeRun->List2)); break;
        case Kind::ThermalLog: out.rows = printable(rowsOf(program().frmDIAG().tempSensor->List2)); break;
        }
        out.boxes = boxes().size();
        out.pressFrom = pressFrom;
        out.pressTo = pressTo;
        return out;
    }

    // The calls of a press made outside a run, from the same prepared state.
    std::vector<usblink::Record> pressedAlone(void (*press)(App&))
    {
        make({});
        prepare();
        press(program());
        return calls();
    }
};

// Every word goes out through the register window and a reload of it writes the start words: closed
// during a run it waits hidden, so the run measures one set-up to its end, and it unloads after.
// The sweep sends a word at every point; in the time run and the log a diagnostic option clicked
// in a later pass sends one.
struct CloseCase {
    const char* name;
    void (*close)(App&);
};
inline void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const CloseCase kCloses[] = {
    {"CloseBox", [](App& p) {
         p.show(FormId::frmMAINQX7310);
         p.frmMAINQX7310().close();
     }},
    {"FileClose", [](App& p) {
         p.show(FormId::frmMAINQX7310);
         p.frmMAINQX7310().mnuClose->trigger();
     }},
};

class RegisterWindowClosedDuringARun : public RunSafety,
                                       public ::testing::WithParamInterface<std::tuple<RunCase, CloseCase>> {};

TEST_P(RegisterWindowClosedDuringARun, StaysLoadedHiddenUntilTheRunEnds)
{
    const auto& [runCase, closeCase] = GetParam();
    const auto option = [](App& p) { p.frmDIAG().optDIAGA->at(1)->click(); };
    const Outcome quiet = runOnce(runCase.run, nullptr, option);
    ASSERT_FALSE(quiet.rows.empty());

    const Outcome closed = runOnce(runCase.run, closeCase.close, option);
    EXPECT_EQ(closed.calls, quiet.calls) << "no start-up between the run's requests";
    EXPECT_EQ(closed.rows, quiet.rows);
    EXPECT_EQ(closed.boxes, quiet.boxes);
    EXPECT_EQ(rec.processEnd->ends, 0) << "the run's window is still on screen";
    flushDeletes();
    EXPECT_FALSE(program().registry().isLoaded<frmMAINQX7310>()) << "unloaded once the run was over";

    // The next word loads it again, start-up and all, and goes out last.
    clearLog();
    program().SPIout(0x0A1234);
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().front().call, usblink::Call::Search);
    EXPECT_EQ(words().front(), 0x012200);
    EXPECT_EQ(words().back(), 0x0A1234);
    EXPECT_FALSE(program().frmMAINQX7310().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Table, RegisterWindowClosedDuringARun,
                         ::testing::Combine(::testing::ValuesIn(kRuns), ::testing::ValuesIn(kCloses)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(RunSafety, ARegisterWindowShownAgainDuringTheRunStaysOpen)
{
    prepare();
    App& p = program();
    int passes = 0;
    rec.eventPass->onPass = [&] {
        ++passes;
        if (passes == 2) {
            p.show(FormId::frmMAINQX7310);
            p.frmMAINQX7310().mnuClose->trigger();
        }
        if (passes == 3)
            p.frmMain().Command6->click();   // LOAD DACS shows it again
    };
    p.frmMeasure().timeRun->cmdPlotit->click();
    rec.eventPass->onPass = nullptr;
    flushDeletes();
    ASSERT_TRUE(p.registry().isLoaded<frmMAINQX7310>());
    EXPECT_TRUE(p.frmMAINQX7310().isVisible());
    clearLog();
    p.SPIout(0x0A1234);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x0A1234}));
}

TEST_F(RunSafety, OutsideARunTheClosedRegisterWindowUnloadsAtOnce)
{
    App& p = program();
    p.show(FormId::frmMAINQX7310);
    p.frmMAINQX7310().mnuClose->trigger();
    EXPECT_FALSE(p.registry().isLoaded<frmMAINQX7310>());
}

// A delay another window sets during a sweep or time run (the diagnostics window's interval list,
// or its load, sets the rest wait alone) waits for the next run: the run's waits and its time
// column keep the delays it started with.
void userPick(forms::Combo& list, int index)
{
    list.setCurrentIndex(index);
    emit list.activated(index);
}

struct DelayCase {
    const char* name;
    void (*before)(App&);    // before the run
    void (*during)(App&);    // in the run's second event pass
};
inline void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

const DelayCase kDelays[] = {
    {"IntervalList", [](App&) {}, [](App& p) { userPick(*p.frmDIAG().tempSensor->cboDelay, 7); }},   // "2000ms"
    {"DiagnosticsWindowLoad",
     [](App& p) {
         p.frmDIAG().mnuClose->trigger();
         userPick(*p.frmMeasure().cboDela, 2);
     },
     [](App& p) { p.show(FormId::frmDIAG); }},
};

class DelayChangedElsewhere : public RunSafety,
                              public ::testing::WithParamInterface<std::tuple<RunCase, DelayCase>> {
protected:
    struct Timing {
        int clockReads = 0;
        std::vector<std::string> rows;
    };
    Timing runWith(Kind run, bool change)
    {
        make({});
        prepare();
        const DelayCase& c = std::get<1>(GetParam());
        c.before(program());
        Timing out;
        int passes = 0;
        rec.eventPass->onPass = [&] {
            if (++passes == 2 && change)
                c.during(program());
        };
        rec.clock->onRead = [&] { ++out.clockReads; };
        frmMeasure& m = program().frmMeasure();
        if (run == Kind::Sweep)
            m.sweep->cmdPlot->click();
        else
            m.timeRun->cmdPlotit->click();
        rec.eventPass->onPass = nullptr;
        rec.clock->onRead = nullptr;
        out.rows = printable(rowsOf(run == Kind::Sweep ? m.sweep->List1 : m.timeRun->List2));
        return out;
    }
};

TEST_P(DelayChangedElsewhere, LeavesTheRunningRunsWaitsAndTimes)
{
    const Kind run = std::get<0>(GetParam()).run;
    const Timing quiet = runWith(run, false);
    const float rest = program().RestDelay;
    const Timing changed = runWith(run, true);
    ASSERT_NE(program().RestDelay, rest) << "the other window did set the shared rest wait";
    EXPECT_EQ(changed.clockReads, quiet.clockReads);
    EXPECT_EQ(changed.rows, quiet.rows);
    // The next run waits by the new value.
    const float now = program().RestDelay;
    int reads = 0;
    rec.clock->onRead = [&] { ++reads; };
    if (run == Kind::Sweep)
        program().frmMeasure().sweep->cmdPlot->click();
    else
        program().frmMeasure().timeRun->cmdPlotit->click();
    rec.clock->onRead = nullptr;
    EXPECT_EQ(program().RestDelay, now);
    EXPECT_NE(reads, quiet.clockReads);
}

const RunCase kMeasureRuns[] = {{"Sweep", Kind::Sweep}, {"TimeRun", Kind::TimeRun}};

INSTANTIATE_TEST_SUITE_P(Table, DelayChangedElsewhere,
                         ::testing::Combine(::testing::ValuesIn(kMeasureRuns), ::testing::ValuesIn(kDelays)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class RunStarterDuringARun : public RunSafety, public ::testing::WithParamInterface<std::tuple<RunCase, PressCase>> {};

TEST_P(RunStarterDuringARun, IsRefusedAndTheRunGoesOnAsWithoutIt)
{
    const auto& [runCase, pressCase] = GetParam();
    const Outcome quiet = runOnce(runCase.run, nullptr);
    ASSERT_FALSE(quiet.rows.empty());
    EXPECT_EQ(program().run().refused(), 0);

    const Outcome pressed = runOnce(runCase.run, pressCase.press);
    EXPECT_EQ(program().run().refused(), 1) << "the press was refused";
    EXPECT_EQ(pressed.calls, quiet.calls) << "nothing sent between the run's requests";
    EXPECT_EQ(pressed.rows, quiet.rows);
    EXPECT_EQ(pressed.boxes, quiet.boxes);
    EXPECT_FALSE(program().run().running());
}

INSTANTIATE_TEST_SUITE_P(Table, RunStarterDuringARun,
                         ::testing::Combine(::testing::ValuesIn(kRuns), ::testing::ValuesIn(kRunStarters)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class LivePressDuringARun : public RunSafety,
                            public ::testing::WithParamInterface<std::tuple<RunCase, LivePressCase>> {};

TEST_P(LivePressDuringARun, SendsItsWordsBetweenTwoPointsAsOutsideARun)
{
    const auto& [runCase, pressCase] = GetParam();
    std::vector<std::string> alone;
    for (const usblink::Record& r : pressedAlone(pressCase.press))
        alone.push_back(usblink::traceLine(r));
    std::vector<std::string> sent;
    for (const usblink::Record& r : calls())
        sent.push_back(brief(r));
    EXPECT_EQ(sent, pressCase.sends) << "outside a run";

    const Outcome quiet = runOnce(runCase.run, nullptr);
    const Outcome pressed = runOnce(runCase.run, pressCase.press);
    EXPECT_EQ(program().run().refused(), 0);
    ASSERT_LE(pressed.pressFrom, quiet.calls.size());
    const auto at = pressed.calls.begin() + static_cast<std::ptrdiff_t>(pressed.pressFrom);
    EXPECT_EQ(std::vector<std::string>(pressed.calls.begin(), at),
              std::vector<std::string>(quiet.calls.begin(), quiet.calls.begin() + static_cast<std::ptrdiff_t>(pressed.pressFrom)))
        << "the run as without the press up to it";
    EXPECT_EQ(std::vector<std::string>(at, pressed.calls.begin() + static_cast<std::ptrdiff_t>(pressed.pressTo)), alone)
        << "the press's own calls, in one piece, as outside a run";
    EXPECT_GT(pressed.calls.size(), pressed.pressTo) << "the run's next points follow";
    // The run keeps its points, whatever the press did to the device under them.
    EXPECT_EQ(pressed.rows.size(), quiet.rows.size());
    EXPECT_FALSE(program().run().running());
}

INSTANTIATE_TEST_SUITE_P(Table, LivePressDuringARun,
                         ::testing::Combine(::testing::ValuesIn(kRuns), ::testing::ValuesIn(kLivePresses)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(RunSafety, TheTestSequencesWriteAgainOnceTheRunIsOver)
{
    prepare();
    frmMeasure& m = program().frmMeasure();
    int passes = 0;
    rec.eventPass->onPass = [&] {
        if (++passes == 2)
            m.settling->cmdRangeChange->click();
    };
    m.sweep->cmdPlot->click();
    rec.eventPass->onPass = nullptr;
    const int32_t pmu = program().PmuWord & 0x287FF;   // both lists unpicked: range 0
    clearLog();
    m.settling->cmdRangeChange->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{pmu, 0x080000, pmu}));
    clearLog();
    m.settling->cmdWRITESET->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{program().PmuWord & ~0x380F, 0x080000, 0x088000}));
}

TEST_F(RunSafety, ACopyDuringASweepHoldsEveryRowMeasuredSoFar)
{
    prepare();
    frmMeasure& m = program().frmMeasure();
    m.sweep->txtstep->setText(QStringLiteral("100"));   // 101 points
    std::vector<QString> copies;
    int passes = 0;
    rec.eventPass->onPass = [&] {
        ++passes;
        if (passes == 1 || passes == 40 || passes == 101) {
            m.cmdCOPYTOCLIP->click();
            copies.push_back(rec.clipboard->content);
        }
    };
    m.sweep->cmdPlot->click();
    rec.eventPass->onPass = nullptr;
    const QStringList rows = rowsOf(m.sweep->List1);
    ASSERT_EQ(rows.size(), 2 * 100 + 4);
    ASSERT_EQ(copies.size(), 3u);
    // The pass after point k - 1 sees the header and k data rows, in the list's own order.
    const int measured[] = {1, 40, 101};
    for (size_t c = 0; c < copies.size(); ++c) {
        const QStringList lines = copies[c].split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), measured[c] + 2) << c;   // ... and the empty text after the last CR LF
        EXPECT_EQ(lines.mid(0, measured[c] + 1), rows.mid(0, measured[c] + 1)) << c;
        EXPECT_TRUE(lines.last().isEmpty()) << c;
    }
    // After the sweep the copy holds the whole list.
    m.cmdCOPYTOCLIP->click();
    EXPECT_EQ(rec.clipboard->content, rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

}  // namespace
