/*
 * Checks the DPS2 tab of the register window together with its twin controls on the front panel,
 * both of which edit the one image Dps2Word. A change on either side must update the image, the
 * word boxes and the other side, and normally goes to the device at once. Two fields differ: the
 * gang mode is sent twice when both handlers run, and the guard-disable box has no twin and waits
 * for the write button. Table cases rebuild the program with make({}), so their expected words
 * count from 0x030000.
 */
#include "front_panel/dps2_comp_twins.h"
#include "front_panel/front_panel.h"
#include "registers/dps2.h"
#include "platform/simboard/simboard.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QLabel>
#include <QTest>
#include <functional>
#include <map>
#include <gtest/gtest.h>

namespace {


// Searches the children at any depth for a label whose whole text matches; a partial match does
// not count.
bool hasLabel(QWidget* display, const char* text)
{
    for (QLabel* label : display->findChildren<QLabel*>())
        if (label->text() == QString::fromLatin1(text))
            return true;
    return false;
}


// ---- the window ----

class Dps2Tab : public ProgramFixture {
protected:
    // Fetched anew on each call, so it follows the program after make({}) and the window after a
    // reload. A reference kept across either would point to a deleted object.
    frmMAINQX7310& w() { return program().frmMAINQX7310(); }
    Dps2CompTwins& twins() { return *program().frmMain().dps2Twins; }
};

// The text a list shows at the start need not be one of its items: cboSlave shows MASTER, while
// its items 0 and 1 have longer names.
TEST_F(Dps2Tab, ControlsCarryTheirItemsAndStartTexts)
{
    Dps2Panel& d = *w().dps2;
    EXPECT_EQ(d.cboSlave->Text(), QStringLiteral("MASTER"));
    EXPECT_EQ(d.cboSlew->Text(), QStringLiteral("1 V/us"));
    EXPECT_EQ(d.cboSysforce->Text(), QStringLiteral("SYSTEM FORCE/SENSE Disconnected"));
    EXPECT_EQ(d.chkGPO->text(), QStringLiteral("GPO"));
    EXPECT_EQ(d.chk10k->text(), QStringLiteral("10K Resistor connected between Force/Sense"));
    EXPECT_EQ(d.Check2->text(), QStringLiteral("Bit 7 Guard Disable"));
    EXPECT_EQ(d.cmdWriteDPS2->text(), QStringLiteral("WRITE DPS2 REGISTER"));
    EXPECT_EQ(d.cmdReadDPS2->text(), QStringLiteral("READ DPS2 REGISTER"));
    for (forms::Check* box : {d.chkGPO, d.chk10k, d.Check2})
        EXPECT_EQ(box->Value(), 0) << box->objectName().toStdString();
    struct Items { forms::Combo* list; int index; const char* text; };
    const Items items[] = {
        {d.cboSlave, 0, "MASTER - Copy Voltage"}, {d.cboSlave, 1, "MASTER - Copy Current"},
        {d.cboSlave, 2, "SLAVE - FV"},            {d.cboSlave, 3, "SLAVE - F1"},
        {d.cboSlew, 0, "1 V/us"},                 {d.cboSlew, 3, "0.625 V/us"},
        {d.cboSlew, 5, "0.4375 V/us"},            {d.cboSlew, 7, "0.3125 V/us"},
        {d.cboSysforce, 0, "Hi-Z SYS_FORCE & SENSE"}, {d.cboSysforce, 1, "CONNECT TO FOHx MEASVHx"},
    };
    for (const auto& i : items)
        EXPECT_EQ(i.list->itemText(i.index), QString::fromLatin1(i.text)) << i.text;
    // The counts match the field widths: two bits for the gang mode, three for the slew rate and
    // one for force/sense.
    EXPECT_EQ(d.cboSlave->count(), 4);
    EXPECT_EQ(d.cboSlew->count(), 8);
    EXPECT_EQ(d.cboSysforce->count(), 2);
    // Both displays stand in the frame "DPS2 REGISTER" and carry the field names over their boxes.
    for (forms::BitDisplay* display : {w().txtDPS2, w().txtRDPS2}) {
        // The cast gives null when the parent is not a group box, so the assert must come before
        // the title is read.
        auto* frame = qobject_cast<QGroupBox*>(display->parentWidget());
        ASSERT_NE(frame, nullptr) << display->objectName().toStdString();
        EXPECT_EQ(frame->title(), QStringLiteral("DPS2 REGISTER")) << display->objectName().toStdString();
    }
    w().showModeless();
    for (forms::BitDisplay* display : {w().txtDPS2, w().txtRDPS2})
        for (const char* label : {"SFO", "SR2", "SR0", "GANGI", "INT10k", "D7", "D0", "SYS FORCE/ SENSE",
                                  "SLEW RATE", "GANGIMODE", "UNUSED DATA BITS", "REGISTER ADDRESS"})
            EXPECT_TRUE(hasLabel(display, label)) << display->objectName().toStdString() << " " << label;
}

// Every field handler of this tab from the start words: the image, the words sent (the front
// panel's twin sends at once; the gang-mode list sends too), Text1 and the twin's state.
TEST_F(Dps2Tab, FieldHandlersFromTheStartWords)
{
    // The functions take the panel and the twins as arguments because the program is rebuilt for
    // each case, after this table has been filled. Controls captured here would belong to the
    // earlier program.
    struct Case {
        const char* what;
        std::function<void(Dps2Panel&)> act;
        int32_t word;
        std::vector<int32_t> sent;
        // Empty for a control without a twin; the loop tests it first, since calling an empty
        // std::function throws.
        std::function<int(Dps2CompTwins&)> twin;
        int twinValue;
    };
    // Fields sit at fixed places above the address 0x03: gang mode 3 is 3 << 9 = 0x0600, slew 4 is
    // 4 << 12 = 0x4000, force/sense is bit 15, GPO bit 11, 10k bit 8 and guard disable bit 7.
    const std::vector<Case> cases = {
        {"SLAVE - F1", [this](Dps2Panel& d) { pick(d.cboSlave, 3); }, 0x030600,
         {0x030600, 0x030600}, [](Dps2CompTwins& t) { return t.cboSlave->ListIndex(); }, 3},
        {"MASTER - Copy Current", [this](Dps2Panel& d) { pick(d.cboSlave, 1); }, 0x030200,
         {0x030200, 0x030200}, [](Dps2CompTwins& t) { return t.cboSlave->ListIndex(); }, 1},
        {"0.3125 V/us", [this](Dps2Panel& d) { pick(d.cboSlew, 7); }, 0x037000, {0x037000},
         [](Dps2CompTwins& t) { return t.cboSlew->ListIndex(); }, 7},
        {"0.5 V/us", [this](Dps2Panel& d) { pick(d.cboSlew, 4); }, 0x034000, {0x034000},
         [](Dps2CompTwins& t) { return t.cboSlew->ListIndex(); }, 4},
        {"CONNECT TO FOHx MEASVHx", [this](Dps2Panel& d) { pick(d.cboSysforce, 1); }, 0x038000,
         {0x038000}, [](Dps2CompTwins& t) { return t.cboSysforce->ListIndex(); }, 1},
        {"GPO", [](Dps2Panel& d) { d.chkGPO->click(); }, 0x030800, {0x030800},
         [](Dps2CompTwins& t) { return t.chkGPO->Value(); }, 1},
        {"10K", [](Dps2Panel& d) { d.chk10k->click(); }, 0x030100, {0x030100},
         [](Dps2CompTwins& t) { return t.chk10k->Value(); }, 1},
        {"Bit 7 Guard Disable", [](Dps2Panel& d) { d.Check2->click(); }, 0x030080, {},
         nullptr, 0},
    };
    for (const auto& c : cases) {
        make({});
        clearLog();
        c.act(*w().dps2);
        EXPECT_EQ(program().Dps2Word, c.word) << c.what;
        EXPECT_EQ(words(), c.sent) << c.what;
        EXPECT_EQ(w().Text1->Text(), hex6(c.word)) << c.what;
        if (c.twin) {
            EXPECT_EQ(c.twin(twins()), c.twinValue) << c.what;
        }
    }
}

// Every item and check state, from either window, from the start words: the image, the words
// sent (the gang mode from both handlers, the guard-disable box not at all), both word boxes, the
// twin's state, and each window's handler run once.
TEST_F(Dps2Tab, EveryItemAndCheckStateFromEitherWindow)
{
    struct Step { bool front; const char* control; int value; int32_t word; };
    struct Case { const char* name; std::vector<Step> steps; };
    // Turns a list of value and word pairs into steps for one window, so the same expectations
    // serve the register window and the front panel.
    const auto both = [](bool front, const char* control, std::vector<std::pair<int, int32_t>> changes) {
        std::vector<Step> steps;
        for (const auto& [value, word] : changes)
            steps.push_back({front, control, value, word});
        return steps;
    };
    // The list starts without a selection, so picking 0 first is a change and sends, although the
    // word stays 0x030000. The final 0 shows that the field is cleared again after 3.
    const std::vector<std::pair<int, int32_t>> gang = {
        {0, 0x030000}, {1, 0x030200}, {2, 0x030400}, {3, 0x030600}, {0, 0x030000}};
    const std::vector<std::pair<int, int32_t>> slew = {{0, 0x030000}, {1, 0x031000}, {2, 0x032000}, {3, 0x033000},
                                                       {4, 0x034000}, {5, 0x035000}, {6, 0x036000}, {7, 0x037000},
                                                       {0, 0x030000}};
    const std::vector<std::pair<int, int32_t>> sysforce = {{0, 0x030000}, {1, 0x038000}, {0, 0x030000}};
    // The boxes start unchecked, so their tables begin with 1; setting 0 first would change
    // nothing.
    const std::vector<std::pair<int, int32_t>> gpo = {{1, 0x030800}, {0, 0x030000}};
    const std::vector<std::pair<int, int32_t>> tenK = {{1, 0x030100}, {0, 0x030000}};
    // The last case mixes windows to show that each change keeps the other fields. From 0x030680,
    // slew 5 gives 0x035680 and force/sense adds bit 15 for 0x03D680; the later steps take the
    // fields out again, down to 0x030000.
    const std::vector<Case> cases = {
        {"register gang mode", both(false, "cboSlave", gang)},   {"front gang mode", both(true, "cboSlave", gang)},
        {"register slew rate", both(false, "cboSlew", slew)},    {"front slew rate", both(true, "cboSlew", slew)},
        {"register force/sense", both(false, "cboSysforce", sysforce)},
        {"front force/sense", both(true, "cboSysforce", sysforce)},
        {"register GPO", both(false, "chkGPO", gpo)},            {"front GPO", both(true, "chkGPO", gpo)},
        {"register 10k", both(false, "chk10k", tenK)},           {"front 10k", both(true, "chk10k", tenK)},
        {"guard disable", both(false, "Check2", {{1, 0x030080}, {0, 0x030000}})},
        {"every field together",
         {{false, "Check2", 1, 0x030080}, {true, "cboSlave", 3, 0x030680}, {false, "cboSlew", 5, 0x035680},
          {true, "cboSysforce", 1, 0x03D680}, {false, "chkGPO", 1, 0x03DE80}, {true, "chk10k", 1, 0x03DF80},
          {false, "Check2", 0, 0x03DF00}, {false, "cboSlave", 0, 0x03D900}, {true, "chkGPO", 0, 0x03D100},
          {true, "cboSlew", 0, 0x038100}, {false, "cboSysforce", 0, 0x030100}, {false, "chk10k", 0, 0x030000}}},
    };
    for (const auto& c : cases) {
        make({});
        App& p = program();
        // countRuns is given addresses inside these entries. A std::map does not move its entries
        // when others are added, which a vector would.
        std::map<std::string, std::pair<int, int>> runs;   // register, front
        // Hooks each control once per case; a second hook for a repeated control would count its
        // runs twice.
        for (const Step& s : c.steps)
            if (runs.count(s.control) == 0) {
                auto& counted = runs[s.control];
                countRuns(w().findChild<QWidget*>(QString::fromLatin1(s.control)), &counted.first);
                // The lookup gives null for Check2, which exists only in the register window.
                if (auto* twin = p.frmMain().findChild<QWidget*>(QString::fromLatin1(s.control)))
                    countRuns(twin, &counted.second);
            }
        for (const Step& s : c.steps) {
            SCOPED_TRACE(std::string(c.name) + ": " + (s.front ? "front " : "register ") + s.control + " = " +
                         std::to_string(s.value));
            const QString name = QString::fromLatin1(s.control);
            const bool gangMode = name == QStringLiteral("cboSlave");
            const bool guard = name == QStringLiteral("Check2");
            // The counters are zeroed in place. Clearing the map would destroy the entries whose
            // addresses countRuns holds.
            for (auto& [control, counted] : runs)
                counted = {0, 0};
            clearLog();
            // The cast gives both branches of the conditional the common type QWidget*.
            setByName(s.front ? static_cast<QWidget*>(&p.frmMain()) : &w(), name, s.value);
            EXPECT_EQ(p.Dps2Word, s.word);
            // The gang mode goes out twice with the same word, once from each window's handler,
            // and the guard-disable box sends nothing.
            const std::vector<int32_t> sent = guard      ? std::vector<int32_t>{}
                                              : gangMode ? std::vector<int32_t>{s.word, s.word}
                                                         : std::vector<int32_t>{s.word};
            EXPECT_EQ(words(), sent);
            EXPECT_EQ(w().Text1->Text(), hex6(s.word));
            EXPECT_EQ(stateByName(&w(), name), s.value);
            // Setting the twin must not come back and run the first handler again, so one change
            // means one run on each side.
            EXPECT_EQ(runs[s.control].first, 1);
            if (!guard) {
                EXPECT_EQ(p.frmMain().txtWrite->Text(), hex6(s.word));
                EXPECT_EQ(stateByName(&p.frmMain(), name), s.value);
                EXPECT_EQ(runs[s.control].second, 1);
                // The device stores only the 16 data bits; the address byte selects the register.
                EXPECT_EQ(board()->registerValue(0x03), s.word & 0xFFFF);
            } else {
                EXPECT_FALSE(stateByName(&p.frmMain(), name).has_value());
            }
        }
    }
}

// Follows the bit through both directions. Text1 shows the edited image right after the click,
// while the device and the bit display change only with the write.
TEST_F(Dps2Tab, GuardDisableGoesOutOnlyWithWriteAndClearsWhenUnchecked)
{
    Dps2Panel& d = *w().dps2;
    clearLog();
    d.Check2->click();
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("030080"));
    d.cmdWriteDPS2->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x030080}));
    EXPECT_EQ(w().txtDPS2->bits(), bitsOf(0x030080));
    EXPECT_EQ(board()->registerValue(0x03), 0x0080);

    clearLog();
    d.Check2->click();
    // Unchecking clears bit 7 in the image only, so a second write is needed to clear it in the
    // device.
    EXPECT_EQ(program().Dps2Word, 0x030000);
    EXPECT_TRUE(words().empty());
    d.cmdWriteDPS2->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x030000}));
    EXPECT_EQ(w().txtDPS2->bits(), bitsOf(0x030000));
}

// The guard-disable bit follows its box only: every other change, on either window, keeps it.
TEST_F(Dps2Tab, Bit7SurvivesEveryOtherFieldChangeOnBothWindows)
{
    // Each word is the field's own value plus 0x80: slew 6 gives 0x6000 | 0x0080, so 0x036080.
    struct Case { const char* what; std::function<void(Dps2Panel&, Dps2CompTwins&)> act; int32_t word; };
    const std::vector<Case> cases = {
        {"register gang", [this](Dps2Panel& d, Dps2CompTwins&) { pick(d.cboSlave, 2); }, 0x030480},
        {"register slew", [this](Dps2Panel& d, Dps2CompTwins&) { pick(d.cboSlew, 6); }, 0x036080},
        {"register sysforce", [this](Dps2Panel& d, Dps2CompTwins&) { pick(d.cboSysforce, 1); }, 0x038080},
        {"register GPO", [](Dps2Panel& d, Dps2CompTwins&) { d.chkGPO->click(); }, 0x030880},
        {"register 10k", [](Dps2Panel& d, Dps2CompTwins&) { d.chk10k->click(); }, 0x030180},
        {"front gang", [this](Dps2Panel&, Dps2CompTwins& t) { pick(t.cboSlave, 3); }, 0x030680},
        {"front slew", [this](Dps2Panel&, Dps2CompTwins& t) { pick(t.cboSlew, 2); }, 0x032080},
        {"front sysforce", [this](Dps2Panel&, Dps2CompTwins& t) { pick(t.cboSysforce, 1); }, 0x038080},
        {"front GPO", [](Dps2Panel&, Dps2CompTwins& t) { t.chkGPO->click(); }, 0x030880},
        {"front 10k", [](Dps2Panel&, Dps2CompTwins& t) { t.chk10k->click(); }, 0x030180},
    };
    for (const auto& c : cases) {
        make({});
        // Clicked before the log is cleared. The bit is then set in the image but not yet in the
        // device, so the next change on either window carries it out.
        w().dps2->Check2->click();
        clearLog();
        c.act(*w().dps2, twins());
        EXPECT_EQ(program().Dps2Word, c.word) << c.what;
        // The loop below would pass without checking anything if no word had been sent.
        ASSERT_FALSE(words().empty()) << c.what;
        for (int32_t sent : words())
            EXPECT_EQ(sent, c.word) << c.what;
        EXPECT_EQ(w().dps2->Check2->Value(), 1) << c.what;
        EXPECT_EQ(board()->registerValue(0x03), c.word & 0xFFFF) << c.what;
    }
}

// The fields come from the front panel: slew 7 gives 0x7000 and the 10k box 0x0100. The write on
// the other window must send exactly that shared image.
TEST_F(Dps2Tab, WriteSendsTheImageUnchangedWithFrontPanelChangesAndPaintsIt)
{
    pick(twins().cboSlew, 7);
    twins().chk10k->click();
    clearLog();
    w().dps2->cmdWriteDPS2->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x037100}));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("037100"));
    EXPECT_EQ(w().txtDPS2->bits(), bitsOf(0x037100));
    EXPECT_EQ(program().Dps2Word, 0x037100);
}

// First makes image and device differ: force/sense goes out at once, the guard-disable bit does
// not. The read must then show the device's 0x038000 and not the image's 0x038080.
TEST_F(Dps2Tab, ReadShowsTheAnswerAndLeavesTheImage)
{
    pick(twins().cboSysforce, 1);    // the device now holds 0x8000
    w().dps2->Check2->click();          // the image differs from the device: 0x038080
    clearLog();
    w().dps2->cmdReadDPS2->click();
    // The register address 0x03 with bit 23 set marks a read: 0x030000 becomes 0x830000.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x830000}));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1].request, 0xDD);
    EXPECT_EQ(calls()[1].direction, 1);
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("830000"));
    EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("038000"));
    EXPECT_EQ(w().txtRDPS2->bits(), bitsOf(0x038000));
    // Index 0 is the lowest bit. Bits 16 and 17 are the address 3 and bit 15 is force/sense.
    for (int bit = 0; bit < 24; ++bit)
        EXPECT_EQ(w().txtRDPS2->text(bit), bit >= 15 && bit <= 17 ? QStringLiteral("1") : QStringLiteral("0")) << bit;
    EXPECT_EQ(program().Dps2Word, 0x038080);
    EXPECT_EQ(w().txtDPS2->bits(), bitsOf(0x030000));   // the write tab keeps its last paint
}

// The typed texts are beginnings of real items, such as CONNECT TO FOHx MEASVHx, so they would
// select something if typing were accepted.
TEST_F(Dps2Tab, TypingIntoTheListsChangesNoWord)
{
    Dps2Panel& d = *w().dps2;
    clearLog();
    QTest::keyClicks(d.cboSysforce, QStringLiteral("CONNECT"));
    EXPECT_EQ(d.cboSysforce->ListIndex(), -1);
    EXPECT_EQ(d.cboSysforce->Text(), QStringLiteral("SYSTEM FORCE/SENSE Disconnected"));
    QTest::keyClicks(d.cboSlave, QStringLiteral("SLAVE"));
    QTest::keyClicks(d.cboSlew, QStringLiteral("0.5"));
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(program().Dps2Word, 0x030000);
}

// After the register window was loaded again its lists show nothing while the front panel's
// twin still shows the gang mode: only this window's handler sends, once.
TEST_F(Dps2Tab, GangModeAlreadyOnTheFrontPanelGoesOutOnce)
{
    pick(twins().cboSlave, 3);
    w().mnuClose_Click();
    // Carries out the pending deletion of the closed window, so that the next call loads a new one
    // instead of finding the old.
    flushDeletes();
    frmMAINQX7310& again = program().frmMAINQX7310();
    // The gang mode had made the image 0x030600; loading the window again puts it back to the
    // start word, although the front panel's list still stands on 3.
    EXPECT_EQ(program().Dps2Word, 0x030000);
    clearLog();
    pick(again.dps2->cboSlave, 3);
    // The twin already shows 3, so setting it again is no change and its handler does not run.
    // That leaves one word where a fresh start gives two.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x030600}));
    EXPECT_EQ(again.Text1->Text(), QStringLiteral("030600"));
}

}  // namespace
