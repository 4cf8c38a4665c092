/*
 * Drives the form controls and the window registry through setters, synthesized mouse and key
 * input and directly sent Qt events, then compares what their handlers saw with hand-written
 * expectations. Handlers are plain callable members such as Click or LostFocus, assigned after
 * construction, so nothing that happens while a control is being built is recorded. They capture
 * locals of the test by reference and often read the control back, which also pins down that its
 * state is updated before the event is raised. The combo, check and option tests separate a change
 * of state from a repeated request. The display and registry tests check what is built, kept or
 * deleted at which moment.
 */
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"
#include "support/recording_services.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// With no entry chosen the index is -1 and the text is the one passed last to the constructor.
// Three calls with 1, 1, 0 give two events, since the second call changes nothing.
TEST(Combo, ClickRunsOnAChangeOfIndexOnly)
{
    QWidget parent;
    forms::Combo list(&parent, QStringLiteral("tempset"), {QStringLiteral("a"), QStringLiteral("b")},
                      forms::Combo::Typing::Discard, QStringLiteral("ENABLED AT 130degC"));
    std::vector<int> seen;
    // Records the index as the handler reads it, so the test also fails if Click runs before the
    // new index is in place.
    list.Click = [&] { seen.push_back(list.ListIndex()); };
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QStringLiteral("ENABLED AT 130degC"));
    list.setListIndex(1);
    list.setListIndex(1);
    list.setListIndex(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(list.Text(), QStringLiteral("a"));
}

// The typed word is an item's exact text on purpose: a plain QComboBox that is not editable
// searches its items by typed characters and would end up on index 1.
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

// Typed text and a chosen entry exclude each other here: editing after a pick drops the index to
// -1, yet leaves the text alone and raises no second Click.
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
    // The key goes to the inner line edit, which holds the text in this mode. It lands behind the
    // picked "CPH", giving "CPHx", which matches no item.
    QTest::keyClicks(list.lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QStringLiteral("CPHx"));
    EXPECT_EQ(clicks, 1);
}

// An editable QComboBox can match its text to an item on Return or when editing ends, so the test
// goes through both and checks the index after each.
TEST(Combo, KeepingListLetsNoTypedTextChooseAnEntry)
{
    QWidget window;
    forms::Combo list(&window, QStringLiteral("cboDACsel"), {QStringLiteral("CPL"), QStringLiteral("CPH")},
                      forms::Combo::Typing::Keep, QStringLiteral("Choose"));
    // Gives the focus somewhere to go, so that the list's edit really loses it below.
    forms::Entry other(&window, QStringLiteral("other"));
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    window.show();
    // Focus changes take effect in the active window; without this the setFocus calls would not
    // move the focus from one control to the other.
    QApplication::setActiveWindow(&window);
    // Typing an item's exact text, then Enter, then moving on: still no entry and no event.
    list.setFocus();
    // Removes "Choose" first, so the typed characters alone make up the item's text.
    list.lineEdit()->clear();
    QTest::keyClicks(list.lineEdit(), QStringLiteral("CPH"));
    QTest::keyClick(list.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list.ListIndex(), -1);
    other.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QStringLiteral("CPH"));
    EXPECT_EQ(clicks, 0);
    // A pick still raises it.
    list.setListIndex(0);
    EXPECT_EQ(clicks, 1);
}

// A list that keeps typed text still drops down its items for a pick, and a typed prefix of an
// item stays as typed (nothing is completed).
TEST(Combo, KeepingListDropsDownItsItemsAndCompletesNothing)
{
    QWidget window;
    forms::Combo list(&window, QStringLiteral("cboDACsel"), {QStringLiteral("CPL"), QStringLiteral("CPH")},
                      forms::Combo::Typing::Keep, QStringLiteral("Choose"));
    std::vector<int> picks;
    list.Click = [&] { picks.push_back(list.ListIndex()); };
    window.show();
    QApplication::setActiveWindow(&window);
    list.setFocus();
    list.lineEdit()->clear();
    QTest::keyClicks(list.lineEdit(), QStringLiteral("CP"));
    EXPECT_EQ(list.Text(), QStringLiteral("CP"));
    // Inline completion would add the rest of an item as selected text behind the cursor, so an
    // empty selection shows that nothing was proposed.
    EXPECT_EQ(list.lineEdit()->selectedText(), QString());

    list.showPopup();
    QAbstractItemView* view = list.view();
    // Stops the test here if the popup is not open, because the row's rectangle and the click
    // below mean nothing without it.
    ASSERT_TRUE(view->isVisible());
    ASSERT_EQ(view->model()->rowCount(), 2);
    const QRect second = view->visualRect(view->model()->index(1, 0));
    // Item views take mouse input on their viewport, and visualRect gives viewport coordinates, so
    // the centre of row 1 can be used as it is.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    // Going from typed text (index -1) to row 1 is one change of index, hence exactly one event.
    EXPECT_EQ(picks, std::vector<int>{1});
    EXPECT_EQ(list.Text(), QStringLiteral("CPH"));
}

// The box starts at 1, so setValue(1) is silent. Then setValue(0) and the toggle back to 1 by
// click() count one each, which makes 2 and leaves the value at 1.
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

// Option 0 is added as selected. Of the five requests 0, 2, 2, 1, 1 just the first 2 and the first
// 1 change the selection, so the handler sees 2 and then 1, whether the change came from select()
// or from a button's click().
TEST(OptionGroup, SelectingTheSelectedOptionRaisesNothing)
{
    QWidget parent;
    QObject owner;
    forms::OptionGroup group(&owner, QStringLiteral("optRef"));
    group.add(&parent, QStringLiteral("5V"), true);
    group.add(&parent, QStringLiteral("2.5V"));
    group.add(&parent, QStringLiteral("Other"));
    // A button's object name is the group's name with its index in parentheses, counted from 0 in
    // the order of adding.
    EXPECT_EQ(group.at(1)->objectName(), QStringLiteral("optRef(1)"));
    std::vector<int> seen;
    group.Click = [&](int i) { seen.push_back(i); };
    group.select(0);
    group.select(2);
    group.select(2);
    group.at(1)->click();
    group.select(1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(group.selected(), 1);
    EXPECT_FALSE(group.Value(2));
}

// Tells a press from a call: mouse, Space and click() on the selected option each raise Click
// again, while select() on it stays silent.
TEST(OptionGroup, AUserClickOnTheSelectedOptionRaisesClickAndKeepsIt)
{
    QWidget parent;
    QObject owner;
    forms::OptionGroup group(&owner, QStringLiteral("optDIAGB"));
    group.add(&parent, QString());
    group.add(&parent, QString(), true);
    std::vector<int> seen;
    group.Click = [&](int i) {
        seen.push_back(i);
        EXPECT_EQ(group.selected(), i);   // the handler sees its option selected
    };
    QRadioButton* disabled = group.at(1);
    // The options were added without text. A text and a matching size give the button an area that
    // the mouse position below falls into.
    disabled->setText(QStringLiteral("DISABLED"));
    disabled->adjustSize();
    // The point lies 8 pixels from the left edge at half height, because a radio button reacts to
    // presses on its indicator and text, not on its whole rectangle.
    QTest::mouseClick(disabled, Qt::LeftButton, {}, QPoint(8, disabled->height() / 2));   // by the mouse
    EXPECT_EQ(seen, (std::vector<int>{1}));
    QTest::keyClick(disabled, Qt::Key_Space);   // by the keyboard
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    disabled->click();
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(group.selected(), 1);
    EXPECT_FALSE(group.Value(0));
    // The count stays at 3, as select() does not count as a press.
    group.select(1);
    EXPECT_EQ(seen.size(), 3u);
}

// The handler changes the selection while it is itself running, so Click is entered a second time
// before the first call returns.
TEST(OptionGroup, AHandlerMayChooseAnotherOptionOnAReClick)
{
    QWidget parent;
    QObject owner;
    forms::OptionGroup group(&owner, QStringLiteral("optComp0"));
    for (int i = 0; i < 4; ++i)
        group.add(&parent, QString::number(i), i == 0);
    std::vector<int> seen;
    // Falls back to option 3 like a channel choice the board cannot take.
    group.Click = [&](int i) {
        seen.push_back(i);
        // Raises a nested Click(3) when another option is selected. The nested call selects 3 once
        // more, which changes nothing and so ends the recursion.
        group.select(3);
    };
    // Option 0 is already selected, so this is a re-click: 0 is recorded first, then 3 from the
    // nested call.
    group.at(0)->click();
    EXPECT_EQ(seen, (std::vector<int>{0, 3}));
    EXPECT_EQ(group.selected(), 3);
    EXPECT_FALSE(group.Value(0));
    // Now 3 is the selected option. The press records one more 3, and the handler's select(3) adds
    // nothing.
    group.at(3)->click();
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 3}));
    EXPECT_EQ(group.selected(), 3);
}

TEST(Button, AGuardedButtonReachesNoHandlerWhileARunGoesOn)
{
    QWidget parent;
    // Declared before the buttons so that it outlives the guarded one, which is tied to it below.
    forms::RunState run;
    int guardedClicks = 0, liveClicks = 0;
    forms::Button guarded(&parent, QStringLiteral("cmdPlot"), QStringLiteral("PLOT"), [&] { ++guardedClicks; });
    forms::Button live(&parent, QStringLiteral("cmdRESET"), QStringLiteral("RESET"), [&] { ++liveClicks; });
    guarded.refuseDuringRuns(run);
    {
        // The run lasts as long as this object; leaving the block ends it. Keep the presses meant
        // to be refused inside the braces.
        const forms::RunState::Mark mark(run);
        guarded.click();
        QTest::mouseClick(&guarded, Qt::LeftButton);
        live.click();
    }
    EXPECT_EQ(guardedClicks, 0);
    // Refused presses are counted on the run state. The press on the unguarded button reaches its
    // handler and does not add to the count.
    EXPECT_EQ(run.refused(), 2) << "both presses, by code and by the mouse";
    EXPECT_EQ(liveClicks, 1);
    guarded.click();
    EXPECT_EQ(guardedClicks, 1) << "live again once the run is over";
    EXPECT_EQ(run.refused(), 2);
}

// The handler gets the key code by reference and may rewrite it; setting it to 0 keeps the
// character out of the text. So 'z' is recorded but never entered, and Return arrives as 13, the
// carriage return.
TEST(Entry, KeyPressSeesEnterAsThirteenAndCanSwallowKeys)
{
    QWidget parent;
    forms::Entry box(&parent, QStringLiteral("txtFINx1"));
    std::vector<int> keys;
    box.KeyPress = [&](int& k) {
        // Records before the code is changed, otherwise the swallowed key would show up as 0.
        keys.push_back(k);
        if (k == 'z')
            k = 0;
    };
    QTest::keyClicks(&box, QStringLiteral("az"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<int>{'a', 'z', 13}));
    EXPECT_EQ(box.Text(), QStringLiteral("a"));
}

// The focus events are sent straight to the control, so the outcome rests on the reason they carry
// and the window need not be shown or active.
TEST(Entry, LostFocusOnlyWhenAnotherControlTakesIt)
{
    QWidget window;
    forms::Entry box(&window, QStringLiteral("Text1"));
    forms::Entry other(&window, QStringLiteral("other"));
    int lost = 0;
    box.LostFocus = [&] { ++lost; };
    QFocusEvent toControl(QEvent::FocusOut, Qt::TabFocusReason);
    // Qt uses this reason when a window gains or loses activation, so no other control has taken
    // the focus. The event goes to box like the other two.
    QFocusEvent toBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&box, &toBox);
    QApplication::sendEvent(&box, &toPopup);
    EXPECT_EQ(lost, 0);
    QApplication::sendEvent(&box, &toControl);
    EXPECT_EQ(lost, 1);
}

TEST(Entry, LostFocusIgnoresEveryTakeOverThatIsNoControl)
{
    QWidget window;
    forms::Entry box(&window, QStringLiteral("Text1"));
    int lost = 0;
    box.LostFocus = [&] { ++lost; };
    // Pairs a focus reason with the number of LostFocus calls that a single event with this reason
    // must cause.
    struct Case { Qt::FocusReason reason; int lost; };
    const Case cases[] = {
        {Qt::ActiveWindowFocusReason, 0},   // a message box or another window
        {Qt::PopupFocusReason, 0},          // a menu or list popup
        {Qt::MenuBarFocusReason, 0},        // the menu bar by its key
        {Qt::MouseFocusReason, 1},          // a click on another control
        {Qt::TabFocusReason, 1},
        {Qt::BacktabFocusReason, 1},
        {Qt::ShortcutFocusReason, 1},
        {Qt::OtherFocusReason, 1},
    };
    for (const auto& c : cases) {
        // Starts every case from zero, so a wrong count is reported for its own reason and does
        // not carry over.
        lost = 0;
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(&box, &out);
        EXPECT_EQ(lost, c.lost) << c.reason;
    }
}

// Tab 0 is current after the pages are added. Going to 2, 2 and 1 gives the pairs (0, 2) and (2,
// 1) of previous and current tab; the repeated 2 gives none.
TEST(TabControl, ClickPassesThePreviousTab)
{
    QWidget parent;
    forms::TabControl tabs(&parent, QStringLiteral("QX7310"));
    tabs.addPage(QStringLiteral("A"));
    tabs.addPage(QStringLiteral("B"));
    tabs.addPage(QStringLiteral("C"));
    std::vector<std::pair<int, int>> seen;
    // Tab() already returns the new tab inside the handler, so the old one is known there through
    // the argument.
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
    parent.show();
    auto* box = parent.findChild<QLineEdit*>(QStringLiteral("txtSYS(23)"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    EXPECT_TRUE(box->isVisible());
    // The string runs from bit 23 on the left to bit 0 on the right, with 24 characters whatever
    // the value.
    EXPECT_EQ(bits.bits(), QStringLiteral("100000000000000000000001"));
}

// What a hidden display was given shows in its boxes and labels once shown, and what it is given
// after reaches them at once.
TEST(BitDisplay, ShowsWhatItWasGivenWhileHidden)
{
    QWidget parent;
    forms::BitDisplay bits(&parent, QStringLiteral("txtPMU"), forms::BitDisplay::addressLabels(),
                           {{QStringLiteral("REGISTER ADDRESS"), 22, 16}});
    // Bits 23, 16, 1 and 0 are set: 0x81 is 10000001 in the top byte and 0x03 ends the low one,
    // which gives the string expected below.
    int32_t word = 0x810003;
    bits.paint(word, 0xFFFFFF);
    bits.setLabel(0, QStringLiteral("D0"));
    bits.addGroup({QStringLiteral("DATA"), 15, 0});
    bits.renameGroup(QStringLiteral("REGISTER ADDRESS"), QStringLiteral("ADDRESS"));
    bits.spanLabel({QStringLiteral("C V/I"), 10, 9});
    bits.setBold(1);
    auto* check = new QCheckBox(QStringLiteral("under"));
    bits.placeUnder(5, check);
    // The value can be read back before the display is shown, so it does not depend on visible
    // boxes.
    EXPECT_EQ(bits.bits(), QStringLiteral("100000010000000000000011"));
    EXPECT_EQ(bits.text(16), QStringLiteral("1"));
    // The check box was made without a parent; placing it hands it to the display at once, even
    // while hidden.
    EXPECT_EQ(check->parentWidget(), &bits);

    parent.show();
    QStringList labels;
    for (QLabel* label : bits.findChildren<QLabel*>()) {
        EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
        labels << label->text();
    }
    // "R/W" and "B16" are not set in this test, so they come from addressLabels(). A count of
    // exactly 1 also rules out a label built twice.
    for (const char* text : {"R/W", "B16", "D0", "DATA", "ADDRESS", "C V/I"})
        EXPECT_EQ(labels.count(QString::fromLatin1(text)), 1) << text;
    EXPECT_FALSE(labels.contains(QStringLiteral("REGISTER ADDRESS")));
    EXPECT_EQ(bits.findChildren<QLineEdit*>().size(), 24);
    EXPECT_EQ(bits.box(16)->objectName(), QStringLiteral("txtPMU(16)"));
    EXPECT_EQ(bits.box(16)->text(), QStringLiteral("1"));
    EXPECT_TRUE(bits.box(1)->font().bold());
    EXPECT_FALSE(bits.box(2)->font().bold());
    // The span's label stands over both of its bits' boxes.
    QLabel* span = nullptr;
    for (QLabel* label : bits.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("C V/I"))
            span = label;
    ASSERT_NE(span, nullptr);
    // Higher bits stand further left, so bit 10 bounds the span on the left and bit 9 on the
    // right.
    EXPECT_LE(span->geometry().left(), bits.box(10)->geometry().left());
    EXPECT_GE(span->geometry().right(), bits.box(9)->geometry().right());

    // From here on the display is visible, and the changes must show without another call to
    // show().
    bits.setBit(16, false);
    bits.setLabel(2, QStringLiteral("D2"));
    bits.addGroup({QStringLiteral("LATE"), 23, 23});
    EXPECT_EQ(bits.box(16)->text(), QStringLiteral("0"));
    labels.clear();
    for (QLabel* label : bits.findChildren<QLabel*>())
        if (label->isVisible())
            labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("D2")));
    EXPECT_TRUE(labels.contains(QStringLiteral("LATE")));
}

// A window that asks for a box of a hidden display gets it, named and holding its bit.
TEST(BitDisplay, HandsOutItsBoxesWhileHidden)
{
    QWidget parent;
    forms::BitDisplay bits(&parent, QStringLiteral("txtDAC"));
    bits.setBit(3, true);
    QLineEdit* box = bits.box(3);
    EXPECT_EQ(box->objectName(), QStringLiteral("txtDAC(3)"));
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    // Looked up after box(3) was asked for: requesting one box makes the box of another bit
    // available too, holding its own value.
    EXPECT_EQ(parent.findChild<QLineEdit*>(QStringLiteral("txtDAC(0)"))->text(), QStringLiteral("0"));
}

class CountingForm : public forms::Form {
public:
    CountingForm(forms::Registry& r, int& loads) : forms::Form(r, QStringLiteral("frmCount"), QStringLiteral("Count")), loads_(loads) {}
    void Form_Load() override { ++loads_; }
    // A reference to the test's counter, so the count survives the deletion of one form and goes
    // on with the next. The counter must outlive the form.
    int& loads_;
};

// A window whose bit display is built at its first show opens with room for the display's rows,
// though the display lies in a frame inside the window's layout.
TEST(Registry, AWindowOpensWithRoomForThePartsItBuildsAtItsFirstShow)
{
    forms::Registry registry;
    forms::Form window(registry, QStringLiteral("frmBits"), QStringLiteral("Bits"));
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    auto* frame = new forms::Frame(central, QStringLiteral("fraBits"), QStringLiteral("BITS"));
    auto* inFrame = new QVBoxLayout(frame);
    auto* bits = new forms::BitDisplay(frame, QStringLiteral("txtBits"));
    inFrame->addWidget(bits);
    column->addWidget(frame);
    // Taken before the first show, while the display has not yet built its rows, as the height to
    // compare with.
    const int before = window.sizeHint().height();
    window.showModeless();
    // Without this a size hint of 0 would let the last comparison pass for an empty display.
    ASSERT_GT(bits->sizeHint().height(), 0);
    EXPECT_GT(window.height(), before) << "the rows of boxes and labels count";
    EXPECT_GE(bits->height(), bits->sizeHint().height());
}

TEST(Registry, CreatesOnceLoadsOnceAndForgetsAtUnload)
{
    forms::Registry registry;
    int loads = 0;
    auto make = [&] { return new CountingForm(registry, loads); };
    CountingForm& first = registry.get<CountingForm>(make);
    CountingForm& same = registry.get<CountingForm>(make);
    EXPECT_EQ(&first, &same);
    EXPECT_EQ(loads, 1);
    // Getting a form creates and loads it but does not show it.
    EXPECT_FALSE(first.isVisible());

    // Becomes null when the form is deleted, which makes the moment of deletion visible without
    // touching a dead object.
    QPointer<CountingForm> old(&first);
    first.close();   // the close box
    EXPECT_FALSE(registry.isLoaded<CountingForm>());
    EXPECT_FALSE(old.isNull());   // still there for a handler on the stack
    // No event loop runs in the test, so the posted deletion has to be delivered by hand. The
    // reference first dangles after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    // The registry has forgotten the closed form, so this makes and loads a second one.
    registry.get<CountingForm>(make);
    EXPECT_EQ(loads, 2);
}

// A window closed by a nested event during an event pass; Qt would delete it inside the pass.
TEST(Registry, AWindowUnloadedDuringAnEventPassOutlivesTheOutermostPass)
{
    forms::Registry registry;
    int loads = 0;
    auto make = [&] { return new CountingForm(registry, loads); };
    QPointer<CountingForm> form(&registry.get<CountingForm>(make));
    // One event pass as a run makes it: begin, optional work, dispatch, end. Calling it from
    // within meanwhile nests a second pass in the first.
    auto pass = [&](const std::function<void()>& meanwhile) {
        registry.beginEventPass();
        if (meanwhile)
            meanwhile();
        QCoreApplication::processEvents();
        registry.endEventPass();
    };
    auto closeBox = [&] {
        QCloseEvent close;
        QCoreApplication::sendEvent(form.data(), &close);
    };
    // The close comes through a dispatched event, inside a second run's pass within the first.
    pass([&] { pass(closeBox); });
    // Both passes have ended and dispatched events, yet the object must still exist, unloaded and
    // no longer known to the registry, so that the run can ask it for its state.
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isUnloaded());
    EXPECT_FALSE(registry.isLoaded<CountingForm>());
    pass({});   // the first run goes on passing events before it asks its window
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isUnloaded());
    // With no pass open any more, one delivery of deferred deletions must be enough to free the
    // form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// The hook runs again for every nested box: showing "first" shows 20 more, which makes 21 calls
// and 21 recorded boxes.
TEST(RecordingMessageBoxes, AHookMayShowABoxOfItsOwn)
{
    forms::RecordingMessageBoxes boxes;
    std::vector<QString> seen;
    boxes.onShow = [&](const forms::ShownBox& box) {
        if (box.text == QStringLiteral("first"))
            for (int i = 0; i < 20; ++i)
                boxes.show(QStringLiteral("nested"), QString(), forms::Icon::None, forms::Buttons::Ok);
        // Reached for "first" after its nested boxes are done, so it comes last in the list. Its
        // text is read here after 20 more boxes were recorded, so the reference passed to the hook
        // must stay valid while that record grows.
        seen.push_back(box.text);
    };
    boxes.show(QStringLiteral("first"), QStringLiteral("t"), forms::Icon::Exclamation, forms::Buttons::Ok);
    ASSERT_EQ(seen.size(), 21u);
    EXPECT_EQ(seen.back(), QStringLiteral("first"));
    EXPECT_EQ(boxes.shown.size(), 21u);
}

}  // namespace
