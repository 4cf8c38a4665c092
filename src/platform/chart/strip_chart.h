#pragma once
// The strip chart: a line of values against their point numbers, on Qt Charts. The windows set
// it by role; a plotted array is drawn whole, appended values scroll through a fixed number of
// points. Whatever the number of calls, the chart holds at most its points.
//
// The chart keeps its values, ranges, colour and markers itself and answers from them. Its
// series and axes are made the first time it is shown (most charts of a window lie on pages no
// one has opened yet), and its line is redrawn when it is painted: a plotted array at once, values
// that a run appends one a pass a few times an interval at most (forms::RefreshPacer).
#include "platform/forms/refresh_pacer.h"

#include <QColor>
#include <QStringList>
#include <QtCharts/QChartView>
#include <functional>
#include <vector>

class QCategoryAxis;
class QLineSeries;

namespace chart {

// The ticks of an axis: 1, 2 or 5 times a power of ten apart, all within [min, max], at most
// most + 1 of them, each labelled in the axis's one form: engineering notation, the common power
// of a thousand as a unit prefix ("-200µ", "0", "200µ"; plain numbers from 1 up to 99999).
struct Ticks {
    std::vector<double> values;
    QStringList labels;
};
Ticks roundTicks(double min, double max, int most);

class StripChart : public QChartView {
    Q_OBJECT
public:
    StripChart(QWidget* parent, const QString& name);

    // ---- settings ----
    void clear();                               // no points; appended values start afresh
    void setPointCount(int count);              // appended values kept in view (at least 1)
    void setXRange(double min, double max);     // the first point in view stands at min
    void setYRange(double min, double max);     // either order; limits that are no numbers are ignored
    void setTraceColour(const QColor& colour);  // the line and its markers
    void setMarkers(bool on);                   // a small dot at every point

    // ---- data ----
    void plot(const std::vector<double>& values);   // the whole array, shown whole
    void append(double value);                      // one value; the newest point-count values show

    // ---- what the chart shows ----
    int pointCount() const { return pointCount_; }
    double xMin() const { return xMin_; }
    double xMax() const { return xMax_; }
    double yMin() const { return yMin_; }
    double yMax() const { return yMax_; }
    QColor traceColour() const;
    bool markers() const { return markers_; }
    std::vector<double> values() const;   // the values in view, oldest first
    int firstPoint() const;               // the 1-based number of the first value in view
    // Where point n (1-based) is drawn, for a click on it; null when it is not in view.
    QPoint positionOf(int n) const;
    // The chart with its series and axes, made now if it has not been shown yet.
    QChart* chart() const;

    // The user chose point x (1-based, always a whole number in view).
    std::function<void(double x)> PointSelected;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();
    // The plot area at fixed margins (room for the widest label of its kind, so that the plot
    // does not move as labels change), the axes' ranges and their ticks.
    void layOut();
    // The values changed: the line follows at the next paint; appended values (paced) at the
    // next paint the interval has room for, or at its end.
    void invalidate(bool paced = false);
    void refresh();
    size_t shownFrom() const;   // index into values_ of the first value in view

    std::vector<double> values_;
    size_t scrolledOut_ = 0;    // appended values dropped from the front of values_
    bool scrolling_ = false;    // values_ was appended to, not plotted
    int pointCount_ = 100;
    double x0_ = 0;             // X of the first value in view
    double xMin_ = 0, xMax_ = 100, yMin_ = 0, yMax_ = 1;
    QColor colour_;             // invalid until set: the theme's colour
    bool markers_ = false;

    // Made by build(); null before.
    QLineSeries* line_ = nullptr;
    QCategoryAxis* x_ = nullptr;
    QCategoryAxis* y_ = nullptr;
    bool stale_ = false;        // the series does not show values_ yet
    bool urgent_ = false;       // ... and the next paint must show them
    bool thinned_ = false;      // the series holds fewer points than values_ (see refresh)
    forms::RefreshPacer pacer_{[this] {
        if (stale_)
            refresh();
    }};
};

// A colour given in the blue-green-red order of a 32-bit colour value.
QColor fromBgr(uint32_t value);

}  // namespace chart
