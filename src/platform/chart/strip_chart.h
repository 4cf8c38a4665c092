#pragma once
// The strip chart: a line of values against their point numbers, on Qt Charts. The windows drive
// it by the members they set; every setting is kept so that a test can read it back.
#include <QColor>
#include <QtCharts/QChartView>
#include <functional>
#include <map>
#include <vector>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace chart {

// Members the windows set, by number.
namespace member {
constexpr int Redraw = 30;
constexpr int Further = 16;
constexpr int PointCount = 22;
constexpr int SecondPointCount = 11;
constexpr int XMin = 102;
constexpr int XMax = 101;
constexpr int YMax = 64;
constexpr int YMin = 65;
constexpr int SecondYMax = 33;
constexpr int SecondYMin = 32;
constexpr int TraceColour = 14;
constexpr int Markers = 21;   // 0 none, 3 point markers
constexpr int Handles = 85;
}  // namespace member

class StripChart : public QChartView {
    Q_OBJECT
public:
    StripChart(QWidget* parent, const QString& name);

    // Sets a member; the known ones change the display at once.
    void setMember(int number, double value);
    double memberValue(int number) const;
    // Every setting in the order made: (member, value); a clear is member 120, a plot 122, an append 119.
    const std::vector<std::pair<int, double>>& settings() const { return settings_; }
    void forgetSettings() { settings_.clear(); }

    void clear();                                   // method 120
    void plot(const std::vector<double>& values);   // method 122: the whole array at once
    void append(double value);                      // method 119

    int pointCount() const { return static_cast<int>(values_.size()); }
    const std::vector<double>& values() const { return values_; }
    QColor traceColour() const;
    // Where point n (1-based) is drawn, for a click on it.
    QPoint positionOf(int n) const;

    // The user chose point x (1-based).
    std::function<void(double x)> PointSelected;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void redraw();
    void setAxes();
    size_t firstShown() const;
    bool scrolling_ = false;
    std::vector<double> values_;
    std::map<int, double> members_;
    std::vector<std::pair<int, double>> settings_;
    QLineSeries* line_;
    QScatterSeries* markers_;
    QValueAxis* x_;
    QValueAxis* y_;
};

// A colour in the blue-green-red order of a 32-bit colour value.
QColor fromBgr(uint32_t value);

}  // namespace chart
