#pragma once
// The strip chart: a line of values against their point numbers, on Qt Charts. The windows set
// it by role; a plotted array is drawn whole, appended values scroll through a fixed number of
// points. Whatever the number of calls, the chart holds at most its points.
#include <QColor>
#include <QtCharts/QChartView>
#include <functional>
#include <vector>

class QLineSeries;
class QValueAxis;

namespace chart {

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
    double xMin() const;
    double xMax() const;
    double yMin() const;
    double yMax() const;
    QColor traceColour() const;
    bool markers() const;
    std::vector<double> values() const;   // the values in view, oldest first
    int firstPoint() const;               // the 1-based number of the first value in view
    // Where point n (1-based) is drawn, for a click on it; null when it is not in view.
    QPoint positionOf(int n) const;

    // The user chose point x (1-based, always a whole number in view).
    std::function<void(double x)> PointSelected;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void redraw();
    size_t shownFrom() const;   // index into values_ of the first value in view
    std::vector<double> values_;
    size_t scrolledOut_ = 0;    // appended values dropped from the front of values_
    bool scrolling_ = false;    // values_ was appended to, not plotted
    int pointCount_ = 100;
    double x0_ = 0;             // X of the first value in view
    QLineSeries* line_;
    QValueAxis* x_;
    QValueAxis* y_;
};

// A colour given in the blue-green-red order of a 32-bit colour value.
QColor fromBgr(uint32_t value);

}  // namespace chart
