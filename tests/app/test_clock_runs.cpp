// Runs at "No Delay" on the desktop clock anchored just before midnight: every wait lasts what it
// asks (a single-precision clock there steps by 1/128 s, 78 times a 0.1 ms wait), the runs carry
// on across midnight, and the sample-time columns stay the nominal single-precision sums.
#include "diagnostics/diag_window.h"
#include "measure/measure_window.h"
#include "platform/forms/controls.h"
#include "platform/forms/list_box.h"
#include "platform/forms/services.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

constexpr double kTick = 1e-6;   // what the monotonic clock moves at every read

class ClockRuns : public ProgramFixture {
protected:
    // The desktop clock, anchored at that time of day, moving on by kTick at every read.
    void anchorClockAt(double timeOfDay)
    {
        program().services().clock = forms::desktopClock([timeOfDay] { return timeOfDay; },
                                                          [this] { return static_cast<double>(++reads) * kTick; });
        rec.clock = nullptr;
    }

    // The time column of a list's rows 1, 2, 11, 101 and 1001 (those it has), a space between.
    static std::string times(QWidget& window, const char* list, int column, int rows = 5)
    {
        auto* box = control<forms::ListBox>(&window, QLatin1String(list));
        QStringList out;
        for (int row : {1, 2, 11, 101, 1001})
            if (box && row < box->ListCount() && out.size() < rows)
                out << box->List(row).split(QLatin1Char('\t')).value(column);
        return out.join(QLatin1Char(' ')).toStdString();
    }

    // Reads of the clock per wait, at most: the 0.1 ms itself, the start and the last read.
    static constexpr long kReadsPerWait = static_cast<long>(0.0001 / kTick) + 3;

    long reads = 0;
};

TEST_F(ClockRuns, TimeRunAndSweepWaitTheirTenthOfAMillisecondAcrossMidnight)
{
    anchorClockAt(86399.995);
    QWidget& w = program().frmMeasure();
    w.show();
    pick(control<forms::Combo>(&w, QStringLiteral("cboDela")), 0);     // No Delay
    pick(control<forms::Combo>(&w, QStringLiteral("cboMDelay")), 0);   // No Delay
    control<forms::TabControl>(&w, QStringLiteral("SSTab1"))->setTab(1);
    reads = 0;
    control<QAbstractButton>(&w, QStringLiteral("cmdPlotit"))->click();
    // 101 samples, each a settle wait of no time (two reads) and a rest wait of 0.1 ms.
    EXPECT_LE(reads, 101 * (kReadsPerWait + 2));
    EXPECT_GE(reads, 101 * (kReadsPerWait - 3 + 2));
    EXPECT_LT(program().services().clock->timer(), 1.0) << "the run went on past midnight";
    EXPECT_EQ(times(w, "List2", 3), "0 0.0001 0.0009999999 0.00999999");

    control<forms::TabControl>(&w, QStringLiteral("SSTab1"))->setTab(0);
    enter(control<forms::Entry>(&w, QStringLiteral("txtstartV")), QStringLiteral("0"));
    enter(control<forms::Entry>(&w, QStringLiteral("txtendV")), QStringLiteral("1"));
    enter(control<forms::Entry>(&w, QStringLiteral("txtstep")), QStringLiteral("50"));
    reads = 0;
    control<QAbstractButton>(&w, QStringLiteral("cmdPlot"))->click();
    auto* list = control<forms::ListBox>(&w, QStringLiteral("List1"));
    ASSERT_GT(list->ListCount(), 12);
    const int points = (list->ListCount() - 2) / 2;
    EXPECT_LE(reads, 2L * points * kReadsPerWait);
    EXPECT_EQ(times(w, "List1", 7, 3), "0 0.0001 0.0009999999");
}

TEST_F(ClockRuns, ThermalLogWaitsItsTenthOfAMillisecondAcrossMidnight)
{
    anchorClockAt(86399.95);   // midnight about halfway through the log
    QWidget& w = program().frmDIAG();
    w.show();
    auto* delay = control<forms::Combo>(&w, QStringLiteral("cboDelay"));
    pick(delay, delay->findText(QStringLiteral("No Delay")));
    reads = 0;
    control<QAbstractButton>(&w, QStringLiteral("cmdPLOTTEMP"))->click();
    // 1001 samples, each a wait counted from the read before its event pass.
    EXPECT_LE(reads, 1001 * kReadsPerWait);
    EXPECT_LT(program().services().clock->timer(), 1.0) << "the log went on past midnight";
    EXPECT_EQ(times(w, "List2", 0), "0 0.0001 0.0009999999 0.00999999 0.1000011");
}

}  // namespace
