#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Combo, ClickRunsOnAChangeOfIndexOnly)
{
    QWidget parent;
    forms::Combo list(&parent, QStringLiteral("tempset"), {QStringLiteral("a"), QStringLiteral("b")},
                      forms::Combo::Typing::Discard, QStringLiteral("ENABLED AT 130degC"));
    std::vector<int> seen;
    list.Click = [&] { seen.push_back(list.ListIndex()); };
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QStringLiteral("ENABLED AT 130degC"));
    list.setListIndex(1);
    list.setListIndex(1);
    list.setListIndex(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(list.Text(), QStringLiteral("a"));
}

TEST(Combo, DiscardingListIgnoresTypedCharacters)
{
    QWidget parent;
    forms::Combo list(&parent, QStringLiteral("cboCurrent"), {QStringLiteral("alpha"), QStringLiteral("beta")},
                      forms::Combo::Typing::Discard);
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    QTest::keyClicks(&list, QStringLiteral("beta"));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
}

TEST(Combo, KeepingListKeepsTypedTextWithNoEntryChosenAndNoEvent)
{
    QWidget parent;
    forms::Combo list(&parent, QStringLiteral("cboDACsel"), {QStringLiteral("CPL"), QStringLiteral("CPH")},
                      forms::Combo::Typing::Keep, QStringLiteral("Choose"));
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    EXPECT_EQ(list.Text(), QStringLiteral("Choose"));
    list.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    QTest::keyClicks(list.lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QStringLiteral("CPHx"));
    EXPECT_EQ(clicks, 1);
}

TEST(Check, ClickRunsOnAChangeOfStateOnly)
{
    QWidget parent;
    forms::Check box(&parent, QStringLiteral("chkPD"), QStringLiteral("/POWER DOWN"), 1);
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    box.setValue(1);
    EXPECT_EQ(clicks, 0);
    box.setValue(0);
    box.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(box.Value(), 1);
}

TEST(OptionGroup, SelectingTheSelectedOptionRaisesNothing)
{
    QWidget parent;
    QObject owner;
    forms::OptionGroup group(&owner, QStringLiteral("optRef"));
    group.add(&parent, QStringLiteral("5V"), true);
    group.add(&parent, QStringLiteral("2.5V"));
    group.add(&parent, QStringLiteral("Other"));
    EXPECT_EQ(group.at(1)->objectName(), QStringLiteral("optRef(1)"));
    std::vector<int> seen;
    group.Click = [&](int i) { seen.push_back(i); };
    group.select(0);
    group.select(2);
    group.at(1)->click();
    group.at(1)->click();   // a click on the selected option keeps it
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(group.selected(), 1);
    EXPECT_FALSE(group.Value(2));
}

TEST(Entry, KeyPressSeesEnterAsThirteenAndCanSwallowKeys)
{
    QWidget parent;
    forms::Entry box(&parent, QStringLiteral("txtFINx1"));
    std::vector<int> keys;
    box.KeyPress = [&](int& k) {
        keys.push_back(k);
        if (k == 'z')
            k = 0;
    };
    QTest::keyClicks(&box, QStringLiteral("az"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<int>{'a', 'z', 13}));
    EXPECT_EQ(box.Text(), QStringLiteral("a"));
}

TEST(Entry, LostFocusOnlyWhenAnotherControlTakesIt)
{
    QWidget window;
    forms::Entry box(&window, QStringLiteral("Text1"));
    forms::Entry other(&window, QStringLiteral("other"));
    int lost = 0;
    box.LostFocus = [&] { ++lost; };
    QFocusEvent toControl(QEvent::FocusOut, Qt::TabFocusReason);
    QFocusEvent toBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&box, &toBox);
    QApplication::sendEvent(&box, &toPopup);
    EXPECT_EQ(lost, 0);
    QApplication::sendEvent(&box, &toControl);
    EXPECT_EQ(lost, 1);
}

TEST(TabControl, ClickPassesThePreviousTab)
{
    QWidget parent;
    forms::TabControl tabs(&parent, QStringLiteral("QX7310"));
    tabs.addPage(QStringLiteral("A"));
    tabs.addPage(QStringLiteral("B"));
    tabs.addPage(QStringLiteral("C"));
    std::vector<std::pair<int, int>> seen;
    tabs.Click = [&](int previous) { seen.emplace_back(previous, tabs.Tab()); };
    tabs.setTab(2);
    tabs.setTab(2);
    tabs.setTab(1);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 2}, {2, 1}}));
}

TEST(BitDisplay, NamesItsBoxesByBit)
{
    QWidget parent;
    forms::BitDisplay bits(&parent, QStringLiteral("txtSYS"));
    bits.setBit(23, true);
    bits.setBit(0, true);
    EXPECT_EQ(parent.findChild<QLineEdit*>(QStringLiteral("txtSYS(23)"))->text(), QStringLiteral("1"));
    EXPECT_EQ(bits.bits(), QStringLiteral("100000000000000000000001"));
}

class CountingForm : public forms::Form {
public:
    CountingForm(forms::Registry& r, int& loads) : forms::Form(r, QStringLiteral("frmCount"), QStringLiteral("Count")), loads_(loads) {}
    void Form_Load() override { ++loads_; }
    int& loads_;
};

TEST(Registry, CreatesOnceLoadsOnceAndForgetsAtUnload)
{
    forms::Registry registry;
    int loads = 0;
    auto make = [&] { return new CountingForm(registry, loads); };
    CountingForm& first = registry.get<CountingForm>(make);
    CountingForm& same = registry.get<CountingForm>(make);
    EXPECT_EQ(&first, &same);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(first.isVisible());

    QPointer<CountingForm> old(&first);
    first.close();   // the close box
    EXPECT_FALSE(registry.isLoaded<CountingForm>());
    EXPECT_FALSE(old.isNull());   // still there for a handler on the stack
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    registry.get<CountingForm>(make);
    EXPECT_EQ(loads, 2);
}

}  // namespace
