#include "platform/chart/strip_chart.h"

#include <QMouseEvent>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Markers stay small so that the line still shows between them at a thousand points.
constexpr qreal kMarkerSize = 4.0;
// A press this close to the plot area still counts as on it (a marker's reach).
constexpr qreal kPressReach = 4.0;

}  // namespace

QColor fromBgr(uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The view is built with its chart: a view built without one makes a default chart that a later
// setChart releases without deleting.
StripChart::StripChart(QWidget* parent, const QString& name) : QChartView(new QChart, parent)
{
    setObjectName(name);
    // Points are chosen by this view alone: the scene's items get no mouse events.
    setInteractive(false);
    QChart* c = chart();
    c->legend()->hide();
    c->setMargins(QMargins(4, 4, 4, 4));
    // One line series: its own point markers are painted with the line, no item per point.
    line_ = new QLineSeries(c);
    line_->setMarkerSize(kMarkerSize);
    c->addSeries(line_);
    x_ = new QValueAxis(c);
    y_ = new QValueAxis(c);
    x_->setLabelFormat(QStringLiteral("%g"));
    y_->setLabelFormat(QStringLiteral("%g"));
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    line_->attachAxis(x_);
    line_->attachAxis(y_);
    setRenderHint(QPainter::Antialiasing);
    setXRange(0, 100);
    setYRange(0, 1);
}

void StripChart::clear()
{
    values_.clear();
    scrolledOut_ = 0;
    scrolling_ = true;
    redraw();
}

void StripChart::setPointCount(int count)
{
    count = std::max(1, count);
    if (count == pointCount_)
        return;
    const size_t before = shownFrom();
    pointCount_ = count;
    if (shownFrom() != before)
        redraw();
}

void StripChart::setXRange(double min, double max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    x_->setRange(min, max > min ? max : min + 1);
    if (min != x0_) {
        x0_ = min;
        redraw();
    }
}

void StripChart::setYRange(double min, double max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    if (max < min)
        std::swap(min, max);
    y_->setRange(min, max > min ? max : min + 1);
}

void StripChart::setTraceColour(const QColor& colour)
{
    line_->setColor(colour);
}

void StripChart::setMarkers(bool on)
{
    line_->setPointsVisible(on);
}

void StripChart::plot(const std::vector<double>& values)
{
    values_ = values;
    scrolledOut_ = 0;
    scrolling_ = false;
    redraw();
}

void StripChart::append(double value)
{
    // Appending to a plotted array carries it on, scrolling from now.
    scrolling_ = true;
    values_.push_back(value);
    // Values scrolled out of view go in batches, so an append costs no more than the redraw.
    const size_t keep = static_cast<size_t>(pointCount_);
    if (values_.size() > 2 * keep) {
        const size_t drop = values_.size() - keep;
        values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(drop));
        scrolledOut_ += drop;
    }
    redraw();
}

double StripChart::xMin() const { return x_->min(); }
double StripChart::xMax() const { return x_->max(); }
double StripChart::yMin() const { return y_->min(); }
double StripChart::yMax() const { return y_->max(); }

QColor StripChart::traceColour() const
{
    return line_->color();
}

bool StripChart::markers() const
{
    return line_->pointsVisible();
}

std::vector<double> StripChart::values() const
{
    return {values_.begin() + static_cast<std::ptrdiff_t>(shownFrom()), values_.end()};
}

int StripChart::firstPoint() const
{
    return static_cast<int>(scrolledOut_ + shownFrom()) + 1;
}

size_t StripChart::shownFrom() const
{
    // Appended values scroll: the newest, as many as the point count. A plotted array shows whole.
    const size_t shown = static_cast<size_t>(pointCount_);
    if (!scrolling_ || values_.size() <= shown)
        return 0;
    return values_.size() - shown;
}

void StripChart::redraw()
{
    const size_t first = shownFrom();
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(values_.size() - first));
    for (size_t i = first; i < values_.size(); ++i)
        points.append(QPointF(x0_ + static_cast<double>(i - first), values_[i]));
    line_->replace(points);
}

QPoint StripChart::positionOf(int n) const
{
    const int k = n - firstPoint();
    const size_t shown = values_.size() - shownFrom();
    if (k < 0 || static_cast<size_t>(k) >= shown)
        return {};
    const QPointF value(x0_ + k, values_[shownFrom() + static_cast<size_t>(k)]);
    return mapFromScene(chart()->mapToScene(chart()->mapToPosition(value, line_)));
}

void StripChart::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || values_.empty() || !PointSelected)
        return;
    // A press on the plot, or within a marker's reach of it, picks the point nearest in X; one on
    // the axis labels or the margins picks nothing.
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    const QRectF plot = chart()->plotArea();
    if (plot.isEmpty() || !plot.adjusted(-kPressReach, -kPressReach, kPressReach, kPressReach).contains(at))
        return;
    const double x = chart()->mapToValue(at, line_).x();
    if (!std::isfinite(x))
        return;
    const double last = static_cast<double>(values_.size() - shownFrom() - 1);
    const double k = std::clamp(std::round(x - x0_), 0.0, last);
    PointSelected(static_cast<double>(firstPoint()) + k);
}

}  // namespace chart
