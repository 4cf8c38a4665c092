/*
 * Drives the compensation window through its own controls and compares four things: the register
 * images Comp1Word and Comp2Word, the window's text and bit boxes, the drawn schematic, and the
 * request log of the simulated board. Edits change an image and go no further; a LOAD button sends
 * that image, and a READ button shows the device's answer without touching it. The images belong
 * to the program and not to the window, so the front panel edits the same register 1 word. Several
 * table tests start afresh with make({}), open the window, clear the log and then act, which keeps
 * earlier traffic out of the checks.
 */
#include "diagnostics/about_box.h"
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "front_panel/dps2_comp_twins.h"
#include "front_panel/front_panel.h"
#include "measure/measure_window.h"
#include "platform/simboard/simboard.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QImage>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The accessors go through program(), which loads a closed window on demand. A call to w() may
// therefore run the load that resets both images, so a test that counts the traffic of an edit
// opens the window before it clears the log.
class Compensation : public ProgramFixture {
protected:
    frmCompensation& w() { return program().frmCompensation(); }
    frmMAINQX7310& reg() { return program().frmMAINQX7310(); }
    frmMain& front() { return program().frmMain(); }
    // Index 0 is SAFE MODE and 1 is AUTO COMPENSATION MODE. A click keeps the group, its handler
    // and the image in step; setting the word directly would skip the first two.
    void option2(int i) { w().Option2->at(i)->click(); }
    // Indexes 0 to 5 are CF0 to CF5 and 6 is NONE. The field in the register 2 word is the index
    // plus 1, shifted left by 4, in the rows below: CF0 gives 0x10, CF3 0x40 and CF5 0x60, while
    // NONE gives 0.
    void option1(int i) { w().Option1->at(i)->click(); }
    static QString zeros() { return QString(24, QLatin1Char('0')); }
    // Which of the schematic's switch lines are drawn, by name.
    std::vector<QString> shownLines()
    {
        CompensationSchematic& s = *w().schematic;
        // Both states of each switch are gathered, three Cc pairs and six CF pairs. A switch drawn
        // in both states, or in neither, then shows up as an extra or a missing name.
        std::vector<const SwitchLine*> all = {&s.cc1ON, &s.cc2on, &s.cc3on, &s.Cc1off, &s.cc2off, &s.cc3off};
        for (int k = 0; k < 6; ++k) {
            all.push_back(&s.SWclosed[k]);
            all.push_back(&s.SWopen[k]);
        }
        std::vector<QString> shown;
        for (const SwitchLine* line : all)
            if (line->Visible())
                shown.push_back(line->name());
        // Sorted so that a comparison depends on which lines are drawn and not on the order in
        // which they were gathered.
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    // Expected lists pass through the same sort, so a row may name its lines in any order. The
    // names mix upper and lower case (Cc1off, cc2off) and the sort is case-sensitive, which makes
    // a hand-sorted list easy to get wrong.
    static std::vector<QString> sorted(std::vector<QString> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
    // At load the schematic draws CF0 closed although no Option1 button is selected and the CF
    // field is 0. Choosing NONE gives the same field value but draws SWopen(0) instead.
    static std::vector<QString> startLines()
    {
        return sorted({"Cc1off", "cc2off", "cc3off", "SWclosed(0)", "SWopen(1)", "SWopen(2)", "SWopen(3)",
                       "SWopen(4)", "SWopen(5)"});
    }
};

TEST_F(Compensation, OpensOnRegister2WithItsControlsAtTheirStartAndSendsNothing)
{
    // Planted before the window exists. The load must replace both words with the bare register
    // number in the top byte, 0x04 or 0x05, and zero data.
    program().Comp1Word = 0x04F780;
    program().Comp2Word = 0x05FFEE;
    clearLog();
    frmCompensation& c = w();
    // The log was cleared before the window opened, so an empty one shows that resetting the
    // images is a purely local step.
    EXPECT_TRUE(requestCodes().empty());
    EXPECT_EQ(program().Comp1Word, 0x040000);
    EXPECT_EQ(program().Comp2Word, 0x050000);
    EXPECT_EQ(c.windowTitle(), QStringLiteral("QX7310 COMPENSATION REGISTERS"));
    ASSERT_EQ(c.SSTab1->count(), 2);
    EXPECT_EQ(c.SSTab1->tabText(0), QStringLiteral("COMPENSATION REGISTER 1"));
    EXPECT_EQ(c.SSTab1->tabText(1), QStringLiteral("COMPENSATION REGISTER 2"));
    EXPECT_EQ(c.SSTab1->Tab(), 1);
    EXPECT_TRUE(c.Text1->Text().isEmpty());
    EXPECT_TRUE(c.lblREADSPI->Caption().isEmpty());
    EXPECT_EQ(c.txtCP1->bits(), zeros());
    EXPECT_EQ(c.txtCP2->bits(), zeros());

    struct Text { QString actual, expected; };
    // Captions are compared as exact strings. QChar(0x03A9) is the Greek capital omega.
    const Text texts[] = {
        {c.Option2->at(0)->text(), "SAFE MODE"},
        {c.Option2->at(1)->text(), "AUTO COMPENSATION MODE"},
        {c.cboCR->Text(), "Choose Load Capacitance, CR"},
        {c.cboRC->Text(), "Choose ESR"},
        {c.cboRZ->Text(), "Choose Rz"},
        {c.cboRp->Text(), "Choose Rp"},
        {c.cboGM->Text(), "Choose gm"},
        {c.lblMicroFarad->Caption(), "uF"},
        {c.lblMilli->Caption(), "m"},
        {c.lblOhm->Caption(), QString(QChar(0x03A9))},
        {c.cmdWriteCOMP1->text(), "LOAD COMP 1"},
        {c.cmdREADC1->text(), "READ COMP1"},
        {c.cmdWriteCOMP2->text(), "LOAD COMP 2"},
        {c.cmdREADC2->text(), "READ COMP2"},
        {c.chkManualMode->text(), "ENABLE MANUAL COMPENSATION MODE"},
        {c.cmdRESET->text(), "RESET QX7310"},
        {c.cmdEXIT->text(), "EXIT"},
        {c.mnuClose->text(), "Close"},
        {c.mnuEnd->text(), "Exit"},
        {c.mnuSweepM->text(), "Sweep Voltage Measurements"},
        {c.mnuDiag->text(), "Diagnostic Functions"},
        {c.mnuMain->text(), "QX7310 Main Menu"},
        {c.mnuAbout->text(), "About"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(t.actual, t.expected);
    const char* cf[] = {"CF0", "CF1", "CF2", "CF3", "CF4", "CF5", "NONE"};
    // An ASSERT, since the loop below indexes seven buttons and must not run past the end of a
    // shorter group.
    ASSERT_EQ(c.Option1->count(), 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(c.Option1->at(k)->text(), QString::fromLatin1(cf[k]));
    // -1 means no button is chosen. The mode group, by contrast, starts on SAFE MODE, which is why
    // the CR and RC lists are expected to be disabled below.
    EXPECT_EQ(c.Option1->selected(), -1);
    EXPECT_EQ(c.Option2->selected(), 0);
    for (forms::Check* box : {c.chkManualMode, c.chkCc1, c.chkCc2, c.chkCc3})
        EXPECT_EQ(box->Value(), 0) << box->objectName().toStdString();
    for (forms::Combo* list : {c.cboCR, c.cboRC, c.cboRZ, c.cboRp, c.cboGM})
        EXPECT_EQ(list->ListIndex(), -1) << list->objectName().toStdString();
    // The element type is spelled out because combos and labels have different pointer types, from
    // which a braced list cannot deduce a common one.
    for (QWidget* widget : std::initializer_list<QWidget*>{c.cboRC, c.cboCR, c.lblMilli, c.lblOhm, c.lblMicroFarad})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_EQ(shownLines(), startLines());
    for (const char* label : {"Rz", "gm", "Rp", "Cc0", "Cc1", "Cc2", "Cc3", "To DUT"})
        EXPECT_TRUE(CompensationSchematic::labels().contains(QString::fromLatin1(label))) << label;
    // The Cc boxes sit beside their capacitors in the drawing.
    for (forms::Check* box : {c.chkCc1, c.chkCc2, c.chkCc3})
        EXPECT_EQ(box->parentWidget(), c.schematic) << box->objectName().toStdString();
}

TEST_F(Compensation, ListsCarryTheirItemsInIndexOrder)
{
    frmCompensation& c = w();
    struct Items { forms::Combo* list; QStringList expected; };
    // The position of an item is the number that goes into its register field, so moving an item
    // would change what is sent: item 2 of cboRZ becomes 2 << 12 = 0x2000. The lengths fit the
    // fields: eight items for the three bits of Rz and of Rp, four for the two bits of gm, sixteen
    // for the four bits of CR and of RC.
    const Items lists[] = {
        {c.cboRZ,
         {"Rz = 500, Fz = 3.2M", "Rz = 1.6k, Fz = 1M", "Rz = 5K, Fz = 320k", "Rz = 16k, Fz = 100k",
          "Rz = 50k, Fz = 32k", "Rz = 160k, Fz = 10k", "Rz = 500k, Fz = 3.2k", "Rz = 1.6M, Fz = 1K"}},
        {c.cboRp,
         {"Rp = 200, Fp = 100MHz", "Rp = 675, Fp = 29MHz", "Rp = 2280, Fp = 8.7MHzk", "Rp = 7700, Fp = 2.6MHz",
          "Rp = 26k, Fp = 760kHz", "Rp = 88k, Fp = 220kHz", "Rp = 296k, Fp = 67kHz", "Rz = 1M, Fz = 20KHz"}},
        {c.cboGM,
         {"gm = 40uA/V, GBW = 64kHz", "gm = 80uA/V, GBW = 130kHz", "gm = 400uA/V, GBW = 640kHz",
          "gm = 10000uA/V, GBW = 1.6MHz"}},
        {c.cboCR,
         {"0 to 50nF", "50nF to 83nF", "83nF to 138nF", "138nF to 229nF", "229nF to 380nF", "380nF to 630nF",
          "630nF to 1.1uF", "1.1uF to 1.7uF", "1.7uF to 2.9uF", "2.9uF to 4.8uF", "4.8uF to 7.9uF", "7.9uF to 13uF",
          "13uF to 22uF", "22uF to 36uF", "36uF to 60uF", "60uF to 100uF"}},
        {c.cboRC,
         {"0 to 1", "1 to 1.8", "1.8 to 3.4", "3.4 to 6.3", "6.3 to 12", "12 to 21", "21 to 40", "40 to 74",
          "74 to 140", "140 to 250 ", "250 to 460 ", "460 to 860", "860 to 1500", "1500 to 2900", "2900 to 5400",
          "64000 to 10000"}},
    };
    for (const auto& l : lists) {
        // Stops on a wrong count, because the loop runs to the list's own count and indexes the
        // expected texts with it.
        ASSERT_EQ(l.list->count(), l.expected.size()) << l.list->objectName().toStdString();
        for (int i = 0; i < l.list->count(); ++i)
            EXPECT_EQ(l.list->itemText(i), l.expected[i]) << l.list->objectName().toStdString() << " " << i;
    }
}

// Register 1: each edit shows the image and sends nothing; only box 7 of txtCP1 follows the mode.
TEST_F(Compensation, Register1EditsShowTheWordAndSendNothing)
{
    struct Case {
        const char* what;
        // A callable that looks the window up when it runs. Each row starts with make({}), so a
        // window reference taken while the table is built would no longer be valid when the row is
        // reached.
        std::function<void()> act;
        int32_t word;
        bool automatic;
    };
    // The rows expect the register number 0x04 in the top byte, the CR index << 12, the RC index
    // << 8, and 0x80 for AUTO. CR 4 with AUTO is 0x040000 + 0x4000 + 0x80 = 0x044080. Replacing CR
    // 7 by CR 1 needs the old field cleared first, since 7 | 1 is still 7 and the row expects
    // 0x1000.
    const std::vector<Case> cases = {
        {"229nF to 380nF, then AUTO", [this] { pick(w().cboCR, 4); option2(1); }, 0x044080, true},
        {"64000 to 10000 alone", [this] { pick(w().cboRC, 15); }, 0x040F00, false},
        {"AUTO, top capacitance and ESR", [this] { option2(1); pick(w().cboCR, 15); pick(w().cboRC, 15); }, 0x04FF80, true},
        {"AUTO, CR 3, back to SAFE keeps CR", [this] { option2(1); pick(w().cboCR, 3); option2(0); }, 0x043000, false},
        {"CR 4 then RC 2", [this] { pick(w().cboCR, 4); pick(w().cboRC, 2); }, 0x044200, false},
        {"RC 9 then CR 0", [this] { pick(w().cboRC, 9); pick(w().cboCR, 0); }, 0x040900, false},
        {"CR 7, then CR 1 replaces it", [this] { option2(1); pick(w().cboCR, 7); pick(w().cboCR, 1); }, 0x041080, true},
        // A click on the mode selected since the load runs its handler too.
        {"SAFE MODE clicked again shows the word", [this] { option2(0); }, 0x040000, false},
        {"AUTO clicked twice", [this] { option2(1); option2(1); }, 0x040080, true},
    };
    for (const auto& c : cases) {
        make({});
        // Loading before clearLog() makes the empty-log check below speak for the edits alone.
        w();
        clearLog();
        // Some rows pick from the CR and RC lists while SAFE MODE keeps them disabled. The pick
        // still changes the word, so disabling affects the controls and not the image.
        c.act();
        frmCompensation& win = w();
        EXPECT_TRUE(requestCodes().empty()) << c.what;
        EXPECT_EQ(program().Comp1Word, c.word) << c.what;
        EXPECT_EQ(win.Text1->Text(), hex6(c.word)) << c.what;
        // CR and RC choices do not reach the bit boxes at this stage: with the word 0x044080 the
        // display holds 0x80, and a LOAD paints the rest.
        EXPECT_EQ(win.txtCP1->bits(), bitsOf(c.automatic ? 0x80 : 0)) << c.what;
        EXPECT_EQ(win.txtCP2->bits(), zeros()) << c.what;
        for (QWidget* widget :
             std::initializer_list<QWidget*>{win.cboRC, win.cboCR, win.lblMilli, win.lblOhm, win.lblMicroFarad})
            EXPECT_EQ(widget->isEnabled(), c.automatic) << c.what << " " << widget->objectName().toStdString();
        EXPECT_EQ(program().Comp2Word, 0x050000) << c.what;
    }
}

TEST_F(Compensation, SafeModeKeepsTheChosenItemsOnTheDisabledLists)
{
    option2(1);
    pick(w().cboCR, 6);
    pick(w().cboRC, 3);
    option2(0);
    EXPECT_EQ(w().cboCR->ListIndex(), 6);
    EXPECT_EQ(w().cboRC->ListIndex(), 3);
    EXPECT_EQ(w().cboCR->Text(), QStringLiteral("630nF to 1.1uF"));
    EXPECT_FALSE(w().cboCR->isEnabled());
    // Going back to SAFE MODE clears 0x80 and nothing else: 0x046380 becomes 0x046300. The fields
    // CR 6 and RC 3 stay in the image, so a LOAD made now would send them.
    EXPECT_EQ(program().Comp1Word, 0x046300);
}

// Register 2: the word in Text1 (except after MANUAL alone), the boxes the handlers set, and the
// switches of the schematic.
TEST_F(Compensation, Register2EditsShowTheWordAndDrawTheSwitches)
{
    // Gives each field its last choice: MANUAL 0x8000, Rz 7 << 12 = 0x7000, Rp 7 << 9 = 0x0E00, gm
    // 3 << 7 = 0x0180, CF5 0x0060, and the Cc boxes 0x8, 0x4 and 0x2. With 0x05 in the top byte
    // the sum is 0x05FFEE.
    auto all = [this] {
        w().chkManualMode->click();
        pick(w().cboRZ, 7);
        pick(w().cboRp, 7);
        pick(w().cboGM, 3);
        option1(5);
        w().chkCc1->click();
        w().chkCc2->click();
        w().chkCc3->click();
    };
    // The CF switches act as a selector with at most one closed line, so closing number 5 leaves
    // the other five open, CF0 included.
    const std::vector<QString> allClosed = {"cc1ON", "cc2on", "cc3on", "SWopen(0)", "SWopen(1)", "SWopen(2)",
                                            "SWopen(3)", "SWopen(4)", "SWclosed(5)"};
    const std::vector<QString> ccOpenCfOpen = {"Cc1off", "cc2off", "cc3off", "SWopen(0)", "SWopen(1)",
                                               "SWopen(2)", "SWopen(3)", "SWopen(4)", "SWopen(5)"};
    struct Case {
        const char* what;
        std::function<void()> act;
        int32_t word;
        // Empty where no handler has written it. MANUAL changes the word without showing it, so
        // its bit appears with the next edit that does: after MANUAL the text stays blank, and Rz
        // 2 then shows 05A000.
        QString text;                   // Text1 afterwards
        std::vector<QString> lines;     // switch lines drawn
    };
    // Rz 5, Rp 3 and gm 2 show two fields meeting in one hex digit: 0x5000 + (3 << 9 = 0x600) + (2
    // << 7 = 0x100) = 0x5700. CF0 followed by CF3 expects 0x40 and not 0x50, so the old CF field
    // has to be cleared before the new one goes in.
    const std::vector<Case> cases = {
        {"everything on, CF5", all, 0x05FFEE, "05FFEE", allClosed},
        {"everything on, NONE",
         [&] { all(); option1(6); },
         0x05FF8E, "05FF8E",
         {"cc1ON", "cc2on", "cc3on", "SWopen(0)", "SWopen(1)", "SWopen(2)", "SWopen(3)", "SWopen(4)", "SWopen(5)"}},
        {"Cc1, then gm item 1", [this] { w().chkCc1->click(); pick(w().cboGM, 1); }, 0x050088, "050088",
         {"cc1ON", "cc2off", "cc3off", "SWclosed(0)", "SWopen(1)", "SWopen(2)", "SWopen(3)", "SWopen(4)", "SWopen(5)"}},
        {"MANUAL alone leaves Text1", [this] { w().chkManualMode->click(); }, 0x058000, "", startLines()},
        {"MANUAL, then Rz 2 shows it", [this] { w().chkManualMode->click(); pick(w().cboRZ, 2); }, 0x05A000, "05A000",
         startLines()},
        {"MANUAL on and off", [this] { w().chkManualMode->click(); w().chkManualMode->click(); }, 0x050000, "",
         startLines()},
        {"Rp item 0 shows the word", [this] { pick(w().cboRp, 0); }, 0x050000, "050000", startLines()},
        {"Cc2 on and off", [this] { w().chkCc2->click(); w().chkCc2->click(); }, 0x050000, "050000", startLines()},
        {"Cc3 on", [this] { w().chkCc3->click(); }, 0x050002, "050002",
         {"Cc1off", "cc2off", "cc3on", "SWclosed(0)", "SWopen(1)", "SWopen(2)", "SWopen(3)", "SWopen(4)", "SWopen(5)"}},
        {"CF0", [this] { option1(0); }, 0x050010, "050010", startLines()},
        {"CF0 then CF3", [this] { option1(0); option1(3); }, 0x050040, "050040",
         {"Cc1off", "cc2off", "cc3off", "SWopen(0)", "SWopen(1)", "SWopen(2)", "SWclosed(3)", "SWopen(4)", "SWopen(5)"}},
        {"NONE from the start", [this] { option1(6); }, 0x050000, "050000", ccOpenCfOpen},
        {"CF3, MANUAL, CF3 again shows the word with MANUAL",
         [this] { option1(3); w().chkManualMode->click(); option1(3); }, 0x058040, "058040",
         {"Cc1off", "cc2off", "cc3off", "SWopen(0)", "SWopen(1)", "SWopen(2)", "SWclosed(3)", "SWopen(4)", "SWopen(5)"}},
        {"Rz 5, Rp 3, gm 2", [this] { pick(w().cboRZ, 5); pick(w().cboRp, 3); pick(w().cboGM, 2); }, 0x055700,
         "055700", startLines()},
    };
    for (const auto& c : cases) {
        make({});
        w();
        clearLog();
        c.act();
        frmCompensation& win = w();
        EXPECT_TRUE(requestCodes().empty()) << c.what;
        EXPECT_EQ(program().Comp2Word, c.word) << c.what;
        EXPECT_EQ(win.Text1->Text(), c.text) << c.what;
        // Only MANUAL and the Cc boxes touch the display before a LOAD or READ.
        EXPECT_EQ(win.txtCP2->bits(), bitsOf(c.word & 0x800E)) << c.what;
        EXPECT_EQ(win.txtCP1->bits(), zeros()) << c.what;
        EXPECT_EQ(shownLines(), sorted(c.lines)) << c.what;
        EXPECT_EQ(program().Comp1Word, 0x040000) << c.what;
    }
}

TEST_F(Compensation, TypingIntoAListChangesNothing)
{
    frmCompensation& c = w();
    // A choice made first moves the word to 0x053000 and fills Text1, so a handler that put either
    // back to its start would be noticed.
    pick(c.cboRZ, 3);
    const int32_t before = program().Comp2Word;
    const QString shown = c.Text1->Text();
    clearLog();
    for (forms::Combo* list : {c.cboRZ, c.cboRp, c.cboGM, c.cboCR, c.cboRC}) {
        // cboCR and cboRC are disabled in SAFE MODE, and a disabled widget takes no key input.
        // Without this line the check would pass for them without testing anything.
        list->setEnabled(true);
        QTest::keyClicks(list, QStringLiteral("12x"));
    }
    EXPECT_EQ(program().Comp2Word, before);
    EXPECT_EQ(program().Comp1Word, 0x040000);
    EXPECT_EQ(c.Text1->Text(), shown);
    EXPECT_TRUE(requestCodes().empty());
}

TEST_F(Compensation, ChangingTabsDoesNothing)
{
    frmCompensation& c = w();
    pick(c.cboRZ, 1);
    clearLog();
    // The window opens on tab 1, so going to 0 and back makes two real tab changes.
    c.SSTab1->setTab(0);
    c.SSTab1->setTab(1);
    EXPECT_EQ(c.Text1->Text(), QStringLiteral("051000"));
    EXPECT_TRUE(requestCodes().empty());
}

// LOAD sends the image and paints the whole display with it; the image keeps its word.
TEST_F(Compensation, LoadSendsTheImageAndPaintsItsDisplay)
{
    struct Case {
        const char* what;
        std::function<void()> edits;
        bool second;               // LOAD COMP 2 (else LOAD COMP 1)
        int32_t word;
        QString text, read;        // Text1 and lblREADSPI afterwards
    };
    // The READ made before the edits leaves 850000 in Text1 and 050000 in lblREADSPI. LOAD COMP 1
    // changes neither, so its untouched row still shows both. LOAD COMP 2 writes its word into
    // Text1 and empties the READ box.
    const std::vector<Case> cases = {
        {"COMP 1 auto", [this] { pick(w().cboCR, 4); option2(1); }, false, 0x044080, "044080", "050000"},
        {"COMP 1 untouched", [] {}, false, 0x040000, "850000", "050000"},
        {"COMP 2 everything",
         [this] {
             w().chkManualMode->click();
             pick(w().cboRZ, 7);
             pick(w().cboRp, 7);
             pick(w().cboGM, 3);
             option1(5);
             w().chkCc1->click();
             w().chkCc2->click();
             w().chkCc3->click();
         },
         true, 0x05FFEE, "05FFEE", ""},
        {"COMP 2 MANUAL only", [this] { w().chkManualMode->click(); }, true, 0x058000, "058000", ""},
        {"COMP 2 untouched", [] {}, true, 0x050000, "050000", ""},
    };
    for (const auto& c : cases) {
        make({});
        // A read first, so the READ box holds an answer the LOAD may or may not clear.
        w().cmdREADC2->click();
        c.edits();
        clearLog();
        forms::BitDisplay* display = c.second ? w().txtCP2 : w().txtCP1;
        forms::BitDisplay* other = c.second ? w().txtCP1 : w().txtCP2;
        // Taken after the READ and the edits, which may already have painted boxes of the other
        // display. The LOAD must leave those as they stand.
        const QString otherBefore = other->bits();
        (c.second ? w().cmdWriteCOMP2 : w().cmdWriteCOMP1)->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.word})) << c.what;
        EXPECT_EQ(requestCodes(), (std::vector<int32_t>{0xDD})) << c.what;
        EXPECT_EQ(display->bits(), bitsOf(c.word)) << c.what;
        EXPECT_EQ(other->bits(), otherBefore) << c.what;
        EXPECT_EQ(c.second ? program().Comp2Word : program().Comp1Word, c.word) << c.what;
        EXPECT_EQ(w().Text1->Text(), c.text) << c.what;
        EXPECT_EQ(w().lblREADSPI->Caption(), c.read) << c.what;
        // Words leave through the register window, whose Text1 shows the last one sent.
        EXPECT_EQ(reg().Text1->Text(), hex6(c.word)) << c.what;
        // The top byte of a word picks the device register and the low 16 bits are its data:
        // 0x044080 puts 0x4080 into register 0x04.
        EXPECT_EQ(board()->registerValue(c.second ? 0x05 : 0x04), c.word & 0xFFFF) << c.what;
    }
}

// READ sends the read word, fetches the answer and shows it; images and controls stay.
TEST_F(Compensation, ReadShowsTheAnswerAndLeavesTheImage)
{
    struct Case {
        const char* what;
        int32_t stored;            // what the device holds, written behind the window's back
        bool second;
        // A read word is the register number with the top bit of its byte set, and zero data: 0x80
        // | 0x04 gives 0x840000 and 0x80 | 0x05 gives 0x850000.
        int32_t readWord;
    };
    // 0x051235 has bit 0 set, which no row of the register 2 edits produces. It shows that the
    // answer is displayed as received and not rebuilt from the controls.
    const Case cases[] = {
        {"COMP1", 0x04ABCD, false, 0x840000},
        {"COMP1 zero", 0x040000, false, 0x840000},
        {"COMP2", 0x05FFEE, true, 0x850000},
        {"COMP2 odd bits", 0x051235, true, 0x850000},
    };
    for (const auto& c : cases) {
        make({});
        frmCompensation& win = w();
        pick(win.cboRZ, 3);
        option2(1);
        // The edits leave 0x040080 and 0x053000. Both differ from the stored values in the table,
        // so a READ that copied its answer into an image would fail the checks below.
        const int32_t comp1 = program().Comp1Word;
        const int32_t comp2 = program().Comp2Word;
        // Writing to the device object bypasses the program, so the images and controls still hold
        // their own values when the READ happens.
        board()->device().transfer(static_cast<uint32_t>(c.stored));
        clearLog();
        (c.second ? win.cmdREADC2 : win.cmdREADC1)->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.readWord})) << c.what;
        // The first call sends the read word and the second fetches the answer, so the size must
        // be certain before calls()[1] is used. The fetch asks for three bytes, the size of a
        // 24-bit answer.
        ASSERT_EQ(calls().size(), 2u) << c.what;
        EXPECT_EQ(calls()[1].request, 0xDD) << c.what;
        EXPECT_EQ(calls()[1].direction, 1) << c.what;
        EXPECT_EQ(calls()[1].length, 3) << c.what;
        EXPECT_EQ(win.lblREADSPI->Caption(), hex6(c.stored)) << c.what;
        EXPECT_EQ(win.Text1->Text(), hex6(c.readWord)) << c.what;
        EXPECT_EQ((c.second ? win.txtCP2 : win.txtCP1)->bits(), bitsOf(c.stored)) << c.what;
        EXPECT_EQ(program().Comp1Word, comp1) << c.what;
        EXPECT_EQ(program().Comp2Word, comp2) << c.what;
        EXPECT_EQ(win.cboRZ->ListIndex(), 3) << c.what;
        EXPECT_EQ(win.Option2->selected(), 1) << c.what;
    }
}

// Without a board the answer is whatever the buffer holds: above 9000000 register 1's display
// keeps its boxes, register 2's takes any 24-bit answer.
TEST_F(Compensation, ReadWithoutABoardShowsTheBufferAndBoundsTheDisplays)
{
    ProgramOptions noBoard;
    noBoard.board = false;
    make(noBoard);
    // Cleared so that the check at the end covers message boxes raised by the reads, and not by
    // the start without a board.
    boxes().clear();
    struct Case { const char* what; std::array<uint8_t, 3> buffer; bool second; QString read; QString bits; };
    // AUTO lights box 7 before each READ, so 0x80 alone marks a register 1 display that was not
    // repainted.
    const QString afterAuto = bitsOf(0x80);
    // The buffer holds the answer low byte first: {0x40, 0x54, 0x89} reads as 0x895440, which is
    // 9000000 and still painted. One more, 0x895441, appears in the READ box but leaves the bit
    // boxes alone.
    const Case cases[] = {
        {"COMP1 above the bound", {0xFF, 0xFF, 0xFF}, false, "FFFFFF", afterAuto},
        {"COMP1 at 9000000", {0x40, 0x54, 0x89}, false, "895440", bitsOf(9000000)},
        {"COMP1 one above", {0x41, 0x54, 0x89}, false, "895441", afterAuto},
        {"COMP2 any answer", {0xFF, 0xFF, 0xFF}, true, "FFFFFF", bitsOf(0xFFFFFF)},
    };
    for (const auto& c : cases) {
        // Unloading gives each row a newly loaded window with blank displays, while the program
        // without a board stays in place.
        w().unload();
        flushDeletes();
        option2(1);
        program().board().IoBuffer = c.buffer;
        clearLog();
        (c.second ? w().cmdREADC2 : w().cmdREADC1)->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.second ? 0x850000 : 0x840000})) << c.what;
        EXPECT_EQ(w().lblREADSPI->Caption(), c.read) << c.what;
        EXPECT_EQ((c.second ? w().txtCP2 : w().txtCP1)->bits(), c.bits) << c.what;
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Compensation, BitDisplayRoutinesHonourTheirBoundsAndConsumeTheWord)
{
    struct Case {
        const char* what;
        bool second;
        int32_t word;
        bool painted;
    };
    // The upper bounds differ, 9000000 for register 1 and 0x20000000 for register 2, and both are
    // inclusive. A word of more than 24 bits can thus reach the second routine, which paints its
    // low 24 bits: 0x20000000 shows as 24 zeros.
    const Case cases[] = {
        {"COMP1 0", false, 0, true},
        {"COMP1 0x04FF80", false, 0x04FF80, true},
        {"COMP1 9000000", false, 9000000, true},
        {"COMP1 9000001", false, 9000001, false},
        {"COMP1 0xFFFFFF", false, 0xFFFFFF, false},
        {"COMP1 -1", false, -1, false},
        {"COMP2 0xFFFFFF", true, 0xFFFFFF, true},
        {"COMP2 0x20000000", true, 0x20000000, true},
        {"COMP2 0x20000001", true, 0x20000001, false},
        {"COMP2 -5", true, -5, false},
    };
    for (const auto& c : cases) {
        frmCompensation& win = w();
        forms::BitDisplay* display = c.second ? win.txtCP2 : win.txtCP1;
        // A known pattern first, so "unchanged" is visible.
        const auto routine = c.second ? &frmCompensation::DecToBinComp2 : &frmCompensation::DecToBinComp1;
        int32_t pattern = c.second ? 0x05A5A5 : 0x04A5A5;
        (win.*routine)(pattern);
        int32_t word = c.word;
        (win.*routine)(word);
        if (c.painted) {
            EXPECT_EQ(display->bits(), bitsOf(c.word & 0xFFFFFF)) << c.what;
            // Painting uses up the 24 bits shown and leaves what stood above them: 0x20000000 ends
            // as 0x20, and a word within 24 bits ends as 0.
            EXPECT_EQ(word, c.word >> 24) << c.what;
        } else {
            EXPECT_EQ(display->bits(), bitsOf(c.second ? 0x05A5A5 : 0x04A5A5)) << c.what;
            // A rejected word has no effect on either side: the display keeps the pattern and the
            // caller's variable keeps its value.
            EXPECT_EQ(word, c.word) << c.what;
        }
    }
}

TEST_F(Compensation, ResetSendsOnlyTheBoardResetAndShowsZeros)
{
    frmCompensation& c = w();
    pick(c.cboRZ, 4);
    option2(1);
    // The check is relative, so it does not depend on how often the board was reset before this
    // point.
    const int resets = board()->resetCount();
    clearLog();
    c.cmdRESET->click();
    EXPECT_EQ(requestCodes(), (std::vector<int32_t>{0xDB}));
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(board()->resetCount(), resets + 1);
    // Text1 shows zeros although no word was sent, and the images keep their edits: AUTO is 0x80
    // and Rz 4 is 4 << 12 = 0x4000. A LOAD after a RESET therefore sends those edits and not
    // zeros.
    EXPECT_EQ(c.Text1->Text(), QStringLiteral("000000"));
    EXPECT_EQ(program().Comp1Word, 0x040080);
    EXPECT_EQ(program().Comp2Word, 0x054000);
    EXPECT_EQ(c.cboRZ->ListIndex(), 4);
}

// The front panel edits the same register 1 image, and nothing mirrors the two windows.
TEST_F(Compensation, FrontPanelShareTheImageButNotTheControls)
{
    frmCompensation& c = w();
    Dps2CompTwins& fp = *front().dps2Twins;
    fp.Option2->at(1)->click();
    pick(fp.cboCR, 2);
    // CR 2 << 12 plus AUTO 0x80, set from the front panel. The shared word changes while this
    // window's mode, list and boxes stay as loaded.
    EXPECT_EQ(program().Comp1Word, 0x042080);
    EXPECT_EQ(c.cboCR->ListIndex(), -1);
    EXPECT_EQ(c.Option2->selected(), 0);
    EXPECT_TRUE(c.Text1->Text().isEmpty());
    EXPECT_EQ(c.txtCP1->bits(), zeros());

    clearLog();
    pick(c.cboRC, 5);
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(fp.cboRC->ListIndex(), -1);
    // RC 5 << 8 = 0x0500 joins the word the front panel left. CR 2 and AUTO are kept even though
    // this window still shows SAFE MODE and no CR choice, so its controls do not tell the whole
    // content of the image.
    EXPECT_EQ(program().Comp1Word, 0x042580);
    // LOAD COMP 1 sends what both windows set.
    c.cmdWriteCOMP1->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x042580}));
}

TEST_F(Compensation, ReloadingResetsImagesAndControlsWithoutSending)
{
    // This reference is valid until the window is closed and its deletion flushed; the second half
    // of the test takes a new one for that reason.
    frmCompensation& first = w();
    first.chkManualMode->click();
    first.chkCc2->click();
    option1(4);
    option2(1);
    pick(first.cboCR, 9);
    first.SSTab1->setTab(0);
    first.mnuClose->trigger();
    flushDeletes();
    // The registry is asked because w() would load the window again.
    EXPECT_FALSE(program().registry().isLoaded<frmCompensation>());
    // The front panel changes register 1 meanwhile, which goes out at once.
    pick(front().dps2Twins->cboRC, 7);
    // The image outlives its window: CR 9 (0x9000) and AUTO (0x80) from the closed window are
    // joined by RC 7 (0x0700).
    EXPECT_EQ(program().Comp1Word, 0x049780);
    clearLog();
    frmCompensation& again = w();
    EXPECT_TRUE(requestCodes().empty());
    EXPECT_EQ(program().Comp1Word, 0x040000);
    EXPECT_EQ(program().Comp2Word, 0x050000);
    EXPECT_EQ(again.SSTab1->Tab(), 1);
    EXPECT_EQ(again.cboCR->ListIndex(), -1);
    EXPECT_EQ(again.cboCR->Text(), QStringLiteral("Choose Load Capacitance, CR"));
    EXPECT_EQ(again.Option2->selected(), 0);
    EXPECT_EQ(again.Option1->selected(), -1);
    EXPECT_EQ(again.chkManualMode->Value(), 0);
    EXPECT_EQ(again.chkCc2->Value(), 0);
    EXPECT_FALSE(again.cboCR->isEnabled());
    EXPECT_EQ(shownLines(), startLines());
    // The bare 0x040000 on the wire shows that neither the closed window's edits nor the front
    // panel's RC 7 survive the reload.
    again.cmdWriteCOMP1->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x040000}));
}

TEST_F(Compensation, LoadWithTheRegisterWindowClosedGoesOutAfterItsStartUp)
{
    frmCompensation& c = w();
    pick(c.cboGM, 2);
    // With the register window closed, the LOAD has to load it again before it can send, and that
    // window's start-up words go out first.
    reg().mnuClose_Click();
    flushDeletes();
    clearLog();
    w().cmdWriteCOMP2->click();
    const auto sent = words();
    // Makes front() and back() valid, which they are not on an empty vector, and requires start-up
    // words besides the one from the LOAD.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent.front(), 0x012200);
    // gm 2 << 7 = 0x0100. This word has to come last, so that no start-up word replaces it in the
    // register window's Text1.
    EXPECT_EQ(sent.back(), 0x050100);
    EXPECT_EQ(reg().Text1->Text(), QStringLiteral("050100"));
    EXPECT_EQ(w().txtCP2->bits(), bitsOf(0x050100));
    EXPECT_EQ(program().Comp2Word, 0x050100);
}

TEST_F(Compensation, MenusShowTheOtherWindowsAndEndTheProcess)
{
    struct Case {
        const char* what;
        std::function<void(frmCompensation&)> act;
        // A callable again, since make({}) brings new windows for each row. Calling it loads the
        // target without showing it, which is why the check before act can expect an invisible
        // window.
        std::function<QWidget*()> shown;
    };
    const std::vector<Case> cases = {
        {"About", [](frmCompensation& c) { c.mnuAbout->trigger(); }, [this] { return &program().frmAbout(); }},
        {"Diagnostic Functions", [](frmCompensation& c) { c.mnuDiag->trigger(); },
         [this] { return &program().frmDIAG(); }},
        {"QX7310 Main Menu", [](frmCompensation& c) { c.mnuMain->trigger(); }, [this] { return &reg(); }},
        {"Sweep Voltage Measurements", [](frmCompensation& c) { c.mnuSweepM->trigger(); },
         [this] { return &program().frmMeasure(); }},
    };
    for (const auto& c : cases) {
        make({});
        EXPECT_FALSE(c.shown()->isVisible()) << c.what;
        c.act(w());
        EXPECT_TRUE(c.shown()->isVisible()) << c.what;
        EXPECT_EQ(rec.processEnd->ends, 0) << c.what;
    }
    // The fixture's processEnd counts requests to end, and the test process runs on. The count
    // starts again with make({}), so each row expects 1.
    const std::vector<std::pair<const char*, std::function<void(frmCompensation&)>>> ends = {
        {"EXIT", [](frmCompensation& c) { c.cmdEXIT->click(); }},
        {"File > Exit", [](frmCompensation& c) { c.mnuEnd->trigger(); }},
    };
    for (const auto& [what, act] : ends) {
        make({});
        act(w());
        EXPECT_EQ(rec.processEnd->ends, 1) << what;
    }
}

// The drawing follows the switch lines: a closed line is drawn where its open twin is not.
TEST_F(Compensation, SchematicDrawsTheShownSwitchLines)
{
    frmCompensation& c = w();
    CompensationSchematic& s = *c.schematic;
    // Renders the schematic anew on each call and takes the darkest of the nine pixels around the
    // middle of the line. A thin line that misses the rounded midpoint by one pixel still counts
    // as drawn.
    auto inked = [&](const SwitchLine& line) {
        const QImage image = s.grab().toImage();
        const QPointF mid = (line.from() + line.to()) / 2.0;
        int darkest = 255 * 3;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor px = image.pixelColor(int(mid.x()) + dx, int(mid.y()) + dy);
                darkest = std::min(darkest, px.red() + px.green() + px.blue());
            }
        // The channel sums run from 0 for black to 765 for white. The limit of 600 accepts a line
        // that is lighter than black but clearly darker than a white ground.
        return darkest < 600;
    };
    struct Case { const char* what; std::function<void()> act; const SwitchLine* drawn; const SwitchLine* blank; };
    // The rows share one window and build on each other, so their order matters. "CF2 drops CF0"
    // does nothing itself and inspects what the CF2 click left, and NONE then opens that same
    // switch.
    const std::vector<Case> cases = {
        {"Cc1 open at start", [] {}, &s.Cc1off, &s.cc1ON},
        {"Cc1 checked", [&] { c.chkCc1->click(); }, &s.cc1ON, &s.Cc1off},
        {"Cc3 checked", [&] { c.chkCc3->click(); }, &s.cc3on, &s.cc3off},
        {"CF0 closed at start", [] {}, &s.SWclosed[0], &s.SWopen[0]},
        {"CF2", [&] { option1(2); }, &s.SWclosed[2], &s.SWopen[2]},
        {"CF2 drops CF0", [] {}, &s.SWopen[0], &s.SWclosed[0]},
        {"NONE", [&] { option1(6); }, &s.SWopen[2], &s.SWclosed[2]},
    };
    for (const auto& k : cases) {
        k.act();
        EXPECT_TRUE(inked(*k.drawn)) << k.what << " " << k.drawn->name().toStdString();
        // This works because the two lines of a switch have their midpoints in different places;
        // otherwise the shown line would leave ink at the hidden one's midpoint too.
        EXPECT_FALSE(inked(*k.blank)) << k.what << " " << k.blank->name().toStdString();
    }
}

}  // namespace
