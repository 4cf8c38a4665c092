#include "platform/chart/strip_chart.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <algorithm>
#include <array>
#include <cmath>

namespace chart {

namespace {

// Markers stay small so that the line still shows between them at a thousand points.
constexpr qreal kMarkerSize = 4.0;
// A press this close to the plot area still counts as on it (a marker's reach).
constexpr qreal kPressReach = 4.0;
// Beyond this many points a pixel column of the plot, the line is drawn through each column's
// first, lowest, highest and last point: the same pixels, a series that does not grow with the
// array (a 32767-point line would cost Qt Charts tens of megabytes of outline).
constexpr int kPointsPerColumn = 4;

// The room kept for the labels, whatever they read: the widest Y label of the usual kind, and
// half the widest X label beyond the plot's right edge, where the last X label is centred.
const QString kWidestYLabel = QStringLiteral("-888.888µ");
const QString kWidestXLabel = QStringLiteral("88888");
// Between a label and the plot: the tick and the axis's own padding.
constexpr qreal kLabelGap = 12.0;
// A tick at least this far from the next (pixels), so that labels stay apart; at most so many
// ticks on a large chart.
constexpr qreal kTickSpacingX = 70.0;
constexpr qreal kTickSpacingY = 32.0;
constexpr int kMostTicks = 10;
// The plot reaches this far (pixels) beyond the first and last point, so that their markers show
// whole.
constexpr qreal kMarkerRoom = kMarkerSize / 2 + 2;

// The least a chart may be squeezed to, its labels still apart.
constexpr QSizeF kLeastSize{160, 120};

// The unit prefix of a power of a thousand; an exponent beyond them is written out.
QString prefixOf(int exponent)
{
    static const std::array<const char*, 9> prefixes = {"p", "n", "µ", "m", "", "k", "M", "G", "T"};
    const int i = exponent / 3 + 4;
    if (exponent % 3 == 0 && i >= 0 && i < static_cast<int>(prefixes.size()))
        return QString::fromUtf8(prefixes[i]);
    return QStringLiteral("e%1").arg(exponent);
}

}  // namespace

Ticks roundTicks(double min, double max, int most)
{
    Ticks t;
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min))
        return t;
    most = std::max(1, most);
    // The step: the smallest of 1, 2, 5 x 10^n that leaves at most `most` steps in the range.
    const double raw = (max - min) / most;
    int power = static_cast<int>(std::floor(std::log10(raw)));
    double unit = std::pow(10.0, power);
    int mantissa = 1;
    for (const int m : {1, 2, 5, 10}) {
        if (m * unit >= raw * (1 - 1e-12)) {
            mantissa = m;
            break;
        }
    }
    if (mantissa == 10) {
        mantissa = 1;
        ++power;
        unit *= 10;
    }
    const double step = mantissa * unit;
    // Whole multiples of the step within the range; a multiple that rounding puts a hair outside
    // stands on the limit.
    auto k0 = static_cast<long long>(std::ceil(min / step - 1e-9));
    auto k1 = static_cast<long long>(std::floor(max / step + 1e-9));
    if (!std::isfinite(min / step) || !std::isfinite(max / step) || k1 - k0 > 1000)
        return t;
    double largest = 0;
    for (long long k = k0; k <= k1; ++k) {
        t.values.push_back(std::clamp(static_cast<double>(k) * step, min, max));
        largest = std::max(largest, std::abs(static_cast<double>(k) * step));
    }
    // One form for the axis: the power of a thousand of its largest tick as a prefix (none from 1
    // to 99999), and the decimals its step needs in that unit.
    int exponent = 0;
    if (largest > 0) {
        exponent = 3 * static_cast<int>(std::floor(std::log10(largest) / 3));
        if (largest >= 1 && largest < 1e5)
            exponent = 0;
    }
    const int decimals = std::max(0, exponent - power);
    const QString prefix = prefixOf(exponent);
    const double scale = std::pow(10.0, exponent);
    for (long long k = k0; k <= k1; ++k) {
        const double value = static_cast<double>(k) * step;
        t.labels.append(k == 0 ? QStringLiteral("0") : QString::number(value / scale, 'f', decimals) + prefix);
    }
    return t;
}

QColor fromBgr(uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The view is built with its chart: a view built without one makes a default chart that a later
// setChart releases without deleting. The chart's series and axes wait for build().
StripChart::StripChart(QWidget* parent, const QString& name) : QChartView(new QChart, parent)
{
    setObjectName(name);
    // Points are chosen by this view alone: the scene's items get no mouse events.
    setInteractive(false);
    setRenderHint(QPainter::Antialiasing);
}

void StripChart::build()
{
    if (line_)
        return;
    QChart* c = QChartView::chart();
    c->legend()->hide();
    c->setMargins(QMargins(4, 4, 4, 4));
    // The view takes the chart's least size as its own least; a category axis would ask room for
    // every label side by side. The windows give the charts their least sizes.
    c->setMinimumSize(kLeastSize);
    // One line series: its own point markers are painted with the line, no item per point.
    line_ = new QLineSeries(c);
    line_->setMarkerSize(kMarkerSize);
    c->addSeries(line_);
    // Category axes with their labels on the values: ticks and labels of our own choosing.
    x_ = new QCategoryAxis(c);
    y_ = new QCategoryAxis(c);
    for (QCategoryAxis* axis : {x_, y_})
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    line_->attachAxis(x_);
    line_->attachAxis(y_);
    layOut();
    if (colour_.isValid())
        line_->setColor(colour_);
    line_->setPointsVisible(markers_);
    // A thinned line is thinned for the plot's width.
    connect(c, &QChart::plotAreaChanged, this, [this] {
        if (thinned_)
            invalidate();
    });
    stale_ = true;
}

void StripChart::layOut()
{
    if (!line_)
        return;
    QChart* c = QChartView::chart();
    const QRectF all = c->rect();
    const QMarginsF margins = c->margins();
    const QFontMetricsF xMetrics(x_->labelsFont()), yMetrics(y_->labelsFont());
    const qreal top = margins.top() + yMetrics.height() / 2;
    const qreal bottom = margins.bottom() + xMetrics.height() + kLabelGap;
    const qreal right = margins.right() + xMetrics.horizontalAdvance(kWidestXLabel) / 2;
    qreal left = margins.left() + yMetrics.horizontalAdvance(kWidestYLabel) + kLabelGap;
    const qreal height = std::max<qreal>(1, all.height() - top - bottom);
    const Ticks yTicks = roundTicks(yMin_, yMax_, std::min(kMostTicks, static_cast<int>(height / kTickSpacingY)));
    // A label wider than the room kept for it (a range far from zero) widens the room.
    for (const QString& label : yTicks.labels)
        left = std::max(left, margins.left() + yMetrics.horizontalAdvance(label) + kLabelGap);
    const qreal width = std::max<qreal>(1, all.width() - left - right);
    c->setPlotArea(QRectF(all.left() + left, all.top() + top, width, height));

    const Ticks xTicks = roundTicks(xMin_, xMax_, std::min(kMostTicks, static_cast<int>(width / kTickSpacingX)));
    const qreal pad = width > 2 * kMarkerRoom ? (xMax_ - xMin_) * kMarkerRoom / (width - 2 * kMarkerRoom) : 0;
    auto set = [](QCategoryAxis* axis, double min, double max, const Ticks& ticks) {
        for (const QString& label : axis->categoriesLabels())
            axis->remove(label);
        axis->setRange(min, max);
        axis->setStartValue(min);
        for (size_t i = 0; i < ticks.values.size(); ++i)
            axis->append(ticks.labels[static_cast<qsizetype>(i)], ticks.values[i]);
    };
    set(x_, xMin_ - pad, xMax_ + pad, xTicks);
    set(y_, yMin_, yMax_, yTicks);
}

void StripChart::resizeEvent(QResizeEvent* event)
{
    // A chart with a plot area of its own does not lay out its background for a new size: the
    // chart takes its size laid out as usual, then its plot area again.
    if (line_)
        QChartView::chart()->setPlotArea(QRectF());
    QChartView::resizeEvent(event);
    layOut();
}

QChart* StripChart::chart() const
{
    const_cast<StripChart*>(this)->build();
    return QChartView::chart();
}

void StripChart::showEvent(QShowEvent* event)
{
    build();
    if (stale_)
        pacer_.now();
    QChartView::showEvent(event);
}

bool StripChart::viewportEvent(QEvent* event)
{
    // The line is redrawn for a paint (a grab too); for appended values when the interval has
    // room for it.
    if (event->type() == QEvent::Paint) {
        build();
        if (urgent_)
            pacer_.now();
        else if (stale_)
            pacer_.beforePaint();
    }
    return QChartView::viewportEvent(event);
}

void StripChart::clear()
{
    values_.clear();
    scrolledOut_ = 0;
    scrolling_ = true;
    invalidate();
}

void StripChart::setPointCount(int count)
{
    count = std::max(1, count);
    if (count == pointCount_)
        return;
    const size_t before = shownFrom();
    pointCount_ = count;
    if (shownFrom() != before)
        invalidate();
}

void StripChart::setXRange(double min, double max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    xMin_ = min;
    xMax_ = max > min ? max : min + 1;
    layOut();
    if (min != x0_) {
        x0_ = min;
        invalidate();
    } else if (thinned_) {
        invalidate();   // the pixel columns moved
    }
}

void StripChart::setYRange(double min, double max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    if (max < min)
        std::swap(min, max);
    yMin_ = min;
    yMax_ = max > min ? max : min + 1;
    layOut();
}

void StripChart::setTraceColour(const QColor& colour)
{
    colour_ = colour;
    if (line_)
        line_->setColor(colour);
}

QColor StripChart::traceColour() const
{
    // Until a colour is set the line has the theme's, which only the series knows.
    if (!colour_.isValid())
        return chart() ? line_->color() : QColor();
    return colour_;
}

void StripChart::setMarkers(bool on)
{
    markers_ = on;
    if (line_)
        line_->setPointsVisible(on);
}

void StripChart::plot(const std::vector<double>& values)
{
    values_ = values;
    scrolledOut_ = 0;
    scrolling_ = false;
    invalidate();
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
    invalidate(true);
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

void StripChart::invalidate(bool paced)
{
    stale_ = true;
    urgent_ = urgent_ || !paced;
    // A chart not on screen follows when it is shown; one on screen when it is next painted.
    if (!line_ || !isVisible())
        return;
    if (urgent_)
        viewport()->update();
    pacer_.changed([this] { viewport()->update(); });
}

void StripChart::refresh()
{
    stale_ = urgent_ = false;
    if (!line_)
        return;
    const size_t first = shownFrom();
    const size_t n = values_.size() - first;
    const double* v = values_.data() + first;
    QList<QPointF> points;

    // The plot's pixel columns, from the axis range (the line may lie in part of it).
    const QChart* c = QChartView::chart();
    const qreal width = c->plotArea().width() > 0 ? c->plotArea().width() : static_cast<qreal>(this->width());
    const int columns = std::max(1, static_cast<int>(std::ceil(width)));
    thinned_ = n > static_cast<size_t>(kPointsPerColumn) * static_cast<size_t>(columns);
    if (!thinned_) {
        points.reserve(static_cast<qsizetype>(n));
        for (size_t i = 0; i < n; ++i)
            points.append(QPointF(x0_ + static_cast<double>(i), v[i]));
    } else {
        // Points left and right of the range fall in a column of their own on each side.
        const double perColumn = (xMax_ - xMin_) / columns;
        auto columnOf = [&](size_t i) {
            const double at = std::floor((x0_ + static_cast<double>(i) - xMin_) / perColumn);
            return static_cast<int>(std::clamp(at, -1.0, static_cast<double>(columns)));
        };
        points.reserve(static_cast<qsizetype>(kPointsPerColumn) * (columns + 2));
        auto add = [&](size_t i) { points.append(QPointF(x0_ + static_cast<double>(i), v[i])); };
        for (size_t start = 0; start < n;) {
            const int column = columnOf(start);
            size_t end = start + 1, low = start, high = start;
            for (; end < n && columnOf(end) == column; ++end) {
                if (v[end] < v[low])
                    low = end;
                if (v[end] > v[high])
                    high = end;
            }
            // In the order the line runs through them, each once.
            size_t picks[] = {start, std::min(low, high), std::max(low, high), end - 1};
            size_t last = n;
            for (size_t i : picks) {
                if (i != last)
                    add(i);
                last = i;
            }
            start = end;
        }
    }
    line_->replace(points);
}

QPoint StripChart::positionOf(int n) const
{
    const int k = n - firstPoint();
    const size_t shown = values_.size() - shownFrom();
    if (k < 0 || static_cast<size_t>(k) >= shown)
        return {};
    const QPointF value(x0_ + k, values_[shownFrom() + static_cast<size_t>(k)]);
    QChart* c = chart();
    return mapFromScene(c->mapToScene(c->mapToPosition(value, line_)));
}

void StripChart::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || values_.empty() || !PointSelected)
        return;
    // A press on the plot, or within a marker's reach of it, picks the point nearest in X; one on
    // the axis labels or the margins picks nothing.
    QChart* c = chart();
    const QPointF at = c->mapFromScene(mapToScene(event->position().toPoint()));
    const QRectF plot = c->plotArea();
    if (plot.isEmpty() || !plot.adjusted(-kPressReach, -kPressReach, kPressReach, kPressReach).contains(at))
        return;
    const double x = c->mapToValue(at, line_).x();
    if (!std::isfinite(x))
        return;
    const double last = static_cast<double>(values_.size() - shownFrom() - 1);
    const double k = std::clamp(std::round(x - x0_), 0.0, last);
    PointSelected(static_cast<double>(firstPoint()) + k);
}

}  // namespace chart
