// The measurement window on a laptop screen: every tab without scrolling, tab switches that move
// nothing that stays shown, the sweep list beside its chart in a splitter, the settling tab using
// its page.
#include "measure/measure_window.h"
#include "measure/settling.h"
#include "measure/sweep_panel.h"
#include "platform/chart/strip_chart.h"
#include "platform/forms/list_box.h"
#include "support/drawn_text.h"
#include "support/fixture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class MeasureLayoutTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        rec.clock->step = 0.01f;
    }
    // Opened as a user opens it, within a laptop screen less its panel and the window's frame.
    frmMeasure& opened()
    {
        frmMeasure& w = program().frmMeasure();
        w.showModeless();
        settle();
        EXPECT_LE(w.width(), 1350);
        EXPECT_LE(w.height(), 680);
        return w;
    }
    static QRect placeIn(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }
};

TEST_F(MeasureLayoutTest, NoTabScrollsAtTheOpeningSize)
{
    frmMeasure& w = opened();
    for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
        w.SSTab1->setTab(tab);
        settle();
        auto* page = qobject_cast<QScrollArea*>(w.SSTab1->currentWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->verticalScrollBar()->isVisible()) << "tab " << tab;
        EXPECT_FALSE(page->horizontalScrollBar()->isVisible()) << "tab " << tab;
        EXPECT_LE(page->widget()->minimumSizeHint().height(), page->viewport()->height()) << "tab " << tab;
        EXPECT_LE(page->widget()->minimumSizeHint().width(), page->viewport()->width()) << "tab " << tab;
    }
}

TEST_F(MeasureLayoutTest, TabSwitchesMoveNothingThatStaysShown)
{
    frmMeasure& w = opened();
    const std::vector<std::pair<const char*, QWidget*>> still = {
        {"tab bar", w.SSTab1->tabBar()}, {"tabs", w.SSTab1}, {"WRITE", w.Text1}, {"READ", w.lblREADSPI},
        {"EXIT", w.cmdEXIT}};
    std::vector<QRect> first;
    for (const auto& [what, widget] : still)
        first.push_back(placeIn(widget, &w));
    for (const int tab : {2, 1, 2, 0, 2}) {
        w.SSTab1->setTab(tab);
        settle();
        for (size_t i = 0; i < still.size(); ++i)
            EXPECT_EQ(placeIn(still[i].second, &w), first[i]) << still[i].first << " on tab " << tab;
        // What the settling tab hides stays hidden there.
        EXPECT_EQ(w.fraVref->isVisible(), tab != 2) << tab;
        EXPECT_EQ(w.Check1->isVisible(), tab != 2) << tab;
    }
}

TEST_F(MeasureLayoutTest, TheSweepListSitsBesideItsChartAndCanBeDraggedWideForEveryColumn)
{
    frmMeasure& w = opened();
    SweepPanel& s = *w.sweep;
    w.Label30_Click();
    const QList<int> opening = s.splitter->sizes();
    // The default sweep, -5 V to 5 V by 1 V, then one in current mode with longer numbers.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "current" : "voltage");
        s.splitter->setSizes(opening);
        w.cboMeasureVI->setListIndex(mode);
        s.cmdPlot->click();
        settle();
        ASSERT_EQ(s.List1->ListCount(), 2 * 10 + 4);   // 11 points, N = 10

        // The list's side and the chart's are the splitter's two panes.
        ASSERT_EQ(s.splitter->count(), 2);
        EXPECT_TRUE(s.splitter->widget(0)->isAncestorOf(s.List1));
        EXPECT_TRUE(s.splitter->widget(1)->isAncestorOf(s.Strip1));
        // At the opening split at most 300 px of a row lie out of view, the chart keeps its width.
        EXPECT_LE(s.List1->horizontalScrollBar()->maximum(), 300);
        EXPECT_GE(s.Strip1->width(), 480);

        // Dragged towards the chart, the list shows all eight columns of its rows.
        s.splitter->setSizes({opening[0] + opening[1], 0});
        settle();
        EXPECT_EQ(s.List1->horizontalScrollBar()->maximum(), 0);
        const std::vector<DrawnRow> rows = drawnRows(*s.List1);
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows.front().row, 0);
        ASSERT_EQ(rows.front().cells.size(), 8u);
        const QFontMetricsF metrics(s.List1->font());
        for (const DrawnRow& r : rows) {
            for (const DrawnCell& c : r.cells)
                EXPECT_LE(c.at.x() + metrics.horizontalAdvance(c.text), s.List1->viewport()->width())
                    << "row " << r.row << " column " << c.column;
        }
        EXPECT_GT(s.Strip1->width(), 0);
        expectCommonColumns(*s.List1);
    }
}

TEST_F(MeasureLayoutTest, TheSettlingTestsFillTheirTab)
{
    frmMeasure& w = opened();
    w.SSTab1->setTab(2);
    settle();
    SettlingPanel& s = *w.settling;
    QWidget* page = w.SSTab1->page(2);
    const QRect left = placeIn(s.fraRangeChange, page), right = placeIn(s.fraSettling, page);
    const double covered = static_cast<double>(left.width() * left.height() + right.width() * right.height());
    EXPECT_GE(covered / (page->width() * page->height()), 0.8);
    EXPECT_FALSE(left.intersects(right));
    // Each test's settings at the top of its frame, its words at the bottom part.
    for (const auto& [frame, settings, written] :
         {std::tuple<QWidget*, QWidget*, QWidget*>{s.fraRangeChange, s.fraCurrentRangeChange, s.txtrange2},
          {s.fraSettling, s.fraFinX1, s.Text6}}) {
        EXPECT_LT(placeIn(settings, frame).top(), frame->height() / 4) << frame->objectName().toStdString();
        EXPECT_GT(placeIn(written, frame).top(), frame->height() / 2) << frame->objectName().toStdString();
    }
}

}  // namespace
