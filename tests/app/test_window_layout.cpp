#include "diagnostics/about_box.h"
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "front_panel/front_panel.h"
#include "front_panel/system_dps1_twins.h"
#include "measure/measure_window.h"
#include "registers/main_window.h"
#include "registers/measout_gain_dialog.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A 1366 x 768 laptop less a 40 px panel, and what a window manager adds around a window's client
// area (borders of 8 px a side; a 40 px title bar with the bottom border).
constexpr QSize kScreen{1366, 728};
constexpr QSize kFrame{16, 48};
// Bit labels no closer than this read as separate words.
constexpr int kLabelGap = 4;

// Declared ahead because WindowCase names the fixture in its open step, while the fixture in turn
// needs WindowCase as its parameter type.
class WindowSizes;

// One window under test. The open step runs first and acts on the program; the window step then
// fetches the form that should have appeared.
struct WindowCase {
    const char* name;
    std::function<void(App&, WindowSizes&)> open;   // as a user opens it
    std::function<forms::Form&(App&)> window;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of WindowCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowSizes : public ProgramFixture, public ::testing::WithParamInterface<WindowCase> {
public:
    using ProgramFixture::pick;   // for the cases' open steps
};

// Lets pending show, resize and layout events run. Handling one may post another, so a few passes
// are made before geometry is read.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Picks the widgets worth measuring; plain containers and helper widgets are left out. A list's
// inner text box is skipped because textCut() looks at it through the list, and it would otherwise
// be reported twice.
bool isControl(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget());   // a list's own text box
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || w->inherits("QGraphicsView");
}

// The control's place is cut off when it leaves a container on its way up to the window; a scroll
// area's content may leave the scroll area's view, that is what scrolling is for.
QString cutBy(const QWidget* control, const QWidget* window)
{
    // The rectangle is kept in the coordinates of the current widget's parent. Climbing one level
    // adds the parent's own position: a control at (10, 5) in a box at (100, 50) is at (110, 55)
    // one level up.
    QRect r = control->geometry();
    for (const QWidget* w = control; w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // Scrolled content is a child of the viewport, which is a child of the scroll area, hence
        // the look two levels up. The climb ends here, so containers outside the scroll area are
        // not compared with this control.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
            area && area->viewport() == parent)
            return {};
        // The whole rectangle must lie inside. A control at x = 90 with width 20 covers pixels 90
        // to 109 and leaves a parent 100 wide. The result names the container, by its class if it
        // has no object name.
        if (!QRect(QPoint(0, 0), parent->size()).contains(r))
            return parent->objectName().isEmpty() ? QString::fromLatin1(parent->metaObject()->className())
                                                  : parent->objectName();
        r.translate(parent->geometry().topLeft());
    }
    // An empty string means that no container cuts the control.
    return {};
}

// A control squeezed below the size its caption or text needs.
bool squeezed(const QWidget* w)
{
    // An explicit minimum size takes the place of the hint in its direction, as it does in Qt's
    // layouts. An invalid hint of -1 never counts as too small.
    QSize least = w->minimumSizeHint();
    if (w->minimumWidth() > 0)
        least.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        least.setHeight(w->minimumHeight());
    // A control may be capped below its hint on purpose: with a hint of 80 and a maximum width of
    // 60, 60 is enough.
    least = least.boundedTo(w->maximumSize());
    if (w->width() < least.width() || w->height() < least.height())
        return true;
    // Wrapped text needs more height the narrower it gets, which the minimum size alone does not
    // tell.
    return w->hasHeightForWidth() && w->height() < w->heightForWidth(w->width());
}

// The text that a box or a list shows at the window's opening is wider than its room.
bool textCut(const QWidget* w)
{
    // Stays null for anything but a line edit, unless an editable list supplies its inner text box
    // below.
    const QLineEdit* box = qobject_cast<const QLineEdit*>(w);
    if (auto* list = qobject_cast<const QComboBox*>(w)) {
        if (list->isEditable()) {
            box = list->lineEdit();
        } else {
            // A fixed list draws its text itself, so the style is asked for the field that remains
            // beside the arrow. The option has to be filled from the widget first, because the
            // style works from its rectangle and state.
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = false;
            const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, list);
            // With nothing selected the list shows its placeholder, so that is the text that must
            // fit.
            const QString text = list->currentIndex() < 0 ? list->placeholderText() : list->currentText();
            return list->fontMetrics().horizontalAdvance(text) > room.width();
        }
    }
    if (!box)
        return false;
    const QString text = box->text().isEmpty() ? box->placeholderText() : box->text();
    // The frame is taken off on both sides. With a frame of 2 and no text margins, a box 100 wide
    // leaves 100 - 4 - 4 = 92 pixels for its text.
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins margins = box->textMargins();
    // Qt's own two pixels of horizontal margin on each side of a line edit's text.
    const int room = box->width() - 2 * frame - 4 - margins.left() - margins.right();
    return box->fontMetrics().horizontalAdvance(text) > room;
}

// A page that needs its scroll bar at the window's size: by how many pixels it scrolls.
QString scrolls(const QWidget* w)
{
    auto* page = qobject_cast<const forms::ScrollPage*>(w);
    if (!page)
        return {};
    QStringList by;
    if (page->verticalScrollBar()->isVisible())
        by << QStringLiteral("%1 px down").arg(page->verticalScrollBar()->maximum());
    if (page->horizontalScrollBar()->isVisible())
        by << QStringLiteral("%1 px across").arg(page->horizontalScrollBar()->maximum());
    return by.join(QStringLiteral(", "));
}

// Labels of a bit display whose texts are drawn into their neighbours' or too close to them to read
// apart, or smaller than the window's own text.
std::vector<QString> labelsRunTogether(const forms::BitDisplay* display)
{
    struct Drawn { QRect text; const QLabel* label; };
    std::vector<Drawn> row;
    std::vector<QString> out;
    for (const QLabel* label : display->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        if (label->font().pointSizeF() < display->window()->font().pointSizeF())
            out.push_back(QStringLiteral("\"%1\" drawn small").arg(label->text()));
        // The lines as the label draws them, centred in its place.
        const QRect room = label->contentsRect();
        const QRect text = label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap,
                                                             label->text());
        if (!room.contains(text))
            out.push_back(QStringLiteral("\"%1\" wider than its column").arg(label->text()));
        row.push_back({text.translated(label->pos()), label});
    }
    for (size_t i = 0; i < row.size(); ++i)
        for (size_t k = 0; k < row.size(); ++k) {
            const Drawn& a = row[i];
            const Drawn& b = row[k];
            // b to the right of a, on lines that share a height
            if (i == k || b.text.left() < a.text.left() || b.text.top() > a.text.bottom() || a.text.top() > b.text.bottom())
                continue;
            if (b.text.left() - a.text.right() - 1 < kLabelGap)
                out.push_back(QStringLiteral("\"%1\" runs into \"%2\"").arg(a.label->text(), b.label->text()));
        }
    return out;
}

std::vector<std::string> faults(const QWidget* window, const QString& where)
{
    std::vector<std::string> out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const QString by = scrolls(w); !by.isEmpty())
            out.push_back((where + QStringLiteral(": the page scrolls ") + by).toStdString());
        if (auto* display = qobject_cast<const forms::BitDisplay*>(w))
            for (const QString& fault : labelsRunTogether(display))
                out.push_back((where + QStringLiteral(": ") + display->objectName() + QStringLiteral(" label ") + fault)
                                  .toStdString());
    }
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisible() || !isControl(w))
            continue;
        const QString name = w->objectName().isEmpty()
                                 ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                                   w->property("text").toString())
                                 : w->objectName();
        if (const QString by = cutBy(w, window); !by.isEmpty())
            out.push_back((where + QStringLiteral(": ") + name + QStringLiteral(" cut off by ") + by).toStdString());
        if (squeezed(w))
            out.push_back((where + QStringLiteral(": ") + name + QStringLiteral(" squeezed")).toStdString());
        if (textCut(w))
            out.push_back((where + QStringLiteral(": ") + name + QStringLiteral(" shows its text cut off")).toStdString());
    }
    return out;
}

// Tells whether a tab control sits on a page of another one. The search stops at the window and
// does not look beyond it.
bool insideTabs(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QTabWidget*>(p))
            return true;
    return false;
}

// Every page of every tab control, nested ones on each page of their outer tab.
std::vector<std::string> faultsOnEveryPage(QWidget* window)
{
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& more) { out.insert(out.end(), more.begin(), more.end()); };
    const QList<forms::TabControl*> all = window->findChildren<forms::TabControl*>();
    bool any = false;
    for (forms::TabControl* outer : all) {
        // Nested tab controls are turned within the pass over their outer tab; taken here they
        // could be on a page that is not showing.
        if (insideTabs(outer, window))
            continue;
        any = true;
        for (int i = 0; i < outer->count(); ++i) {
            // The page must be current and laid out before faults() runs, since hidden controls
            // are skipped there.
            outer->setTab(i);
            settle();
            const QString page = outer->objectName() + QStringLiteral(" tab %1").arg(i);
            bool inner = false;
            // Visibility tells which nested tab controls belong to the page now showing.
            for (forms::TabControl* nested : all) {
                if (nested == outer || !nested->isVisible())
                    continue;
                inner = true;
                for (int k = 0; k < nested->count(); ++k) {
                    nested->setTab(k);
                    settle();
                    add(faults(window, page + QStringLiteral(", ") + nested->objectName() + QStringLiteral(" tab %1").arg(k)));
                }
            }
            // With a nested tab control, the passes over its tabs have already measured the rest
            // of this page too.
            if (!inner)
                add(faults(window, page));
        }
    }
    // A window without tab controls is measured once as it stands.
    if (!any)
        add(faults(window, QStringLiteral("window")));
    return out;
}

TEST_P(WindowSizes, OpensWithinALaptopScreenShowingEveryPageWhole)
{
    const WindowCase& c = GetParam();
    App& p = program();
    c.open(p, *this);
    forms::Form& window = c.window(p);
    settle();
    ASSERT_TRUE(window.isVisible());

    // The offscreen platform draws no frame, so its frame geometry may be the client area alone.
    const QSize framed = window.frameGeometry().size().expandedTo(window.size() + kFrame);
    EXPECT_LE(framed.width(), kScreen.width()) << window.width() << " x " << window.height();
    EXPECT_LE(framed.height(), kScreen.height()) << window.width() << " x " << window.height();

    std::string found;
    for (const std::string& fault : faultsOnEveryPage(&window))
        found += fault + "\n";
    EXPECT_EQ(found, "");
}

// The front panel has an empty open step because it must be showing from the start. The names
// become part of the test names, so they may hold only letters and digits and must differ from
// each other.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, WindowSizes,
    ::testing::Values(
        WindowCase{"FrontPanel", [](App&, WindowSizes&) {},
                   [](App& p) -> forms::Form& { return p.frmMain(); }},
        WindowCase{"RegisterWindow", [](App& p, WindowSizes&) { p.frmMain().mnuIndi->trigger(); },
                   [](App& p) -> forms::Form& { return p.frmMAINQX7310(); }},
        WindowCase{"MeasurementWindow", [](App& p, WindowSizes&) { p.frmMain().Command1->click(); },
                   [](App& p) -> forms::Form& { return p.frmMeasure(); }},
        WindowCase{"DiagnosticsWindow", [](App& p, WindowSizes&) { p.frmMain().Command2->click(); },
                   [](App& p) -> forms::Form& { return p.frmDIAG(); }},
        WindowCase{"CompensationWindow", [](App& p, WindowSizes&) { p.frmMain().Command3->click(); },
                   [](App& p) -> forms::Form& { return p.frmCompensation(); }},
        WindowCase{"AboutBox", [](App& p, WindowSizes&) { p.frmMain().mnuAbout->trigger(); },
                   [](App& p) -> forms::Form& { return p.frmAbout(); }},
        WindowCase{"MeasoutGainDialog",
                   [](App& p, WindowSizes& f) { f.pick(p.frmMain().sysTwins->MEASOUTG, 1); },
                   [](App& p) -> forms::Form& { return p.frmMEASOUTGAIN(); }}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Each register tab shows its bit display right under the tab's own controls, not pinned to the
// bottom of a page that the tallest tab sizes.
class RegisterTabs : public ProgramFixture {};

// Guards the layout of the register pages: a stretch or a tall neighbour page must not push the
// display away from the controls it belongs to.
TEST_F(RegisterTabs, ShowTheirBitDisplayRightUnderTheirControls)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    // The window has to be shown, or its child widgets would not count as visible below.
    w.showModeless();
    // In tab order: the index is the tab number, so a moved tab needs its entry moved too.
    const char* displays[10] = {"fratxtSYS",  "fratxtPMU",  "fratxtDPS2", "fratxtWALM", "fratxtDAC",
                                "fratxtRSYS", "fratxtRPMU", "fratxtRDPS2", "fratxtALM", "fratxtRDAC"};
    for (int tab = 0; tab < 10; ++tab) {
        w.QX7310->setTab(tab);
        settle();
        QWidget* page = w.page(tab);
        // Only direct children are compared, because their geometry is in the page's own
        // coordinates.
        auto* frame = page->findChild<QWidget*>(QString::fromLatin1(displays[tab]), Qt::FindDirectChildrenOnly);
        ASSERT_NE(frame, nullptr) << displays[tab];
        // Becomes the bottom edge of the lowest visible control that starts higher than the
        // display.
        int above = 0;
        for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != frame && other->isVisible() && other->geometry().top() < frame->geometry().top())
                above = std::max(above, other->geometry().bottom());
        // One layout gap at most between the controls and the display.
        EXPECT_LE(frame->geometry().top() - above, 2 * page->layout()->spacing() + 1) << "tab " << tab;
    }
}

}  // namespace
