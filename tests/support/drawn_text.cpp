/*
 * Reads back the text a widget paints by rendering it onto a device whose engine stores strings
 * and positions and draws nothing. drawnText() gives the raw pieces, drawnRows() joins them into
 * list cells and checks these against the row texts, and the two expect functions test column
 * alignment and reach on those rows. Positions for a list are relative to its viewport, so they
 * shift when it scrolls. A text that cannot be matched is reported as a test failure and ends the
 * reading early, so callers may get fewer rows.
 */
#include "support/drawn_text.h"

#include "platform/forms/list_box.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QScrollBar>
#include <QStringTokenizer>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A paint engine that keeps the text it is given and ignores everything else.
class TextRecorder : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating missing ones, which could turn text
    // into shapes that the empty overrides below drop.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // The state's transform is meaningful only when its dirty flag is set, so the last one is
        // kept for the text items that follow.
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The engine gets the position before transformation. Under a translation by (0, 20), text
        // drawn at (5, 12) is stored as (5, 32).
        drawn.push_back({item.text(), transform_.map(p)});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    // Qt's default handling of rectangles, lines and ellipses ends in paths or polygons, so these
    // empty bodies swallow those too.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> drawn;

private:
    QTransform transform_;
};

class TextDevice : public QPaintDevice {
public:
    TextDevice(QSize size, int dpi) : size_(size), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to hand out a pointer to a modifiable engine.
    mutable TextRecorder engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        // Millimetres in whole numbers, 25.4 / dpi written as 254 / (10 * dpi): 960 pixels at 96
        // dpi give 254.
        case PdmWidthMM: return size_.width() * 254 / (10 * dpi_);
        case PdmHeightMM: return size_.height() * 254 / (10 * dpi_);
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return dpi_;
        case PdmDevicePixelRatio: return 1;
        // The ratio is passed as a fixed-point number, so the scale factor itself stands for 1.0.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize size_;
    int dpi_;
};

}  // namespace

std::vector<DrawnText> drawnText(QWidget& widget)
{
    // The widget's own size and resolution, so that fonts given in points come out as wide here as
    // on screen.
    TextDevice device(widget.size(), widget.logicalDpiX());
    widget.render(&device);
    return device.engine.drawn;
}

std::vector<DrawnRow> drawnRows(forms::ListBox& list)
{
    // The view lays itself out at the next event pass after rows are added.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    std::vector<DrawnText> pieces = drawnText(*list.viewport());
    // Painting order need not be reading order, so pieces are sorted by baseline and then from
    // left to right.
    std::stable_sort(pieces.begin(), pieces.end(), [](const DrawnText& a, const DrawnText& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    const QFontMetricsF metrics(list.font());
    std::vector<DrawnRow> rows;
    // No increment here: the inner loop moves i past one whole baseline. A row that draws no text
    // yields no piece and so is missing from the result.
    for (size_t i = 0; i < pieces.size();) {
        const qreal y = pieces[i].at.y();
        // y is the baseline, so one pixel above it lies within the row's text.
        const QModelIndex index = list.indexAt(QPoint(1, static_cast<int>(std::floor(y)) - 1));
        if (!index.isValid()) {
            // A non-fatal failure and a return, because the fatal assertions of GoogleTest need a
            // function that returns void.
            ADD_FAILURE() << "text drawn outside every row: " << pieces[i].text.toStdString();
            return rows;
        }
        // Pieces on one baseline that follow each other without a gap are one cell (a font change
        // within a cell splits it).
        std::vector<DrawnText> cells;
        for (; i < pieces.size() && pieces[i].at.y() == y; ++i) {
            if (!cells.empty()) {
                DrawnText& last = cells.back();
                // A piece starting at 34.3 joins a cell that begins at 10 and is 24 wide, as the
                // gap is 0.3; one starting at 40 opens a new cell. The width is measured over the
                // joined text, so a third piece is compared with the new end.
                if (std::abs(last.at.x() + metrics.horizontalAdvance(last.text) - pieces[i].at.x()) < 1.0) {
                    last.text += pieces[i].text;
                    continue;
                }
            }
            cells.push_back(pieces[i]);
        }
        DrawnRow drawn{index.row(), {}};
        int column = 0;
        size_t k = 0;
        // Empty parts are kept and counted: for "a", an empty text and "b" the drawn cells get
        // columns 0 and 2. k counts only the drawn ones.
        for (const QStringView cell : qTokenize(list.List(index.row()), u'\t')) {
            if (!cell.isEmpty()) {
                if (k >= cells.size() || cells[k].text != cell) {
                    ADD_FAILURE() << "row " << index.row() << " column " << column << " shows "
                                  << (k < cells.size() ? cells[k].text.toStdString() : std::string("nothing"))
                                  << " for " << cell.toString().toStdString();
                    return rows;
                }
                drawn.cells.push_back({column, cells[k].text, cells[k].at});
                ++k;
            }
            ++column;
        }
        EXPECT_EQ(k, cells.size()) << "row " << index.row() << " shows more than its cells";
        rows.push_back(std::move(drawn));
    }
    return rows;
}

std::map<int, qreal> expectCommonColumns(forms::ListBox& list)
{
    const std::vector<DrawnRow> rows = drawnRows(list);
    EXPECT_FALSE(rows.empty()) << list.objectName().toStdString() << " shows no row";
    std::map<int, qreal> columns;
    for (const DrawnRow& r : rows) {
        for (const DrawnCell& c : r.cells) {
            // emplace() keeps an existing entry, so the first row that draws a column sets its x
            // and later rows are held to it.
            const auto [known, added] = columns.emplace(c.column, c.at.x());
            if (!added) {
                EXPECT_NEAR(c.at.x(), known->second, 0.01)
                    << "row " << r.row << " column " << c.column << " (" << c.text.toStdString() << ")";
            }
        }
    }
    const QFontMetricsF metrics(list.font());
    for (const DrawnRow& r : rows) {
        // The number of tabs is the index of the last column even when that column is empty, so a
        // text before a trailing tab is still checked against its neighbours.
        const int lastColumn = static_cast<int>(list.List(r.row).count(QLatin1Char('\t')));
        for (const DrawnCell& c : r.cells) {
            // The last cell of a row has no neighbour: it may run on over the columns its row
            // leaves empty.
            if (c.column == lastColumn)
                continue;
            const qreal right = c.at.x() + metrics.horizontalAdvance(c.text);
            // Compares with each known column further right, not just the next one: a cell ending
            // at 84 passes a column at 90 and fails one at 80.
            for (auto next = columns.upper_bound(c.column); next != columns.end(); ++next) {
                EXPECT_LT(right, next->second) << "row " << r.row << " column " << c.column << " ("
                                               << c.text.toStdString() << ") runs into column " << next->first;
            }
        }
    }
    return columns;
}

void expectEveryColumnReachable(forms::ListBox& list)
{
    QScrollBar* bar = list.horizontalScrollBar();
    bar->setValue(bar->maximum());
    const std::vector<DrawnRow> rows = drawnRows(list);
    EXPECT_FALSE(rows.empty()) << list.objectName().toStdString() << " shows no row";
    const QFontMetricsF metrics(list.font());
    for (const DrawnRow& r : rows) {
        // back() needs at least one cell. A row comes without cells only after drawnRows() has
        // reported its text as unexpected.
        if (r.cells.empty())
            continue;
        const DrawnCell& last = r.cells.back();
        // After the scroll the drawn x is already shifted, so the right end can be compared
        // directly with the viewport's width.
        EXPECT_LE(last.at.x() + metrics.horizontalAdvance(last.text), list.viewport()->width())
            << list.objectName().toStdString() << " row " << r.row << " column " << last.column;
    }
    bar->setValue(0);
}
