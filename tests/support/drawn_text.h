#pragma once
// What a widget shows as text, read from its painting: each piece of text with where it was drawn.
#include <QPointF>
#include <QString>
#include <map>
#include <vector>

class QWidget;
namespace forms { class ListBox; }

struct DrawnText {
    QString text;
    QPointF at;   // the text's baseline start, in the widget's coordinates
};

// Every piece of text painted when the widget is rendered (children included), in painting order.
std::vector<DrawnText> drawnText(QWidget& widget);

// The visible rows of a list as drawn: row index and its drawn cells, left to right.
struct DrawnCell {
    int column;   // the cell's place among the row's tab-separated texts
    QString text;
    QPointF at;   // in the list's viewport
};
struct DrawnRow {
    int row;
    std::vector<DrawnCell> cells;
};
// Lets the list lay itself out, then reads its viewport. Each drawn row must show exactly the
// non-empty cells of its row text (checked here).
std::vector<DrawnRow> drawnRows(forms::ListBox& list);

// The cells of every visible row stand in common columns: a column's cells start at one x in all
// rows, and no cell but a row's last reaches the start of any column to its right. Returns each
// column's x.
std::map<int, qreal> expectCommonColumns(forms::ListBox& list);

// Scrolled as far right as it goes, the list shows the whole last cell of every visible row.
// Leaves the list scrolled back to its left edge.
void expectEveryColumnReachable(forms::ListBox& list);
