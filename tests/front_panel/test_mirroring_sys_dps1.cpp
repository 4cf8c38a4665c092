/*
 * Checks that the system and DPS1 controls, which exist on both the front panel and the register
 * window, stay in step whichever window the user changes. Controls are looked up by object name on
 * either window, so one table row serves both sides. A change is expected to run the handler on
 * each window once and yet send a single word, which both windows then show. Further tests unload
 * one window first: the next access or change creates it again, and the words of that load precede
 * the word of the change. Start words are 0x012200 for SysWord and 0x029950 for PmuWord.
 */
#include "front_panel/front_panel.h"
#include "front_panel/system_dps1_twins.h"
#include "link/text_routines.h"
#include "platform/forms/controls.h"
#include "registers/dps1.h"
#include "registers/main_window.h"
#include "registers/measout_gain_dialog.h"
#include "registers/system_control.h"
#include "support/fixture.h"

#include <QTest>
#include <map>
#include <gtest/gtest.h>

namespace {


// Gives a list's index or a box's 0 or 1, so the tables can hold one int for both kinds. Anything
// that is not a Combo is taken to be a Check without a test; twinOn() does that test.
int stateOf(QWidget* control)
{
    if (auto* list = qobject_cast<forms::Combo*>(control))
        return list->ListIndex();
    return static_cast<forms::Check*>(control)->Value();
}

class Mirroring : public ProgramFixture {
protected:
    frmMAINQX7310& registers() { return program().frmMAINQX7310(); }
    frmMain& front() { return program().frmMain(); }

    // The same name finds the control on either window, at any depth. The pointer belongs to that
    // window, so look it up again after the window was unloaded.
    QWidget* twinOn(QWidget* window, const QString& name)
    {
        auto* found = window->findChild<QWidget*>(name);
        EXPECT_TRUE(qobject_cast<forms::Combo*>(found) || qobject_cast<forms::Check*>(found)) << name.toStdString();
        return found;
    }

    // A box can only be toggled by a click, so it must not show the wanted value yet; otherwise
    // the click would set the opposite. The assertion leaves this helper only, and the calling
    // test goes on.
    void act(QWidget* control, int value)
    {
        if (auto* list = qobject_cast<forms::Combo*>(control)) {
            pick(list, value);
        } else {
            auto* box = static_cast<forms::Check*>(control);
            ASSERT_NE(box->Value(), value) << box->objectName().toStdString();
            box->click();
        }
    }
};

// ---- the front panel's field handlers, with the same table of fields as the register tabs ----

struct FrontStep {
    const char* control;
    int value;
    int32_t word;   // the image after the step, sent once
};

struct FrontCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool system;    // SysWord, else PmuWord
    std::vector<FrontStep> steps;
};

// Steps in a row share one image. In SysWord, tempset counts in 0x4000, IMEASG item 1 sets 0x1000,
// chkPD is 0x0200, and MEASOUTG works inverted: item 0 sets 0x2000, item 1 clears it. In PmuWord,
// cboCompare counts in 0x0200, cboMEASURE in 0x0020, chkENABLECH is 0x8000 and chkCLAMPEN 0x0010.
// So compare 2 turns 0x029950 into 0x029D50, and measure 6 then gives 0x029DD0. A first step that
// picks item 0 still sends, since the lists start with no item selected.
const FrontCase kFrontCases[] = {
    {"ThermalShutdown", true,
     {{"tempset", 0, 0x012200}, {"tempset", 1, 0x016200}, {"tempset", 2, 0x01A200}, {"tempset", 3, 0x01E200},
      {"tempset", 0, 0x012200}}},
    {"MeasoutGain", true, {{"MEASOUTG", 1, 0x010200}, {"MEASOUTG", 0, 0x012200}}},
    {"MeasoutGainFifthFirst", true, {{"MEASOUTG", 0, 0x012200}, {"MEASOUTG", 1, 0x010200}}},
    {"IsenseGain", true, {{"IMEASG", 1, 0x013200}, {"IMEASG", 0, 0x012200}}},
    {"PowerUp", true, {{"chkPD", 0, 0x012000}, {"chkPD", 1, 0x012200}}},
    {"SystemFieldsTogether", true,
     {{"tempset", 1, 0x016200}, {"IMEASG", 1, 0x017200}, {"MEASOUTG", 1, 0x015200}, {"chkPD", 0, 0x015000},
      {"tempset", 0, 0x011000}, {"chkPD", 1, 0x011200}, {"MEASOUTG", 0, 0x013200}, {"IMEASG", 0, 0x012200}}},
    {"ChannelEnable", false, {{"chkENABLECH", 0, 0x021950}, {"chkENABLECH", 1, 0x029950}}},
    {"CompareMode", false,
     {{"cboCompare", 0, 0x029950}, {"cboCompare", 1, 0x029B50}, {"cboCompare", 2, 0x029D50},
      {"cboCompare", 3, 0x029F50}, {"cboCompare", 0, 0x029950}}},
    {"MeasoutSource", false,
     {{"cboMEASURE", 0, 0x029910}, {"cboMEASURE", 1, 0x029930}, {"cboMEASURE", 2, 0x029950},
      {"cboMEASURE", 3, 0x029970}, {"cboMEASURE", 4, 0x029990}, {"cboMEASURE", 5, 0x0299B0},
      {"cboMEASURE", 6, 0x0299D0}, {"cboMEASURE", 7, 0x0299F0}}},
    {"ClampEnable", false, {{"chkCLAMPEN", 0, 0x029940}, {"chkCLAMPEN", 1, 0x029950}}},
    {"Dps1FieldsTogether", false,
     {{"cboCompare", 2, 0x029D50}, {"cboMEASURE", 6, 0x029DD0}, {"chkCLAMPEN", 0, 0x029DC0},
      {"chkENABLECH", 0, 0x021DC0}, {"cboCompare", 1, 0x021BC0}, {"chkENABLECH", 1, 0x029BC0},
      {"cboMEASURE", 2, 0x029B40}, {"chkCLAMPEN", 1, 0x029B50}}},
};

// GoogleTest finds this by its name and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.name; }

class FrontPanelFields : public Mirroring, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(FrontPanelFields, EachChangeRunsBothHandlersOnceAndSendsOnce)
{
    App& p = program();
    // Each control's handler is counted once, for the whole table.
    std::map<QString, std::pair<int, int>> runs;   // front, register
    for (const FrontStep& s : GetParam().steps) {
        const QString name = QString::fromLatin1(s.control);
        if (runs.count(name) == 0) {
            auto& counted = runs[name];
            countRuns(twinOn(&front(), name), &counted.first);
            countRuns(twinOn(&registers(), name), &counted.second);
        }
    }
    for (const FrontStep& s : GetParam().steps) {
        SCOPED_TRACE(std::string(s.control) + " = " + std::to_string(s.value));
        const QString name = QString::fromLatin1(s.control);
        QWidget* here = twinOn(&front(), name);
        QWidget* there = twinOn(&registers(), name);
        // Zeroes the counters in place; removing the entries would leave countRuns with dangling
        // addresses.
        for (auto& [control, counted] : runs)
            counted = {0, 0};
        clearLog();
        act(here, s.value);
        // Goes through all controls of the case, not just the changed one: setting tempset must
        // not run the IMEASG handlers, for example.
        for (const auto& [control, counted] : runs) {
            const int expected = control == name ? 1 : 0;
            EXPECT_EQ(counted.first, expected) << "front panel " << control.toStdString();
            EXPECT_EQ(counted.second, expected) << "register window " << control.toStdString();
        }
        EXPECT_EQ(GetParam().system ? p.SysWord : p.PmuWord, s.word);
        EXPECT_EQ(words(), (std::vector<int32_t>{s.word}));
        EXPECT_EQ(front().txtWrite->Text(), hex6(s.word));
        EXPECT_EQ(registers().Text1->Text(), hex6(s.word));
        EXPECT_EQ(stateOf(there), s.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FrontPanelFields, ::testing::ValuesIn(kFrontCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a change on the register window: both handlers once, one word from the front panel ----

struct TwinCase {
    const char* control;
    int value;
    int32_t word;
};

// Boxes start checked, so their rows use 0. cboCurrent counts in steps of 0x0800: the start word
// 0x029950 holds 3 (0x1800), and item 4 (0x2000) gives 0x02A150.
const TwinCase kRegisterSideCases[] = {
    {"tempset", 3, 0x01E200},     {"MEASOUTG", 1, 0x010200},    {"IMEASG", 1, 0x013200},
    {"chkPD", 0, 0x012000},       {"chkENABLECH", 0, 0x021950}, {"cboCompare", 3, 0x029F50},
    {"cboMEASURE", 7, 0x0299F0},  {"chkCLAMPEN", 0, 0x029940},  {"cboCurrent", 4, 0x02A150},
};

void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.control; }

class RegisterSideChange : public Mirroring, public ::testing::WithParamInterface<TwinCase> {};

// The reverse of the front-panel table: the action is on the register window, yet the counts and
// the single word are the same.
TEST_P(RegisterSideChange, RunsBothHandlersOnceAndSendsOnce)
{
    const TwinCase& c = GetParam();
    const QString name = QString::fromLatin1(c.control);
    QWidget* here = twinOn(&registers(), name);
    QWidget* there = twinOn(&front(), name);
    int registerRuns = 0, frontRuns = 0;
    countRuns(here, &registerRuns);
    countRuns(there, &frontRuns);
    clearLog();
    act(here, c.value);
    EXPECT_EQ(registerRuns, 1);
    EXPECT_EQ(frontRuns, 1);
    EXPECT_EQ(words(), (std::vector<int32_t>{c.word}));
    EXPECT_EQ(front().txtWrite->Text(), hex6(c.word));
    EXPECT_EQ(registers().Text1->Text(), hex6(c.word));
    EXPECT_EQ(stateOf(there), c.value);
}

INSTANTIATE_TEST_SUITE_P(Fields, RegisterSideChange, ::testing::ValuesIn(kRegisterSideCases),
                         [](const auto& info) { return std::string(info.param.control); });

// ---- compare voltage on the ±25mA range, from either window ----

class CompareOnRange : public Mirroring, public ::testing::WithParamInterface<bool> {};

TEST_P(CompareOnRange, SendsTheRangeWithTheCompareField)
{
    App& p = program();
    // Moves the range off its start value first. Compare item 3 then adds 0x0600 to 0x02A150,
    // giving 0x02A750; a handler that rebuilt the word from the start range would send 0x029F50.
    pick(front().cboCurrent, 4);
    ASSERT_EQ(p.PmuWord, 0x02A150);
    int frontRuns = 0, registerRuns = 0;
    // Counting starts after the range was picked, so only the compare change is counted.
    countRuns(front().sysTwins->cboCompare, &frontRuns);
    countRuns(registers().dps1->cboCompare, &registerRuns);
    clearLog();
    pick(GetParam() ? front().sysTwins->cboCompare : registers().dps1->cboCompare, 3);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x02A750}));
    EXPECT_EQ(frontRuns, 1);
    EXPECT_EQ(registerRuns, 1);
    EXPECT_EQ(registers().Text1->Text(), QStringLiteral("02A750"));
    EXPECT_EQ(front().txtWrite->Text(), QStringLiteral("02A750"));
    EXPECT_EQ(registers().dps1->cboCompare->Text(), QStringLiteral("Compare Voltage"));
    EXPECT_EQ(front().sysTwins->cboCompare->Text(), QStringLiteral("Compare Voltage"));
    EXPECT_EQ(registers().dps1->cboCurrent->ListIndex(), 4);
}

INSTANTIATE_TEST_SUITE_P(FromEitherWindow, CompareOnRange, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("FrontPanel") : std::string("Registers"); });

// ---- a front panel created again ----

TEST_F(Mirroring, RecreatedFrontPanelChoosingTheTwinsItemRunsOnlyItsOwnHandler)
{
    App& p = program();
    pick(registers().dps1->cboCompare, 2);
    pick(registers().sys->tempset, 1);
    front().unload();
    flushDeletes();
    clearLog();
    frmMain& f = front();   // created again: its load writes the range
    // The range is sent as part of the whole PmuWord, so the compare item 2 picked before the
    // unload goes along: 0x029D50, not the start word.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x029D50}));
    // The new list shows its start text with no item selected and does not take over the register
    // window's item 2. Picking that item is therefore a change here but none on the other window.
    EXPECT_EQ(f.sysTwins->cboCompare->ListIndex(), -1);
    EXPECT_EQ(f.sysTwins->cboCompare->Text(), QStringLiteral("Compare o/p Hi-Z"));
    EXPECT_EQ(f.sysTwins->tempset->Text(), QStringLiteral("ENABLED AT 130degC"));

    struct Case { QWidget* frontList; QWidget* registerList; int index; int32_t word; };
    const Case cases[] = {
        {f.sysTwins->cboCompare, registers().dps1->cboCompare, 2, 0x029D50},
        {f.sysTwins->tempset, registers().sys->tempset, 1, 0x016200},
    };
    int frontRuns = 0, registerRuns = 0;
    for (const Case& c : cases) {
        countRuns(c.frontList, &frontRuns);
        countRuns(c.registerList, &registerRuns);
    }
    for (const Case& c : cases) {
        // Both lists share the two counters, so they are cleared for each case.
        frontRuns = registerRuns = 0;
        clearLog();
        pick(static_cast<forms::Combo*>(c.frontList), c.index);
        EXPECT_EQ(frontRuns, 1) << c.frontList->objectName().toStdString();
        EXPECT_EQ(registerRuns, 0);
        EXPECT_EQ(words(), (std::vector<int32_t>{c.word}));
    }
    EXPECT_EQ(p.PmuWord, 0x029D50);
    EXPECT_EQ(p.SysWord, 0x016200);
}

TEST_F(Mirroring, RegisterChangeWithTheFrontPanelClosedCreatesItHiddenFirst)
{
    App& p = program();
    front().unload();
    flushDeletes();
    // The registry is asked because front() would create the panel and spoil the check; the same
    // holds for the assertion after the change.
    ASSERT_FALSE(p.registry().isLoaded<frmMain>());
    clearLog();
    pick(registers().sys->tempset, 3);
    ASSERT_TRUE(p.registry().isLoaded<frmMain>());
    // The load's range word, then the field from the new front panel's handler.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x029950, 0x01E200}));
    EXPECT_FALSE(front().isVisible());
    EXPECT_EQ(front().sysTwins->tempset->ListIndex(), 3);
    EXPECT_EQ(registers().Text1->Text(), QStringLiteral("01E200"));
}

// ---- a front-panel change after the register window was closed ----

struct ClosedCase {
    const char* control;
    int value;
    int32_t word;   // what the front panel sends after the start-up
};

// Each value differs from what the front panel shows at its start, as act() requires for boxes.
const ClosedCase kClosedCases[] = {
    {"tempset", 3, 0x01E200},    {"chkPD", 0, 0x012000},      {"IMEASG", 1, 0x013200},
    {"MEASOUTG", 1, 0x010200},   {"cboCompare", 3, 0x029F50}, {"cboMEASURE", 7, 0x0299F0},
    {"chkENABLECH", 0, 0x021950}, {"chkCLAMPEN", 0, 0x029940},
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.control; }

class ClosedRegisterWindow : public Mirroring, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedRegisterWindow, StartUpRunsFirstThenTheFrontPanelsWordGoesOut)
{
    const ClosedCase& c = GetParam();
    App& p = program();
    // Images that differ from the start words: the reload sets them back first.
    p.SysWord = 0x01D600;
    // Without the reset these bits would show in the last word: tempset 3 on 0x01D600 would send
    // 0x01D600 instead of 0x01E200, and clearing chkCLAMPEN on 0x02B1F0 would send 0x02B1E0
    // instead of 0x029940.
    p.PmuWord = 0x02B1F0;
    registers().mnuClose_Click();
    flushDeletes();
    ASSERT_FALSE(p.registry().isLoaded<frmMAINQX7310>());
    clearLog();
    act(twinOn(&front(), QString::fromLatin1(c.control)), c.value);
    ASSERT_TRUE(p.registry().isLoaded<frmMAINQX7310>());
    // The start-up looks for the board before it sends a word.
    EXPECT_EQ(calls().front().call, usblink::Call::Search);
    // Five start-up words come first, in this fixed order, and the user's change is last, so the
    // start-up cannot overwrite it.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x012200, 0x012200, 0x029950, 0x030000, 0x06AA80, c.word}));
    EXPECT_EQ(front().txtWrite->Text(), hex6(c.word));
    EXPECT_EQ(registers().Text1->Text(), hex6(c.word));
    EXPECT_EQ(stateOf(twinOn(&registers(), QString::fromLatin1(c.control))), c.value);
    EXPECT_FALSE(registers().isVisible());
    EXPECT_TRUE(front().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Fields, ClosedRegisterWindow, ::testing::ValuesIn(kClosedCases),
                         [](const auto& info) { return std::string(info.param.control); });

// The front box goes from 0 to 1 while the new register box is already at 1. No change happens
// over there, yet the front panel must still send, hence a third 0x012200 at the end.
TEST_F(Mirroring, CheckingABoxTheNewRegisterWindowAlreadyShowsSendsTheStartWord)
{
    App& p = program();
    front().sysTwins->chkPD->click();   // unchecked: 0x012000
    registers().mnuClose_Click();
    flushDeletes();
    clearLog();
    front().sysTwins->chkPD->click();   // checked again; the new window's box is checked already
    EXPECT_EQ(words(), (std::vector<int32_t>{0x012200, 0x012200, 0x029950, 0x030000, 0x06AA80, 0x012200}));
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_EQ(registers().sys->chkPD->Value(), 1);
}

// ---- front-panel layout and initial states ----

TEST_F(Mirroring, FrontPanelTwinsStartOnTheirInitialTextsInTheirFrames)
{
    frmMain& f = front();
    SystemDps1Twins& t = *f.sysTwins;
    struct ListCase { forms::Combo* list; const char* text; QWidget* frame; const char* frameCaption; };
    const ListCase lists[] = {
        {t.tempset, "ENABLED AT 130degC", t.fraThermal, "DIE THERMAL SHUTDOWN"},
        {t.MEASOUTG, "MEASOUT GAIN = 0.2", t.fraGain, "GAIN SETTING"},
        {t.IMEASG, "I MEAS GAIN =20", t.fraGain, "GAIN SETTING"},
        {t.cboCompare, "Compare o/p Hi-Z", t.fraCompare, "COMPARE"},
        {t.cboMEASURE, "MEASOUT = VSENSE", f.fraForceVoltage, "FORCE VOLTAGE"},
    };
    for (const ListCase& c : lists) {
        // The text is shown without an item behind it; -1 is what makes picking any item, even the
        // one with this text, count as a change.
        EXPECT_EQ(c.list->ListIndex(), -1) << c.text;
        EXPECT_EQ(c.list->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(c.list->parentWidget(), c.frame) << c.text;
        EXPECT_EQ(static_cast<QGroupBox*>(c.frame)->title(), QString::fromLatin1(c.frameCaption));
    }
    for (QWidget* frame : {static_cast<QWidget*>(t.fraThermal), static_cast<QWidget*>(t.fraGain),
                           static_cast<QWidget*>(t.fraCompare)})
        EXPECT_EQ(frame->parentWidget(), f.fraOtherSettings);
    struct CheckCase { forms::Check* box; const char* caption; QWidget* frame; };
    const CheckCase checks[] = {
        {t.chkPD, "Power Up DPS", f.fraForceAndMeasure},
        {t.chkENABLECH, "Enable DPS(/SW-INH)", f.fraForceAndMeasure},
        {t.chkCLAMPEN, "Enable Current Clamp", f.fraClamps},
    };
    for (const CheckCase& c : checks) {
        // Checked boxes match the start words: 0x0200 is set in 0x012200, and 0x8000 and 0x0010
        // are set in 0x029950.
        EXPECT_EQ(c.box->Value(), 1) << c.caption;
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.box->parentWidget(), c.frame) << c.caption;
    }
    // The same items as the register-level twins.
    const frmMAINQX7310& w = registers();
    const std::pair<forms::Combo*, forms::Combo*> pairs[] = {{t.tempset, w.sys->tempset},
                                                             {t.MEASOUTG, w.sys->MEASOUTG},
                                                             {t.IMEASG, w.sys->IMEASG},
                                                             {t.cboCompare, w.dps1->cboCompare},
                                                             {t.cboMEASURE, w.dps1->cboMEASURE}};
    for (const auto& [mine, theirs] : pairs) {
        // Fatal, so that the item loop stays within both lists.
        ASSERT_EQ(mine->count(), theirs->count()) << mine->objectName().toStdString();
        for (int i = 0; i < mine->count(); ++i)
            EXPECT_EQ(mine->itemText(i), theirs->itemText(i));
    }
}

TEST_F(Mirroring, TypingIntoAFrontPanelListChangesOnlyItsText)
{
    App& p = program();
    SystemDps1Twins& t = *front().sysTwins;
    clearLog();
    for (forms::Combo* list : {t.tempset, t.MEASOUTG, t.IMEASG, t.cboCompare, t.cboMEASURE}) {
        // Removes the start text, so that the comparison below sees just the typed letters.
        list->lineEdit()->clear();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("xyz"));
        EXPECT_EQ(list->Text(), QStringLiteral("xyz")) << list->objectName().toStdString();
        EXPECT_EQ(list->ListIndex(), -1);
    }
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_EQ(p.PmuWord, 0x029950);
}

TEST_F(Mirroring, FrontPanelPowerUpSendsAtOnce)
{
    App& p = program();
    clearLog();
    front().sysTwins->chkPD->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x012000}));
    front().sysTwins->chkPD->click();
    // The log was not cleared between the clicks, so it holds both words in order.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x012000, 0x012200}));
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_EQ(registers().sys->chkPD->Value(), 1);
}

TEST_F(Mirroring, IsenseGainTenFromTheFrontPanelWarnsAfterTheSend)
{
    App& p = program();
    std::vector<int32_t> sentAtWarning;
    QString shownAtWarning;
    // Runs while the message box is being shown and records what had been sent and displayed by
    // then; checked after pick() returned, the order of send and warning could no longer be told.
    rec.boxes->onShow = [&](const forms::ShownBox&) {
        sentAtWarning = words();
        shownAtWarning = front().txtWrite->Text();
    };
    clearLog();
    pick(front().sysTwins->IMEASG, 1);
    // Fatal, as boxes()[0] below needs an entry.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
    EXPECT_EQ(sentAtWarning, (std::vector<int32_t>{0x013200}));
    EXPECT_EQ(shownAtWarning, QStringLiteral("013200"));
    EXPECT_EQ(p.ImeasGain, 10.0f);
    EXPECT_EQ(registers().sys->IMEASG->ListIndex(), 1);
    const QStringList names = fullRangeNames();
    // The gain change also affects the range list, whose items must now read as in
    // fullRangeNames().
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(front().cboCurrent->itemText(i), names[i]);
}

}  // namespace
