#pragma once
// The force-voltage sweep, the first tab of the measurement window: start, end and step boxes,
// PLOT, the result list, the extremes and the chart with its point readout. The tab's "?" label,
// copy button and help frame are the window's.
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class MeasureTabs;
class QHBoxLayout;
class QSplitter;
class QStackedLayout;
class QVBoxLayout;
class QWidget;
namespace chart { class StripChart; }
namespace forms { class Button; class Entry; class Frame; class ListBox; class TabControl; }

class SweepPanel {
public:
    explicit SweepPanel(MeasureTabs& window);
    ~SweepPanel();

    // ---- public operation of the window ----
    void SweepV(float gain, int32_t il);

    // ---- handlers ----
    void cmdPlot_Click();
    void Strip1_PointSelected(double x);
    void txtstartV_KeyPress(int& keyAscii);
    void txtendV_KeyPress(int& keyAscii);
    void txtstep_KeyPress(int& keyAscii);

    // Rows measured but not yet in List1 go in now (a copy during a sweep takes every row).
    void flushRows();

    // ---- controls ----
    forms::Entry* txtstartV = nullptr;
    forms::Entry* txtendV = nullptr;
    forms::Entry* txtstep = nullptr;
    forms::Entry* txtstart = nullptr;
    forms::Entry* txtend = nullptr;
    forms::Entry* txtstepcode = nullptr;
    forms::Button* cmdPlot = nullptr;
    forms::Frame* fraMinMax = nullptr;
    forms::Entry* txtmin = nullptr;
    forms::Entry* txtMax = nullptr;
    forms::Entry* txtdifff = nullptr;
    forms::Frame* fraXY = nullptr;
    forms::Entry* Text2 = nullptr;
    forms::Entry* Text3 = nullptr;
    forms::ListBox* List1 = nullptr;
    forms::TabControl* SSTab2 = nullptr;
    chart::StripChart* Strip1 = nullptr;
    // The list's side (entries, extremes, readout, list and copy button) and the chart's.
    QSplitter* splitter = nullptr;

    // Where the window puts the tab's own parts: the "?" label after PLOT, the copy button under
    // the list, the help frame over the chart.
    QHBoxLayout* plotRow = nullptr;
    QVBoxLayout* listColumn = nullptr;
    QWidget* chartPage = nullptr;
    QStackedLayout* chartStack = nullptr;

    // ---- sweep arrays, indices 0..N of the last sweep (AdcVolts and MeasVolts are the window's) ----
    std::vector<double> SweepCodes, SweepVolts, SweepCurrent, LinearityError;

private:
    struct Plan;
    struct Points;

    // The steps of a sweep, in the order it takes them.
    std::optional<Plan> planSweep(float gain, int32_t il);
    bool measurePoints(const Plan& plan, Points& points);
    void measurePoint(const Plan& plan, Points& points, int conversions);
    void showExtremesAndChart(const Plan& plan, const Points& points);
    void addLinearityRows(const Plan& plan, Points& points);

    // Rows, the WRITE and the READ box reach the window a few times a second rather than point by
    // point: each addition makes the list lay out all its rows again at the next event pass, and
    // each box text costs a repaint, which a long sweep cannot afford.
    bool passEvents();
    void flushDisplays();
    QStringList rows_;
    QString writeText_, readText_;
    std::chrono::steady_clock::time_point lastFlush_;

    MeasureTabs& w_;
};
