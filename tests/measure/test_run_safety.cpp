// Presses during a run: a sweep, a time run or a thermal log lets events pass once per point, and
// nothing pressed then may start another run or write to the device between the run's requests.
// A copy pressed then takes every row measured so far.
#include "diagnostics/diag_window.h"
#include "measure/measure_window.h"
#include "measure/sweep_panel.h"
#include "measure/settling.h"
#include "measure/time_run.h"
#include "platform/usblink/trace.h"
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

// Every button of the two windows that starts a run, a test sequence or a write.
const PressCase kPresses[] = {
    {"Update", [](App& p) { p.frmMeasure().settling->cmdRangeChange->click(); }},
    {"WriteDacCodes", [](App& p) { p.frmMeasure().settling->cmdWRITESET->click(); }},
    {"SweepPlot", [](App& p) { p.frmMeasure().sweep->cmdPlot->click(); }},
    {"TimePlot", [](App& p) { p.frmMeasure().timeRun->cmdPlotit->click(); }},
    {"TakeTempReadings", [](App& p) { p.frmDIAG().cmdPLOTTEMP->click(); }},
    {"ReadTemps", [](App& p) { p.frmDIAG().cmdReadI2C->click(); }},
    {"WriteDiagReg", [](App& p) { p.frmDIAG().cmdWRITEDIAGREG->click(); }},
    {"WriteTo", [](App& p) { p.frmDIAG().cmdwriteTempSensor->click(); }},
    {"Reset", [](App& p) { p.frmDIAG().cmdRESET->click(); }},
};

// What a run leaves: every link call it made, as trace lines, and its result list.
struct Outcome {
    std::vector<std::string> calls;
    std::vector<std::string> rows;
    size_t boxes = 0;
};

class RunSafety : public ProgramFixture {
protected:
    // Both windows open, a range whose clamps pass the load's current, a sensor write ready.
    void prepare()
    {
        rec.clock->step = 0.01f;
        frmDIAG& d = program().frmDIAG();
        d.txtPTR->setText(QStringLiteral("0A"));
        d.txtdata->setText(QStringLiteral("05"));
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
    Outcome runOnce(Kind run, void (*press)(App&))
    {
        make({});
        prepare();
        int passes = 0;
        rec.eventPass->onPass = [&] {
            ++passes;
            if (passes == 2 && press)
                press(program());
            if (run == Kind::ThermalLog && passes == 4)
                program().frmDIAG().Check1->click();
        };
        frmMeasure& m = program().frmMeasure();
        switch (run) {
        case Kind::Sweep: m.sweep->cmdPlot->click(); break;
        case Kind::TimeRun: m.timeRun->cmdPlotit->click(); break;
        case Kind::ThermalLog: program().frmDIAG().cmdPLOTTEMP->click(); break;
        }
        rec.eventPass->onPass = nullptr;
        EXPECT_GE(passes, 4);
        Outcome out;
        for (const usblink::Record& r : calls())
            out.calls.push_back(usblink::traceLine(r));
        switch (run) {
        case Kind::Sweep: out.rows = printable(rowsOf(m.sweep->List1)); break;
        case Kind::TimeRun: out.rows = printable(rowsOf(m.timeRun->List2)); break;
        case Kind::ThermalLog: out.rows = printable(rowsOf(program().frmDIAG().List2)); break;
        }
        out.boxes = boxes().size();
        return out;
    }
};

class PressDuringARun : public RunSafety, public ::testing::WithParamInterface<std::tuple<RunCase, PressCase>> {};

TEST_P(PressDuringARun, IsIgnoredAndTheRunGoesOnAsWithoutIt)
{
    const auto& [runCase, pressCase] = GetParam();
    const Outcome quiet = runOnce(runCase.run, nullptr);
    ASSERT_FALSE(quiet.rows.empty());
    EXPECT_EQ(program().run().refused(), 0);

    const Outcome pressed = runOnce(runCase.run, pressCase.press);
    EXPECT_EQ(program().run().refused(), 1) << "the press reached its handler and was refused";
    EXPECT_EQ(pressed.calls, quiet.calls) << "nothing sent between the run's requests";
    EXPECT_EQ(pressed.rows, quiet.rows);
    EXPECT_EQ(pressed.boxes, quiet.boxes);
    EXPECT_FALSE(program().run().running());
}

INSTANTIATE_TEST_SUITE_P(Table, PressDuringARun, ::testing::Combine(::testing::ValuesIn(kRuns), ::testing::ValuesIn(kPresses)),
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
