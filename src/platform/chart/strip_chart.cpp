#include "platform/chart/strip_chart.h"

#include <QMouseEvent>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

namespace chart {

QColor fromBgr(uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The view is built with its chart: a view built without one makes a default chart that a later
// setChart releases without deleting.
StripChart::StripChart(QWidget* parent, const QString& name) : QChartView(new QChart, parent)
{
    setObjectName(name);
    QChart* c = chart();
    c->legend()->hide();
    c->setMargins(QMargins(4, 4, 4, 4));
    line_ = new QLineSeries(c);
    markers_ = new QScatterSeries(c);
    markers_->setMarkerSize(6);
    markers_->setVisible(false);
    c->addSeries(line_);
    c->addSeries(markers_);
    x_ = new QValueAxis(c);
    y_ = new QValueAxis(c);
    x_->setLabelFormat(QStringLiteral("%g"));
    y_->setLabelFormat(QStringLiteral("%g"));
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    for (auto* s : {static_cast<QXYSeries*>(line_), static_cast<QXYSeries*>(markers_)}) {
        s->attachAxis(x_);
        s->attachAxis(y_);
    }
    setRenderHint(QPainter::Antialiasing);
    members_[member::XMin] = 0;
    members_[member::XMax] = 100;
    members_[member::YMin] = 0;
    members_[member::YMax] = 1;
    members_[member::PointCount] = 100;
    redraw();
}

void StripChart::setMember(int number, double value)
{
    members_[number] = value;
    settings_.emplace_back(number, value);
    switch (number) {
    case member::TraceColour: {
        const QColor c = fromBgr(static_cast<uint32_t>(value));
        line_->setColor(c);
        markers_->setColor(c);
        break;
    }
    case member::Markers:
        markers_->setVisible(value != 0);
        // The marker series holds points only while it is shown.
        redraw();
        break;
    case member::XMax:
    case member::YMin:
    case member::YMax:
        setAxes();
        break;
    case member::XMin:
    case member::PointCount:
        redraw();
        break;
    default:
        break;
    }
}

double StripChart::memberValue(int number) const
{
    auto it = members_.find(number);
    return it == members_.end() ? 0.0 : it->second;
}

QColor StripChart::traceColour() const
{
    return line_->color();
}

void StripChart::clear()
{
    settings_.emplace_back(120, 0);
    values_.clear();
    scrolling_ = true;
    redraw();
}

void StripChart::plot(const std::vector<double>& values)
{
    settings_.emplace_back(122, static_cast<double>(values.size()));
    values_ = values;
    scrolling_ = false;
    redraw();
}

void StripChart::append(double value)
{
    settings_.emplace_back(119, value);
    values_.push_back(value);
    scrolling_ = true;
    redraw();
}

size_t StripChart::firstShown() const
{
    // Appended values scroll: the newest, as many as the point count. A plotted array shows whole.
    const int shown = std::max(1, static_cast<int>(memberValue(member::PointCount)));
    if (!scrolling_ || values_.size() <= static_cast<size_t>(shown))
        return 0;
    return values_.size() - shown;
}

void StripChart::redraw()
{
    // The first point shown stands at the X minimum.
    const size_t first = firstShown();
    const double x0 = memberValue(member::XMin);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(values_.size() - first));
    for (size_t i = first; i < values_.size(); ++i)
        points.append(QPointF(x0 + static_cast<double>(i - first), values_[i]));
    line_->replace(points);
    markers_->replace(markers_->isVisible() ? points : QList<QPointF>());
    setAxes();
}

void StripChart::setAxes()
{
    double lo = memberValue(member::XMin), hi = memberValue(member::XMax);
    if (!(hi > lo))
        hi = lo + 1;
    x_->setRange(lo, hi);
    lo = memberValue(member::YMin);
    hi = memberValue(member::YMax);
    if (hi < lo)
        std::swap(lo, hi);
    if (!(hi > lo))
        hi = lo + 1;
    y_->setRange(lo, hi);
}

QPoint StripChart::positionOf(int n) const
{
    const size_t first = firstShown();
    const size_t i = static_cast<size_t>(n - 1);
    if (n < 1 || i >= values_.size() || i < first)
        return {};
    const QPointF value(memberValue(member::XMin) + static_cast<double>(i - first), values_[i]);
    const QPointF scene = chart()->mapToPosition(value, line_);
    return mapFromScene(scene);
}

void StripChart::mousePressEvent(QMouseEvent* event)
{
    QChartView::mousePressEvent(event);
    if (values_.empty() || !PointSelected)
        return;
    // A click anywhere in the plot picks the nearest point by its X position.
    const QPointF value = chart()->mapToValue(mapToScene(event->position().toPoint()), line_);
    const size_t first = firstShown();
    const double offset = std::round(value.x() - memberValue(member::XMin));
    const double last = static_cast<double>(values_.size() - 1 - first);
    const double k = std::clamp(offset, 0.0, last);
    PointSelected(static_cast<double>(first) + k + 1.0);
}

}  // namespace chart
