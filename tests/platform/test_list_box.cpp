// The result list: rows kept as added, cells drawn in columns, sideways scrolling to every column.
#include "platform/forms/list_box.h"
#include "support/drawn_text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One named set of rows. Tabs part the cells of a row, and rows of one set may have different
// numbers of cells.
struct RowsCase {
    const char* name;
    QStringList rows;
};

// Built at the first call and shared by the tests that loop over it. Each set needs at least one
// row, because a test takes the front row on its own.
const std::vector<RowsCase>& rowCases()
{
    static const std::vector<RowsCase> cases = {
        {"ThermalLog",
         {"time\tlocal temp sensor\tQX7310 Thermal Array", "0\t26\t27.75", "0.0009999999\t26\t27.75",
          "0.2\t26.25\t0.0009999999"}},
        {"SweepWithLinearityRows",
         {"temp\tSWEEPDAC\tDACCODE(TEMP)\tVoltage\tADC\tADC Measured Voltage\tMeasured Voltage\tsample time",
          "0\t524288\t0\t-6.40625\t0\t0\t-6.40625\t0.01",
          "1\t524544\t256\t-6.38122558593750\t32767.625\t2.49998092651367\t-1.23456789012345E-05\t0.0009999999",
          "-0.000152587890625", "0\t0", "256\t-0.0009999999"}},
        {"TimeRunTail", {"0\t32768\t2.5\t0.01\t1.5", "mincode\tmaxcode", "2.49996185302734\t2.50003814697266"}},
        {"EmptyCells", {"a\t\tc", "\tb\t", "aaaaaaaaaaaa\t\t\tdddd", "", "\t\t\t"}},
        {"OtherCharacters", {"±5uA\t°C\tµs", "WWWWWW\tiiiiii\tMMMM", "1\t2\t3"}},
    };
    return cases;
}

// Adding one by one and adding in bulk must end in the same list, down to empty rows and rows of
// tabs alone, which must not be trimmed or dropped.
TEST(ListBox, KeepsEveryRowAsAddedOneByOneOrInBulk)
{
    for (const RowsCase& c : rowCases()) {
        SCOPED_TRACE(c.name);
        forms::ListBox single(nullptr, QStringLiteral("List1"));
        forms::ListBox bulk(nullptr, QStringLiteral("List1"));
        for (const QString& row : c.rows)
            single.AddItem(row);
        // The bulk list takes its first row singly and the rest together, so a bulk add onto a
        // list that already has rows is covered.
        bulk.AddItem(c.rows.front());
        bulk.addItems(c.rows.mid(1));
        for (forms::ListBox* list : {&single, &bulk}) {
            ASSERT_EQ(list->ListCount(), c.rows.size());
            ASSERT_EQ(list->model()->rowCount(), c.rows.size());
            for (int i = 0; i < c.rows.size(); ++i) {
                EXPECT_EQ(list->List(i), c.rows[i]) << i;
                // The view shows the same text.
                EXPECT_EQ(list->model()->data(list->model()->index(i, 0)).toString(), c.rows[i]) << i;
            }
            // An index just outside either end gives an empty string, not an error. The cleared
            // list below answers List(0) the same way.
            EXPECT_EQ(list->List(-1), QString());
            EXPECT_EQ(list->List(c.rows.size()), QString());
        }
        single.Clear();
        EXPECT_EQ(single.ListCount(), 0);
        EXPECT_EQ(single.model()->rowCount(), 0);
        EXPECT_EQ(single.List(0), QString());
        // The list can be used again after Clear, and its indexes start from 0.
        single.AddItem(QStringLiteral("x"));
        EXPECT_EQ(single.ListCount(), 1);
        EXPECT_EQ(single.List(0), QStringLiteral("x"));
    }
}

TEST(ListBox, CellsOfEveryRowStandInCommonColumns)
{
    for (const RowsCase& c : rowCases()) {
        // 0 keeps the default font; 20 switches to a larger one after the rows are in.
        for (const int pointSize : {0, 20}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pointSize) + " points");
            forms::ListBox list(nullptr, QStringLiteral("List2"));
            list.resize(1300, 400);
            list.show();
            list.addItems(c.rows);
            // A larger font after the rows are in: the columns widen with it.
            if (pointSize) {
                QFont font = list.font();
                font.setPointSize(pointSize);
                list.setFont(font);
            }
            const std::map<int, qreal> columns = expectCommonColumns(list);
            // Becomes the most tabs found in a row; the columns are one more, so "0\t26\t27.75"
            // has 2 tabs and 3 columns. In EmptyCells the four columns get their text from
            // different rows: a, b, c and dddd.
            int widest = 0;
            for (const QString& row : c.rows)
                widest = std::max(widest, static_cast<int>(row.count(QLatin1Char('\t'))));
            // Every column holding some text was drawn.
            EXPECT_GE(static_cast<int>(columns.size()), c.name == std::string("EmptyCells") ? 4 : widest + 1);
        }
    }
}

// Columns belong to the whole list, not to a row: one later row with longer cells must move the
// cells of the rows above it as well.
TEST(ListBox, RowsAddedLaterWidenTheColumnsOfEveryRow)
{
    forms::ListBox list(nullptr, QStringLiteral("List2"));
    list.resize(900, 300);
    list.show();
    list.AddItem(QStringLiteral("0\t26\t27.75"));
    const std::map<int, qreal> before = expectCommonColumns(list);
    // The long first cell pushes column 1 to the right, and the long second cell pushes column 2
    // further still. Column 0 has no column before it and is not compared.
    list.AddItem(QStringLiteral("0.0009999999\t26.0009999999\t27.75"));
    const std::map<int, qreal> after = expectCommonColumns(list);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_GT(after.at(1), before.at(1));
    EXPECT_GT(after.at(2), before.at(2));
}

TEST(ListBox, ScrollsSidewaysToItsLastColumnAndNoFurtherThanNeeded)
{
    forms::ListBox list(nullptr, QStringLiteral("List1"));
    // 220 pixels are far too narrow for the eight columns added below, so the list has to scroll
    // sideways.
    list.resize(220, 200);
    list.show();
    const QString header =
        QStringLiteral("temp\tSWEEPDAC\tDACCODE(TEMP)\tVoltage\tADC\tADC Measured Voltage\tMeasured Voltage\tsample time");
    list.AddItem(header);
    QStringList rows;
    // The numbers grow with the row, so row 1 begins 1, 524289, 256, while the long cells stay the
    // same.
    for (int i = 0; i < 40; ++i)
        rows << QStringLiteral("%1\t%2\t%3\t-6.38122558593750\t32767.625\t2.49998092651367\t-1.23456789012345E-05\t0.01")
                    .arg(i).arg(524288 + i).arg(i * 256);
    list.addItems(rows);
    expectCommonColumns(list);

    QScrollBar* bar = list.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the columns are wider than the list";
    expectEveryColumnReachable(list);

    // A new run's narrow rows fit again: the old columns are forgotten.
    list.Clear();
    list.AddItem(QStringLiteral("1\t2"));
    expectCommonColumns(list);
    // Two short cells fit into 220 pixels. A width remembered from before Clear would leave a
    // scroll range above 0.
    EXPECT_EQ(bar->maximum(), 0);
}

// After a run's table come rows of fewer cells: the sweep's single value and its pairs of code and
// linearity error. Their last cells run on over the columns they leave empty, so the table's
// columns stay as narrow as the table's own cells; scrolled right, the long cells show whole.
TEST(ListBox, ARowsLastCellDoesNotWidenItsColumn)
{
    const QStringList table = {
        "temp\tSWEEPDAC\tDACCODE(TEMP)\tVoltage",
        "0\t524288\t0\t-6.40625",
        "1\t524544\t256\t-6.38122558593750",
    };
    const QStringList tail = {"2.54998207092285", "0\t0", "256\t-2663.32983901155"};
    forms::ListBox alone(nullptr, QStringLiteral("List1"));
    forms::ListBox withTail(nullptr, QStringLiteral("List1"));
    for (forms::ListBox* list : {&alone, &withTail}) {
        list->resize(160, 300);
        list->show();
        list->addItems(table);
    }
    withTail.addItems(tail);
    const std::map<int, qreal> columns = expectCommonColumns(alone);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(expectCommonColumns(withTail), columns);
    // "2.54998207092285" is wider than the temp column, and still reachable whole.
    const QFontMetricsF metrics(withTail.font());
    EXPECT_GT(columns.at(0) + metrics.horizontalAdvance(tail[0]), columns.at(1));
    expectEveryColumnReachable(withTail);
}

// A run adds a row and lets events pass, row after row: the list on screen keeps up with it (the
// view learns of new rows a few times an interval), and once the run pauses it shows every row.
TEST(ListBox, AShownListGettingARowAPassShowsEveryRowOnceTheRowsStop)
{
    forms::ListBox list(nullptr, QStringLiteral("List2"));
    list.resize(600, 300);
    list.show();
    list.AddItem(QStringLiteral("time\tlocal temp sensor\tQX7310 Thermal Array"));
    constexpr int kRows = 400;
    for (int i = 0; i < kRows; ++i) {
        list.AddItem(QStringLiteral("%1\t26\t%2").arg(i * 0.1).arg(27 + i % 7 * 0.25));
        // Lets the view's timers and paints run between two rows, as they would during a real run.
        QCoreApplication::processEvents();
    }
    // ListCount() counts a row as soon as it is added, while the model behind the view may lag.
    // The model is therefore given up to 5 seconds to reach 401 rows, 400 and the header.
    ASSERT_EQ(list.ListCount(), kRows + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.model()->rowCount() == kRows + 1; }, 5000))
        << "the view holds " << list.model()->rowCount() << " rows";
    // The last rows must be in sight, because the check below reads what is actually drawn.
    list.scrollToBottom();
    const std::vector<DrawnRow> rows = drawnRows(list);
    ASSERT_FALSE(rows.empty());
    // Rows count from 0 and the header is row 0, so the last reading is row 400.
    EXPECT_EQ(rows.back().row, kRows);
    expectCommonColumns(list);
}

// A click or a key on the list acts on every row added so far, also on rows the view has not
// been told of yet.
TEST(ListBox, AUsersClickOrKeyFindsEveryRowAddedSoFar)
{
    forms::ListBox list(nullptr, QStringLiteral("List1"));
    list.resize(400, 200);
    list.show();
    // Handles the events of showing the list first, so that only the rows below are outstanding.
    QCoreApplication::processEvents();
    constexpr int kRows = 50;
    for (int i = 0; i < kRows; ++i)
        list.AddItem(QStringLiteral("%1\t%2").arg(i).arg(524288 + i));
    // No events were processed since the rows went in, so the click itself must bring the view up
    // to 50 rows before it looks for the row under the point. Near the top left corner that is row
    // 0.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(list.model()->rowCount(), kRows);
    EXPECT_EQ(list.currentIndex().row(), 0);

    for (int i = kRows; i < 2 * kRows; ++i)
        list.AddItem(QStringLiteral("%1\t%2").arg(i).arg(524288 + i));
    // End goes to the last row the model knows. If the view caught up only after handling the key,
    // the current row would be 49 and not 99.
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.model()->rowCount(), 2 * kRows);
    EXPECT_EQ(list.currentIndex().row(), 2 * kRows - 1);
    // The row found must also hold the right text, here 99 and 524387.
    EXPECT_EQ(list.currentIndex().data().toString(), list.List(2 * kRows - 1));
}

}  // namespace
