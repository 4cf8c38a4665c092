/*
 * Drives the DPS2 and compensation controls on the front panel and checks that one user action
 * reaches the register image, the word log, the board and both windows alike. A test changes a
 * control, then compares Dps2Word or Comp1Word with words(), the text shown on each window and the
 * matching control on the register window. t() goes through front(), which creates the front panel
 * when it is not loaded, so a reference taken before an unload must be fetched again. clearLog()
 * stands just before the action under test because start-up and loading send words of their own.
 */
#include "front_panel/dps2_comp_twins.h"
#include "front_panel/front_panel.h"
#include "platform/simboard/simboard.h"
#include "registers/dps2.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {


class FrontDps2Comp : public ProgramFixture {
protected:
    frmMAINQX7310& reg() { return program().frmMAINQX7310(); }
    frmMain& front() { return program().frmMain(); }
    Dps2CompTwins& t() { return *front().dps2Twins; }
};

TEST_F(FrontDps2Comp, ControlsStandInTheirFramesWithTheirStartTexts)
{
    Dps2CompTwins& c = t();
    EXPECT_EQ(c.cboSysforce->Text(), QStringLiteral("SYSTEM FORCE/SENSE OPEN"));
    EXPECT_EQ(c.cboSlew->Text(), QStringLiteral("1 V/us"));
    EXPECT_EQ(c.cboSlave->Text(), QStringLiteral("MASTER - Copy Voltage"));
    EXPECT_EQ(c.cboRC->Text(), QStringLiteral("Choose ESR"));
    EXPECT_EQ(c.cboCR->Text(), QStringLiteral("Choose Load Capacitance, CR"));
    EXPECT_EQ(c.chkGPO->text(), QStringLiteral("GPO"));
    EXPECT_EQ(c.chk10k->text(), QStringLiteral("10K Resistor connected between Force/Sense"));
    EXPECT_EQ(c.chkGPO->Value(), 0);
    EXPECT_EQ(c.chk10k->Value(), 0);
    EXPECT_EQ(c.Option2->at(0)->text(), QStringLiteral("SAFE MODE"));
    EXPECT_EQ(c.Option2->at(1)->text(), QStringLiteral("AUTO COMPENSATION MODE"));
    EXPECT_EQ(c.Option2->selected(), 0);
    EXPECT_EQ(c.cmdManualComp->text(), QStringLiteral("GO TO MANUAL COMP"));
    EXPECT_EQ(c.lblMicroFarad->Caption(), QStringLiteral("uF"));
    EXPECT_EQ(c.lblMilli->Caption(), QStringLiteral("m"));
    EXPECT_EQ(c.lblOhm->Caption(), QString(QChar(0x03A9)));
    // The lists and their labels start enabled although SAFE MODE is selected: it takes a click on
    // the mode to disable them, as AClickOnTheSelectedModeSendsItAgain shows.
    for (QWidget* widget : std::initializer_list<QWidget*>{c.cboRC, c.cboCR, c.lblMilli, c.lblOhm, c.lblMicroFarad})
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    // Same items, same order, as the register window's twins; the compensation lists have 16.
    const std::pair<forms::Combo*, forms::Combo*> pairs[] = {
        {c.cboSysforce, reg().dps2->cboSysforce}, {c.cboSlew, reg().dps2->cboSlew}, {c.cboSlave, reg().dps2->cboSlave}};
    for (const auto& [mine, theirs] : pairs) {
        // A fatal check, so the loop below never asks the shorter list for an item it does not
        // have.
        ASSERT_EQ(mine->count(), theirs->count()) << mine->objectName().toStdString();
        for (int i = 0; i < mine->count(); ++i)
            EXPECT_EQ(mine->itemText(i), theirs->itemText(i));
    }
    ASSERT_EQ(c.cboCR->count(), 16);
    ASSERT_EQ(c.cboRC->count(), 16);
    EXPECT_EQ(c.cboCR->itemText(0), QStringLiteral("0 to 50nF"));
    EXPECT_EQ(c.cboCR->itemText(4), QStringLiteral("229nF to 380nF"));
    EXPECT_EQ(c.cboCR->itemText(15), QStringLiteral("60uF to 100uF"));
    EXPECT_EQ(c.cboRC->itemText(9), QStringLiteral("140 to 250 "));
    EXPECT_EQ(c.cboRC->itemText(10), QStringLiteral("250 to 460 "));
    EXPECT_EQ(c.cboRC->itemText(15), QStringLiteral("64000 to 10000"));

    struct Place { QWidget* widget; QWidget* frame; };
    const Place places[] = {
        {c.chk10k, front().fraOtherSettings}, {c.cboSysforce, front().fraOtherSettings},
        {c.cboSlew, front().fraOtherSettings}, {c.chkGPO, front().fraOtherSettings},
        {c.cboSlave, front().fraOtherSettings}, {c.Option2->at(0), front().fraCompensation},
        {c.Option2->at(1), front().fraCompensation}, {c.cboRC, front().fraCompensation},
        {c.cboCR, front().fraCompensation}, {c.cmdManualComp, front().fraCompensation},
    };
    // isAncestorOf accepts any depth, which is needed here because some controls sit in an inner
    // group box; the direct parents are checked separately below.
    for (const auto& p : places)
        EXPECT_TRUE(p.frame->isAncestorOf(p.widget)) << p.widget->objectName().toStdString();
    auto* gang = qobject_cast<QGroupBox*>(c.cboSlave->parentWidget());
    ASSERT_NE(gang, nullptr);
    EXPECT_EQ(gang->title(), QStringLiteral("GANG MODE"));
    auto* group = qobject_cast<QGroupBox*>(c.chk10k->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->title().isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{c.cboSysforce, c.cboSlew, c.chkGPO})
        EXPECT_EQ(w->parentWidget(), group) << w->objectName().toStdString();
}

// Front-panel field handlers from the start words: the word goes out at once, the register
// window's twin follows (and, for the gang mode, sends too).
TEST_F(FrontDps2Comp, FieldHandlersSendAtOnceAndSetTheRegisterTwin)
{
    struct Case {
        const char* what;
        std::function<void(Dps2CompTwins&)> act;
        int32_t word;
        // The complete log after the action, in order. The gang mode lists its word twice because
        // the register window's handler sends as well as the front panel's.
        std::vector<int32_t> sent;
        std::function<int(Dps2Panel&)> twin;
        int twinValue;
    };
    // Each field has its own place above the start word 0x030000: the slew index counts in steps
    // of 0x1000 (item 7 gives 0x7000), the gang mode in steps of 0x0200 (item 3 gives 0x0600),
    // cboSysforce item 1 sets 0x8000, GPO sets 0x0800 and the 10K box 0x0100.
    const std::vector<Case> cases = {
        {"SLAVE - F1", [this](Dps2CompTwins& c) { pick(c.cboSlave, 3); }, 0x030600, {0x030600, 0x030600},
         [](Dps2Panel& d) { return d.cboSlave->ListIndex(); }, 3},
        {"SLAVE - FV", [this](Dps2CompTwins& c) { pick(c.cboSlave, 2); }, 0x030400, {0x030400, 0x030400},
         [](Dps2Panel& d) { return d.cboSlave->ListIndex(); }, 2},
        {"0.3125 V/us", [this](Dps2CompTwins& c) { pick(c.cboSlew, 7); }, 0x037000, {0x037000},
         [](Dps2Panel& d) { return d.cboSlew->ListIndex(); }, 7},
        {"0.75 V/us", [this](Dps2CompTwins& c) { pick(c.cboSlew, 2); }, 0x032000, {0x032000},
         [](Dps2Panel& d) { return d.cboSlew->ListIndex(); }, 2},
        {"CONNECT TO FOHx MEASVHx", [this](Dps2CompTwins& c) { pick(c.cboSysforce, 1); }, 0x038000, {0x038000},
         [](Dps2Panel& d) { return d.cboSysforce->ListIndex(); }, 1},
        {"GPO", [](Dps2CompTwins& c) { c.chkGPO->click(); }, 0x030800, {0x030800},
         [](Dps2Panel& d) { return d.chkGPO->Value(); }, 1},
        {"10K", [](Dps2CompTwins& c) { c.chk10k->click(); }, 0x030100, {0x030100},
         [](Dps2Panel& d) { return d.chk10k->Value(); }, 1},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh start, since its expected word holds a single field; bits left
        // by the case before would show up in it. t() is therefore called after this.
        make({});
        clearLog();
        c.act(t());
        EXPECT_EQ(program().Dps2Word, c.word) << c.what;
        EXPECT_EQ(words(), c.sent) << c.what;
        EXPECT_EQ(front().txtWrite->Text(), hex6(c.word)) << c.what;
        EXPECT_EQ(reg().Text1->Text(), hex6(c.word)) << c.what;
        EXPECT_EQ(c.twin(*reg().dps2), c.twinValue) << c.what;
        // The top byte of a word is the register number and the low 16 bits its contents, so
        // 0x037000 leaves 0x7000 in register 0x03.
        EXPECT_EQ(board()->registerValue(0x03), c.word & 0xFFFF) << c.what;
    }
}

// Both boxes on give 0x030900. Clearing GPO on the front panel leaves 0x030100, then clearing the
// 10K box on the register window leaves 0x030000, so a change travels in either direction.
TEST_F(FrontDps2Comp, UncheckingGoesOutWithTheBitClearOnBothWindows)
{
    t().chkGPO->click();
    t().chk10k->click();
    clearLog();
    t().chkGPO->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x030100}));
    EXPECT_EQ(reg().dps2->chkGPO->Value(), 0);
    clearLog();
    reg().dps2->chk10k->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x030000}));
    EXPECT_EQ(t().chk10k->Value(), 0);
}

// After the front panel was created again its lists show nothing while the register window still
// shows the gang mode: only the front panel's handler runs, and the word goes out once.
TEST_F(FrontDps2Comp, GangModeAlreadyOnTheRegisterWindowGoesOutOnce)
{
    pick(t().cboSlave, 3);
    front().unload();
    flushDeletes();
    // Creates the panel anew. This must come before clearLog(), because the load sends a word too.
    Dps2CompTwins& again = t();
    EXPECT_EQ(again.cboSlave->ListIndex(), -1);
    clearLog();
    // The register twin already stands on item 3, so setting it changes nothing there and its
    // handler stays quiet: one word, not the two of the table above.
    pick(again.cboSlave, 3);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x030600}));
    EXPECT_EQ(front().txtWrite->Text(), QStringLiteral("030600"));
}

// With the register window closed, a front-panel change runs its whole start-up first; the
// change then goes out last, on the start word.
TEST_F(FrontDps2Comp, ChangeWithTheRegisterWindowClosedGoesOutAfterItsStartUp)
{
    // Puts 0x0200 into the image first. The last word expected below is 0x037000 and not 0x037200,
    // which proves that the start-up reset the image before the slew field was added.
    pick(t().cboSlave, 1);
    reg().mnuClose_Click();
    flushDeletes();
    clearLog();
    pick(t().cboSlew, 7);
    const auto sent = words();
    // Fatal, because sent[0] and sent.back() need a log that is not empty.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[0], 0x012200);
    EXPECT_NE(std::find(sent.begin(), sent.end(), 0x030000), sent.end());
    EXPECT_EQ(sent.back(), 0x037000);
    EXPECT_EQ(program().Dps2Word, 0x037000);
    EXPECT_EQ(reg().dps2->cboSlew->ListIndex(), 7);
    EXPECT_FALSE(reg().isVisible());
    EXPECT_EQ(front().txtWrite->Text(), QStringLiteral("037000"));
}

TEST_F(FrontDps2Comp, CompensationControlsSendAtOnce)
{
    Dps2CompTwins& c = t();
    struct Step { const char* what; std::function<void()> act; int32_t word; bool listsEnabled; };
    // The steps build on each other within one image, so their order matters. cboCR counts in
    // steps of 0x1000, cboRC in steps of 0x0100 and AUTO sets 0x0080: item 2, item 5 and AUTO give
    // 0x042580. SAFE MODE clears just 0x0080, so going back to AUTO restores the same word.
    const std::vector<Step> steps = {
        {"AUTO COMPENSATION MODE", [&] { c.Option2->at(1)->click(); }, 0x040080, true},
        {"cboCR item 2", [&] { pick(c.cboCR, 2); }, 0x042080, true},
        {"cboRC item 5", [&] { pick(c.cboRC, 5); }, 0x042580, true},
        {"SAFE MODE", [&] { c.Option2->at(0)->click(); }, 0x042500, false},
        {"AUTO again", [&] { c.Option2->at(1)->click(); }, 0x042580, true},
        {"cboCR item 15", [&] { pick(c.cboCR, 15); }, 0x04F580, true},
    };
    for (const auto& s : steps) {
        clearLog();
        s.act();
        EXPECT_EQ(words(), (std::vector<int32_t>{s.word})) << s.what;
        EXPECT_EQ(program().Comp1Word, s.word) << s.what;
        EXPECT_EQ(front().txtWrite->Text(), hex6(s.word)) << s.what;
        EXPECT_EQ(reg().Text1->Text(), hex6(s.word)) << s.what;
        EXPECT_EQ(board()->registerValue(0x04), s.word & 0xFFFF) << s.what;
        for (QWidget* widget : std::initializer_list<QWidget*>{c.cboRC, c.cboCR, c.lblMilli, c.lblOhm, c.lblMicroFarad})
            EXPECT_EQ(widget->isEnabled(), s.listsEnabled) << s.what << " " << widget->objectName().toStdString();
    }
    // Safe mode keeps the chosen items.
    clearLog();
    // From 0x04F580 the mode bit alone goes: 0xF000 is still item 15 and 0x0500 item 5.
    c.Option2->at(0)->click();
    EXPECT_EQ(c.cboCR->ListIndex(), 15);
    EXPECT_EQ(c.cboRC->ListIndex(), 5);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x04F500}));
}

// A click on the mode already selected sends it again: after the compensation window's load has
// put the shared image back to its start without sending, that is how the user restores the mode.
TEST_F(FrontDps2Comp, AClickOnTheSelectedModeSendsItAgain)
{
    Dps2CompTwins& c = t();
    clearLog();
    c.Option2->at(0)->click();   // "SAFE MODE", selected from the start
    EXPECT_EQ(words(), (std::vector<int32_t>{0x040000}));
    EXPECT_EQ(front().txtWrite->Text(), QStringLiteral("040000"));
    EXPECT_FALSE(c.cboCR->isEnabled());

    c.Option2->at(1)->click();
    pick(c.cboCR, 2);
    // Asking for the window is enough to load it, and the load resets Comp1Word; the assertion
    // below makes sure of that before the click is judged.
    program().frmCompensation();
    ASSERT_EQ(program().Comp1Word, 0x040000);
    clearLog();
    // The selection does not change here, so the handler has to react to the click itself. It adds
    // 0x0080 to the reset image; the 0x2000 of the item picked in cboCR earlier is not sent again.
    c.Option2->at(1)->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x040080}));
    EXPECT_EQ(board()->registerValue(0x04), 0x0080);
    EXPECT_EQ(front().txtWrite->Text(), QStringLiteral("040080"));
    EXPECT_EQ(c.Option2->selected(), 1);
    for (QWidget* widget : std::initializer_list<QWidget*>{c.cboRC, c.cboCR, c.lblMilli, c.lblOhm, c.lblMicroFarad})
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
}

// The list can be used before a mode was clicked. Item 15 gives 15 * 0x0100 = 0x0F00, and the AUTO
// bit 0x0080 stays clear.
TEST_F(FrontDps2Comp, EsrAloneFromTheStartWord)
{
    clearLog();
    pick(t().cboRC, 15);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x040F00}));
}

TEST_F(FrontDps2Comp, ManualCompButtonChangesNoRegister)
{
    clearLog();
    t().cmdManualComp->click();
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(program().Comp1Word, 0x040000);
}

// Typed text must not select an item, even where it begins like one: "1 V" is also how the start
// text of cboSlew, "1 V/us", begins.
TEST_F(FrontDps2Comp, TypingIntoTheFrontListsSendsNothing)
{
    clearLog();
    for (forms::Combo* list : {t().cboSysforce, t().cboSlew, t().cboSlave, t().cboCR, t().cboRC}) {
        QTest::keyClicks(list, QStringLiteral("1 V"));
        EXPECT_EQ(list->ListIndex(), -1) << list->objectName().toStdString();
    }
    EXPECT_TRUE(words().empty());
}

}  // namespace
