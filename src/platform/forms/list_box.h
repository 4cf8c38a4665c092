#pragma once
// Result list: rows of tab-separated cells, shown in columns at tab stops that fit the widest cell
// of each column so far; a row's last cell may run on over the columns its row leaves empty (the
// single value and the pairs after a run's table do not widen the table's columns). A long run
// adds tens of thousands of rows, so the rows live in one text buffer behind a model rather than
// as one item object each.
//
// The list view lays out all its rows again whenever rows come in, so a list on screen is told of
// new rows when it is next painted: rows added together at once, rows that a run adds one a pass a
// few times an interval at most (RefreshPacer); the rows themselves, their count and texts, are
// there at once.
#include "platform/forms/refresh_pacer.h"

#include <QListView>
#include <QStringList>
#include <array>
#include <vector>

namespace forms {

class ListBox : public QListView {
    Q_OBJECT
public:
    ListBox(QWidget* parent, const QString& name);
    ~ListBox() override;

    void AddItem(const QString& item);
    // Many rows in one insertion, as a run adds what it measured since the last refresh.
    void addItems(const QStringList& items);
    void Clear();
    int ListCount() const;
    // The row's text as added; an index outside the list gives the empty text.
    QString List(int index) const;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Rows;
    class Cells;

    // The view learns of the rows added since it last did: at the next paint, or when the
    // interval ends.
    void rowsAdded(bool paced);
    void showRows();
    // Before a paint: the rows not yet in the view go in when they must or the interval allows.
    void beforePaint();
    // Every row in the view now, laid out: a user's click, wheel or key acts on all of them.
    void catchUp();
    void measureFont();
    void measure(const QString& row);
    // Left edge of a column's cells, from the left of a row's text.
    int tabStop(int column) const;
    // Width of the widest row, its cells at their tab stops.
    int rowWidth() const;

    Rows* rows_;
    Cells* cells_;
    RefreshPacer pacer_{[this] { showRows(); }};
    bool urgent_ = false;                // rows were added in bulk: the next paint shows them
    bool measured_ = false;              // advance_ and gap_ are for the current font
    std::array<qreal, 128> advance_{};   // of each ASCII character, the common case by far
    qreal gap_ = 0;                      // between a column's widest cell and the next column
    std::vector<qreal> widths_;          // widest cell so far that another cell follows, per column
    std::vector<qreal> lastWidths_;      // widest last cell of a row so far, per column
    mutable std::vector<int> stops_;     // derived from widths_; empty when out of date
};

}  // namespace forms
