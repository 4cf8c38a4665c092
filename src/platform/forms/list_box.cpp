#include "platform/forms/list_box.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringTokenizer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace forms {

// The rows as UTF-8 text one after another in one buffer: a few bytes a row beyond its digits.
// The view sees the rows it has been told of; the list's own calls see every row.
class ListBox::Rows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_)
            return {};
        return text(index.row());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    int count() const { return static_cast<int>(starts_.size()); }
    bool unshown() const { return shown_ < count(); }
    QString text(int row) const
    {
        const qsizetype start = starts_[row];
        const qsizetype end = row + 1 < count() ? starts_[row + 1] : bytes_.size();
        return QString::fromUtf8(bytes_.constData() + start, end - start);
    }
    void append(std::span<const QString> rows)
    {
        for (const QString& row : rows) {
            starts_.push_back(bytes_.size());
            bytes_ += row.toUtf8();
        }
    }
    // One insertion however many rows: the view lays itself out once for them.
    void show()
    {
        if (!unshown())
            return;
        beginInsertRows({}, shown_, count() - 1);
        shown_ = count();
        endInsertRows();
    }
    void clear()
    {
        beginResetModel();
        bytes_ = QByteArray();
        std::vector<qsizetype>().swap(starts_);
        shown_ = 0;
        endResetModel();
    }

private:
    QByteArray bytes_;
    std::vector<qsizetype> starts_;   // where each row begins in bytes_
    int shown_ = 0;                   // rows the view has been told of
};

// Draws a row's cells each at its column's tab stop.
class ListBox::Cells : public QStyledItemDelegate {
public:
    explicit Cells(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString row = std::exchange(opt.text, QString());
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Panel, selection and focus as the style draws them; the text is ours.
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        const QPalette::ColorRole role =
            (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, role));
        const int margin = textMargin(widget);
        const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
        int column = 0;
        for (const QStringView cell : qTokenize(row, u'\t')) {
            if (!cell.isEmpty()) {
                const int left = area.left() + list_->tabStop(column);
                const QRect box(left, area.top(), std::max(area.right() + 1 - left, 1), area.height());
                painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                                  cell.toString());
            }
            ++column;
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is as high as one line and as wide as all the columns.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text = QStringLiteral("0");
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        size.setWidth(2 * textMargin(widget) + list_->rowWidth());
        return size;
    }

private:
    // The margin the styles keep on each side of an item's text.
    static int textMargin(const QWidget* widget)
    {
        QStyle* style = widget ? widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }

    ListBox* list_;
};

ListBox::ListBox(QWidget* parent, const QString& name)
    : QListView(parent), rows_(new Rows(this)), cells_(new Cells(this))
{
    setObjectName(name);
    setModel(rows_);
    setItemDelegate(cells_);
    // Every row is one line as wide as the columns: the view need not ask each row its size.
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

ListBox::~ListBox() = default;

void ListBox::AddItem(const QString& item)
{
    measure(item);
    rows_->append(std::span<const QString>(&item, 1));
    rowsAdded(true);
}

void ListBox::addItems(const QStringList& items)
{
    for (const QString& item : items)
        measure(item);
    rows_->append(std::span<const QString>(items.constData(), static_cast<size_t>(items.size())));
    rowsAdded(false);
}

void ListBox::Clear()
{
    pacer_.cancel();
    urgent_ = false;
    rows_->clear();
    widths_.clear();
    lastWidths_.clear();
    stops_.clear();
}

int ListBox::ListCount() const
{
    return rows_->count();
}

QString ListBox::List(int index) const
{
    return index >= 0 && index < rows_->count() ? rows_->text(index) : QString();
}

int ListBox::tabStop(int column) const
{
    if (stops_.size() != widths_.size()) {
        stops_.clear();
        qreal x = 0;
        for (const qreal width : widths_) {
            stops_.push_back(static_cast<int>(std::ceil(x)));
            x += width + gap_;
        }
    }
    if (column < static_cast<int>(stops_.size()))
        return stops_[column];
    qreal x = 0;
    for (const qreal width : widths_)
        x += width + gap_;
    return static_cast<int>(std::ceil(x));
}

int ListBox::rowWidth() const
{
    // The widest row: a row's last cell reaches past its column's width where it is wider.
    qreal x = 0, widest = 0;
    for (size_t c = 0; c < widths_.size(); ++c) {
        widest = std::max(widest, x + std::max(widths_[c], lastWidths_[c]));
        x += widths_[c] + gap_;
    }
    return static_cast<int>(std::ceil(widest));
}

void ListBox::rowsAdded(bool paced)
{
    // A view not on screen lays out nothing until it is shown: it may learn of them now.
    if (!isVisible()) {
        showRows();
        return;
    }
    urgent_ = urgent_ || !paced;
    if (urgent_)
        update();
    pacer_.changed([this] { update(); });
}

void ListBox::showRows()
{
    urgent_ = false;
    rows_->show();
}

void ListBox::beforePaint()
{
    if (urgent_)
        pacer_.now();
    else
        pacer_.beforePaint();
}

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

}  // namespace

void ListBox::catchUp()
{
    if (rows_->unshown()) {
        pacer_.now();
        executeDelayedItemsLayout();
    }
}

bool ListBox::event(QEvent* event)
{
    // The view lays out rows it has just learnt of as it paints; a user's key finds every row.
    if (event->type() == QEvent::Paint && rows_->unshown())
        beforePaint();
    else if (isUserInput(event->type()))
        catchUp();
    return QListView::event(event);
}

bool ListBox::viewportEvent(QEvent* event)
{
    // A paint of the rows alone (a grab of the viewport) comes without the view's own paint.
    if (event->type() == QEvent::Paint && rows_->unshown()) {
        beforePaint();
        executeDelayedItemsLayout();
    } else if (isUserInput(event->type())) {
        catchUp();
    }
    return QListView::viewportEvent(event);
}

void ListBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        measured_ = false;
        widths_.clear();
        lastWidths_.clear();
        stops_.clear();
        for (int i = 0; i < rows_->count(); ++i)
            measure(rows_->text(i));
        scheduleDelayedItemsLayout();
    }
    QListView::changeEvent(event);
}

void ListBox::measureFont()
{
    if (measured_)
        return;
    measured_ = true;
    const QFontMetricsF metrics(font());
    for (size_t c = 0; c < advance_.size(); ++c)
        advance_[c] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    gap_ = 1.5 * metrics.horizontalAdvance(QLatin1Char('0'));
}

void ListBox::measure(const QString& row)
{
    // Rows are added at the pace of a run, so plain text is measured from a table of advances;
    // a cell with any other character is measured whole. The table is made for the first row.
    measureFont();
    int column = 0;
    qsizetype cellStart = 0;
    qreal width = 0;
    bool plain = true;
    auto endCell = [&](qsizetype end) {
        if (!plain)
            width = QFontMetricsF(font()).horizontalAdvance(row.mid(cellStart, end - cellStart));
        if (column >= static_cast<int>(widths_.size())) {
            widths_.resize(column + 1, 0);
            lastWidths_.resize(column + 1, 0);
            stops_.clear();
        }
        // A row's last cell has no neighbour to its right: it may run on over the columns its row
        // leaves empty, so only the cells before another one set the column's width.
        if (end == row.size()) {
            lastWidths_[column] = std::max(lastWidths_[column], width);
        } else if (width > widths_[column]) {
            widths_[column] = width;
            stops_.clear();
        }
        ++column;
        cellStart = end + 1;
        width = 0;
        plain = true;
    };
    for (qsizetype i = 0; i < row.size(); ++i) {
        const char16_t c = row[i].unicode();
        if (c == u'\t')
            endCell(i);
        else if (c < advance_.size())
            width += advance_[c];
        else
            plain = false;
    }
    endCell(row.size());
}

}  // namespace forms
