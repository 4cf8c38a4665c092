/*
 * Drives the DPS1 tab of the register window through its controls and checks the image kept in
 * PmuWord, the words sent and the simulated board's register 0x02. The write tests begin at the
 * start word 0x029950 and apply field changes step by step: a change edits the image and, where
 * the front panel has a twin control, sends it at once. The read-back tests put contents straight
 * into the device, press READPMU and check the decoded captions while the image stays as it was.
 * The log is cleared just before the action under test, so the words found belong to that action.
 */
#include "front_panel/front_panel.h"
#include "front_panel/system_dps1_twins.h"
#include "link/text_routines.h"
#include "platform/forms/controls.h"
#include "platform/simboard/simboard.h"
#include "registers/dps1.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {



// One user action on a control of the tab "WRITE DPS1 REG".
const FieldCase kFieldCases[] = {
    {"ChannelEnable", {{"chkENABLECH", 0, 0x021950, true}, {"chkENABLECH", 1, 0x029950, true}}},
    {"CurrentRange",
     {{"cboCurrent", 0, 0x028150, true},
      {"cboCurrent", 1, 0x028950, true},
      {"cboCurrent", 2, 0x029150, true},
      {"cboCurrent", 4, 0x02A150, true},
      {"cboCurrent", 5, 0x02A950, true},
      {"cboCurrent", 6, 0x02B150, true},
      {"cboCurrent", 3, 0x029950, true}}},
    {"CompareMode",
     {{"cboCompare", 0, 0x029950, true},
      {"cboCompare", 1, 0x029B50, true},
      {"cboCompare", 2, 0x029D50, true},
      {"cboCompare", 3, 0x029F50, true},
      {"cboCompare", 1, 0x029B50, true},
      {"cboCompare", 0, 0x029950, true}}},
    {"CompareVoltageFromTheStart", {{"cboCompare", 3, 0x029F50, true}}},
    {"MeasoutSource",
     {{"cboMEASURE", 0, 0x029910, true},
      {"cboMEASURE", 1, 0x029930, true},
      {"cboMEASURE", 2, 0x029950, true},
      {"cboMEASURE", 3, 0x029970, true},
      {"cboMEASURE", 4, 0x029990, true},
      {"cboMEASURE", 5, 0x0299B0, true},
      {"cboMEASURE", 6, 0x0299D0, true},
      {"cboMEASURE", 7, 0x0299F0, true}}},
    {"DiagBFromTheStart", {{"cboMEASURE", 7, 0x0299F0, true}}},
    {"MeasoutEnableWaitsForWrite", {{"chkMEASOUT", 0, 0x029850, false}, {"chkMEASOUT", 1, 0x029950, false}}},
    {"ClampEnable", {{"chkCLAMPEN", 0, 0x029940, true}, {"chkCLAMPEN", 1, 0x029950, true}}},
    {"EveryFieldTogether",
     {{"chkMEASOUT", 0, 0x029850, false},
      {"cboCurrent", 4, 0x02A050, true},
      {"cboCompare", 3, 0x02A650, true},
      {"cboMEASURE", 7, 0x02A6F0, true},
      {"chkCLAMPEN", 0, 0x02A6E0, true},
      {"chkENABLECH", 0, 0x0226E0, true},
      {"cboCompare", 1, 0x0222E0, true},
      {"cboCurrent", 0, 0x0202E0, true},
      {"chkMEASOUT", 1, 0x0203E0, false},
      {"chkENABLECH", 1, 0x0283E0, true},
      {"cboMEASURE", 0, 0x028300, true},
      {"chkCLAMPEN", 1, 0x028310, true}}},
};

// ProgramFixture supplies the program and WithParamInterface the table row that GetParam()
// returns. gtest creates a new fixture object per row, so no row builds on the steps of another.
class Dps1Fields : public ProgramFixture, public ::testing::WithParamInterface<FieldCase> {};

// The steps of a row run in sequence on one program, and each expected word is the whole image
// after that step. From 0x02A050 (range 4), compare mode 3 adds 3 << 9 = 0x0600 and gives
// 0x02A650. The last value of a step is false for chkMEASOUT alone, whose change stays in the
// image until something else sends the word.
TEST_P(Dps1Fields, EachChangeEditsTheImageAndOnlyTwinnedFieldsGoOut)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    // The start word holds the address 0x02 in bits 23..16, channel enable in bit 15, range 3 in
    // bits 13..11, compare 0 in bits 10..9, MEASOUT enable in bit 8, source 2 in bits 7..5 and
    // clamp enable in bit 4. The rows are computed from this word, so a different one makes their
    // expected values useless and ends the test here.
    ASSERT_EQ(program().PmuWord, 0x029950);
    checkFieldSteps(GetParam().steps, &Program::PmuWord, w.txtPMU, w.dps1->cmdWRITEPMU, 0x02);
}

// gtest builds the test name from this string, so a row's name must be unique in its table and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Dps1Fields, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tests without a table need a separate fixture, because gtest requires tests of one suite to
// share one fixture class.
class Dps1 : public ProgramFixture {};

// A list at index -1 shows a text without having a selection. The texts still agree with the start
// word: compare code 0 is Hi-Z and source code 2 is VSENSE.
TEST_F(Dps1, ControlsStartOnTheStartWord)
{
    Dps1Panel& d = *program().frmMAINQX7310().dps1;
    EXPECT_EQ(d.chkENABLECH->Value(), 1);
    EXPECT_EQ(d.chkENABLECH->text(), QStringLiteral("/SW-INH"));
    EXPECT_EQ(d.chkMEASOUT->Value(), 1);
    EXPECT_EQ(d.chkMEASOUT->text(), QStringLiteral("MEASOUT ENABLE"));
    EXPECT_EQ(d.chkCLAMPEN->Value(), 1);
    EXPECT_EQ(d.chkCLAMPEN->text(), QStringLiteral("CL EN (Software Bit)"));
    EXPECT_EQ(d.cboCurrent->ListIndex(), 3);   // set through the twin by the front panel's load
    EXPECT_EQ(d.cboCurrent->Text(), QStringLiteral("±2.5mA"));
    EXPECT_EQ(d.cboCompare->ListIndex(), -1);
    EXPECT_EQ(d.cboCompare->Text(), QStringLiteral("Compare o/p Hi-Z"));
    EXPECT_EQ(d.cboMEASURE->ListIndex(), -1);
    EXPECT_EQ(d.cboMEASURE->Text(), QStringLiteral("MEASOUT = VSENSE"));
    EXPECT_EQ(d.cmdWRITEPMU->text(), QStringLiteral("WRITE DPS1 REGISTER"));
    EXPECT_EQ(d.fraChannelEnable->title(), QStringLiteral("CHANNEL ENABLE"));
    EXPECT_EQ(d.fraClampEnable->title(), QStringLiteral("CLAMP Enable (OR Function)"));
    // Items stand in code order for the two-bit field. Codes 0 and 1 share a caption, so only the
    // index tells them apart.
    const QStringList compare = {QStringLiteral("Compare o/p Hi-Z"), QStringLiteral("Compare o/p Hi-Z"),
                                 QStringLiteral("Compare Current"), QStringLiteral("Compare Voltage")};
    ASSERT_EQ(d.cboCompare->count(), compare.size());
    for (int i = 0; i < compare.size(); ++i)
        EXPECT_EQ(d.cboCompare->itemText(i), compare[i]);
    // Eight items in code order fill the three-bit source field. The comparison is exact,
    // including the space at the end of the first caption.
    const QStringList sources = {QStringLiteral("MEASOUT Hi-Z "),    QStringLiteral("MEASOUT = ISENSE"),
                                 QStringLiteral("MEASOUT = VSENSE"), QStringLiteral("MEASOUT = KSENSE"),
                                 QStringLiteral("MEASOUT = TSENSE"), QStringLiteral("MEASOUT = DUTGND SENSE"),
                                 QStringLiteral("MEASOUT = DIAG A"), QStringLiteral("MEASOUT = DIAG B")};
    ASSERT_EQ(d.cboMEASURE->count(), sources.size());
    for (int i = 0; i < sources.size(); ++i)
        EXPECT_EQ(d.cboMEASURE->itemText(i), sources[i]);
}

// The captions of cboMEASURE begin with M, so the typed text could move that list if keys acted as
// an item search. Text, index, image and log must all stay as they were.
TEST_F(Dps1, TypingIntoTheListsIsDiscarded)
{
    App& p = program();
    Dps1Panel& d = *p.frmMAINQX7310().dps1;
    clearLog();
    for (forms::Combo* list : {d.cboCurrent, d.cboCompare, d.cboMEASURE}) {
        // The lists start in different states, cboCurrent on index 3 and the other two on -1, so
        // each is compared with its own state from before the typing.
        const QString shown = list->Text();
        const int index = list->ListIndex();
        QTest::keyClicks(list, QStringLiteral("M2"));
        EXPECT_EQ(list->Text(), shown) << list->objectName().toStdString();
        EXPECT_EQ(list->ListIndex(), index);
    }
    EXPECT_EQ(p.PmuWord, 0x029950);
    EXPECT_TRUE(words().empty());
}

// Only the register window's list is operated; the front panel's list, RangeIndex and the unit
// label have to follow through the twin. The unit depends on the index: 0 and 2 give uA, 3 and 4
// mA, 5 and 6 A.
TEST_F(Dps1, RangeChosenHereReachesTheFrontPanelsRangeAndUnit)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    struct Case { int index; int16_t range; const char* unit; };
    // The list already stands on 3 at the start, so 3 comes last, where picking it is a real
    // change from 5.
    const Case cases[] = {{0, 0, "uA"}, {4, 4, "mA"}, {6, 6, "A"}, {2, 2, "uA"}, {5, 5, "A"}, {3, 3, "mA"}};
    for (const Case& c : cases) {
        pick(w.dps1->cboCurrent, c.index);
        EXPECT_EQ(p.frmMain().cboCurrent->ListIndex(), c.index);
        EXPECT_EQ(p.RangeIndex, c.range);
        EXPECT_EQ(p.frmMain().lblmA->Caption(), QString::fromLatin1(c.unit));
    }
}

// chkMEASOUT has no twin, so its click only edits the image, here to 0x029850. The clamp click on
// the front panel then clears bit 4 in the same shared image and sends 0x029840, which carries
// both changes.
TEST_F(Dps1, MeasoutEnableReachesTheDeviceWithTheNextSendFromAnyWindow)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    w.dps1->chkMEASOUT->click();
    // The device still holds the start word, which shows that the click alone sent nothing.
    EXPECT_EQ(board()->registerValue(0x02), 0x9950);
    clearLog();
    p.frmMain().sysTwins->chkCLAMPEN->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x029840}));
    EXPECT_EQ(board()->registerValue(0x02), 0x9840);
}

// The write button sends the image and does not rebuild it from the controls, so a source set by
// other code survives even though the list shows another one.
TEST_F(Dps1, WriteSendsTheMeasoutSourceTheDiagnosticsLeft)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    pick(w.dps1->cboMEASURE, 1);
    // The mask clears bits 7..5 together with bits 14 and 3..0: 0x029930 becomes 0x029910, and 6
    // << 5 = 0xC0 makes it 0x0299D0.
    p.PmuWord = (p.PmuWord & 0x2BF10) | (6 << 5);   // DIAG A set from elsewhere
    clearLog();
    w.dps1->cmdWRITEPMU->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x0299D0}));
    // The write does not bring the list into line with the image either; it stays on the item
    // picked before.
    EXPECT_EQ(w.dps1->cboMEASURE->ListIndex(), 1);
}

// Each handler of either window on its own (its twin's handler held off), from an image whose
// data bits are all set: its mask clears its field, the reserved bit 14 and bits 3..0, and keeps
// the address and every other field.
TEST_F(Dps1, EachHandlerClearsExactlyItsMasksBits)
{
    // The last two values of a row are the image before and after. Unchecking chkENABLECH turns
    // 0x02FFFF into 0x023FF0, losing bits 15, 14 and 3..0; source 5 gives 0x02BF10 | 0xA0 =
    // 0x02BFB0. The rows that begin with the field's bit clear, such as 0x027FFF, show that
    // checking the box sets it.
    checkMasks({
        {false, "chkENABLECH", -1, 0, 0x02FFFF, 0x023FF0}, {true, "chkENABLECH", -1, 0, 0x02FFFF, 0x023FF0},
        {false, "chkENABLECH", 0, 1, 0x027FFF, 0x02BFF0},  {true, "chkENABLECH", 0, 1, 0x027FFF, 0x02BFF0},
        {false, "cboCompare", -1, 0, 0x02FFFF, 0x02B9F0},  {true, "cboCompare", -1, 0, 0x02FFFF, 0x02B9F0},
        {false, "cboCompare", -1, 1, 0x02FFFF, 0x02BBF0},  {true, "cboCompare", -1, 1, 0x02FFFF, 0x02BBF0},
        {false, "cboCompare", -1, 2, 0x02FFFF, 0x02BDF0},  {true, "cboCompare", -1, 2, 0x02FFFF, 0x02BDF0},
        {false, "cboCompare", -1, 3, 0x02FFFF, 0x02BFF0},  {true, "cboCompare", -1, 3, 0x02FFFF, 0x02BFF0},
        {false, "cboMEASURE", -1, 0, 0x02FFFF, 0x02BF10},  {true, "cboMEASURE", -1, 0, 0x02FFFF, 0x02BF10},
        {false, "cboMEASURE", -1, 5, 0x02FFFF, 0x02BFB0},  {true, "cboMEASURE", -1, 5, 0x02FFFF, 0x02BFB0},
        {false, "chkCLAMPEN", -1, 0, 0x02FFFF, 0x02BFE0},  {true, "chkCLAMPEN", -1, 0, 0x02FFFF, 0x02BFE0},
        {false, "chkCLAMPEN", 0, 1, 0x02FFEF, 0x02BFF0},   {true, "chkCLAMPEN", 0, 1, 0x02FFEF, 0x02BFF0},
        {false, "cboCurrent", -1, 0, 0x02FFFF, 0x0287F0},  {false, "cboCurrent", -1, 6, 0x02FFFF, 0x02B7F0},
        {false, "chkMEASOUT", -1, 0, 0x02FFFF, 0x02BEF0},  {false, "chkMEASOUT", 0, 1, 0x02FEFF, 0x02BFF0},
    }, &Program::PmuWord);
}

// The write masks the stored image as well as the word it sends, so PmuWord and the device agree
// afterwards.
TEST_F(Dps1, WriteClearsTheUnusedBits)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // Assigned directly because the field handlers clear bits 3..0 themselves and would never
    // leave them set for the write to remove.
    p.PmuWord = 0x02995F;
    clearLog();
    w.dps1->cmdWRITEPMU->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x029950}));
    EXPECT_EQ(p.PmuWord, 0x029950);
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("029950"));
}

// ---- read-back ----

struct PmuRead {
    // One row of the read-back table: what the device holds and what each label must show
    // afterwards. The name becomes part of the test name.
    const char* name;
    // When false, the program is rebuilt without a board and the read answers zero.
    bool board;
    int32_t contents;        // written into the device's register 0x02 first; -1: as the start-up left it
    // Six hex digits, compared with lblREADSPI and parsed again for the expected bit display.
    const char* answer;
    const char* channel;
    const char* range;
    const char* compare;
    bool measoutHiZ;         // RPMU(3) shown with "MEASOUT Hi-Z"
    const char* source;
    const char* clamps;
};

// Captions follow from the bit fields. 0x1540 has bit 15 clear (disabled), range 2 (250uA),
// compare 2 (current), bit 8 set (no Hi-Z label), source 2 (V SENSE) and bit 4 clear (clamps off).
// The first and third rows decode alike and differ only in the answer, where a present device
// returns its address byte.
const PmuRead kPmuReads[] = {
    {"NoBoardAnswersZero", false, -1, "000000", "Force Amplfier Disabled", "Current Range = 5uA",
     "COMPARATOR o/p Hi-Z", true, "MEASOUT = Hi-Z", "CLAMPS DISABLED"},
    {"StartWord", true, -1, "029950", "Force Amplifier enabled", "Current Range = 2.5mA", "COMPARATOR o/p Hi-Z", false,
     "MEASOUT = V SENSE", "CLAMPS ENABLED"},
    {"ZeroContents", true, 0x0000, "020000", "Force Amplfier Disabled", "Current Range = 5uA", "COMPARATOR o/p Hi-Z",
     true, "MEASOUT = Hi-Z", "CLAMPS DISABLED"},
    {"Range25uACompareCode1", true, 0x0A20, "020A20", "Force Amplfier Disabled", "Current Range = 25uA",
     "COMPARATOR o/p Hi-Z", true, "MEASOUT = I SENSE", "CLAMPS DISABLED"},
    {"Range250uACompareCurrent", true, 0x1540, "021540", "Force Amplfier Disabled", "Current Range = 250uA",
     "COMPARE CURRENT", false, "MEASOUT = V SENSE", "CLAMPS DISABLED"},
    {"Range2mA5CompareVoltage", true, 0x9E70, "029E70", "Force Amplifier enabled", "Current Range = 2.5mA",
     "COMPARE VOLTAGE", true, "MEASOUT = K SENSE", "CLAMPS ENABLED"},
    {"Range25mA", true, 0xA190, "02A190", "Force Amplifier enabled", "Current Range = 25mA", "COMPARATOR o/p Hi-Z",
     false, "MEASOUT = T SENSE", "CLAMPS ENABLED"},
    {"ExtRange2", true, 0x29A0, "0229A0", "Force Amplfier Disabled", "Current Range = Ext Range 2",
     "COMPARATOR o/p Hi-Z", false, "MEASOUT = DUTGND SENSE", "CLAMPS DISABLED"},
    {"ExtRange1", true, 0x30D0, "0230D0", "Force Amplfier Disabled", "Current Range = Ext Range 1",
     "COMPARATOR o/p Hi-Z", true, "MEASOUT = DIAG A", "CLAMPS ENABLED"},
    {"RangeCode7KeepsTheDesignCaption", true, 0xBFF0, "02BFF0", "Force Amplifier enabled", "CURENT RANGE",
     "COMPARE VOLTAGE", false, "MEASOUT = DIAG B", "CLAMPS ENABLED"},
};

// gtest finds this overload through the namespace of PmuRead, so it must stay beside the struct.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const PmuRead& c, std::ostream* os) { *os << c.name; }

class Dps1Read : public ProgramFixture, public ::testing::WithParamInterface<PmuRead> {};

TEST_P(Dps1Read, DecodesTheAnswerAndLeavesTheImage)
{
    const PmuRead& c = GetParam();
    // The rebuild has to come before the references below are taken, so that they refer to the
    // program this row runs on.
    if (!c.board)
        make({.board = false, .start = true, .folder = {}});
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // Goes straight to the device and past the program, so PmuWord keeps the start word. The test
    // is >= 0 because zero is a valid content.
    if (c.contents >= 0)
        board()->device().transfer(0x020000 | c.contents);
    const QString writeBits = w.txtPMU->bits();
    clearLog();
    w.dps1->READPMU->click();

    // A read command is the register address with bit 23 set and no data: 0x020000 becomes
    // 0x820000.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x820000}));
    // Asserted because calls()[1] is read next. The row without a board expects the same two
    // calls.
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1].request, 0xDD);
    EXPECT_EQ(calls()[1].direction, 1);
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("820000"));
    EXPECT_EQ(w.lblREADSPI->Caption(), QString::fromLatin1(c.answer));
    const Dps1Panel& d = *w.dps1;
    EXPECT_EQ(d.RPMU[0]->Caption(), QString::fromLatin1(c.channel));
    EXPECT_EQ(d.RPMU[1]->Caption(), QString::fromLatin1(c.range));
    EXPECT_EQ(d.RPMU[2]->Caption(), QString::fromLatin1(c.compare));
    // isHidden() reports an explicit hide, while isVisible() would also be false for as long as
    // the window itself is not shown.
    EXPECT_EQ(!d.RPMU[3]->isHidden(), c.measoutHiZ);
    if (c.measoutHiZ) {
        EXPECT_EQ(d.RPMU[3]->Caption(), QStringLiteral("MEASOUT Hi-Z"));
    }
    // The label order differs from the order of the struct's fields: clamps go to RPMU(4) and the
    // source to RPMU(5).
    EXPECT_EQ(d.RPMU[4]->Caption(), QString::fromLatin1(c.clamps));
    EXPECT_EQ(d.RPMU[5]->Caption(), QString::fromLatin1(c.source));
    EXPECT_EQ(w.txtRPMU->bits(), bitsOf(static_cast<int32_t>(text::parseHex(QString::fromLatin1(c.answer)).value_or(0))));
    // A read must not feed the device's contents back into the image or repaint the write display.
    EXPECT_EQ(p.PmuWord, 0x029950);
    EXPECT_EQ(w.txtPMU->bits(), writeBits);
}

INSTANTIATE_TEST_SUITE_P(Answers, Dps1Read, ::testing::ValuesIn(kPmuReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dps1, ReadTabStartsOnItsDesignCaptionsWithTheMeasoutStateHidden)
{
    const Dps1Panel& d = *program().frmMAINQX7310().dps1;
    EXPECT_EQ(d.READPMU->text(), QStringLiteral("READ DPS1 REGISTER"));
    // These texts stand until the first read replaces them. A range code of 7 replaces nothing,
    // which is why that row of the table expects CURENT RANGE.
    const char* const captions[6] = {"CHANNEL DISABLED", "CURENT RANGE", "COMPARE ?", "MEASURE MODE", "CLAMP DISABLED", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d.RPMU[i]->Caption(), QString::fromLatin1(captions[i])) << i;
        EXPECT_EQ(d.RPMU[i]->objectName(), QStringLiteral("RPMU(%1)").arg(i));
    }
    EXPECT_TRUE(d.RPMU[3]->isHidden());
    EXPECT_EQ(program().frmMAINQX7310().txtRPMU->bits(), QString(24, QLatin1Char('0')));
}

// Runs on one program on purpose, because the range label carries state between reads: code 7
// leaves it untouched. 0xB810 has bits 13..11 all set, so the 25mA of the read before stays, and
// its clear bit 8 shows the Hi-Z label.
TEST_F(Dps1, SuccessiveReadsKeepTheRangeOnCode7AndToggleTheMeasoutState)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    Dps1Panel& d = *w.dps1;
    struct Read { int32_t contents; const char* range; bool hiZ; };
    const Read reads[] = {
        {0xA110, "Current Range = 25mA", false},  // range 4, MEASOUT enabled
        {0xB810, "Current Range = 25mA", true},   // code 7: the label keeps the last range
        {0x8910, "Current Range = 25uA", false},
        {0x3800, "Current Range = 25uA", true},
        {0x1900, "Current Range = 2.5mA", false},
    };
    for (const Read& r : reads) {
        board()->device().transfer(0x020000 | r.contents);
        d.READPMU->click();
        EXPECT_EQ(d.RPMU[1]->Caption(), QString::fromLatin1(r.range)) << std::hex << r.contents;
        EXPECT_EQ(!d.RPMU[3]->isHidden(), r.hiZ) << std::hex << r.contents;
        EXPECT_EQ(w.lblREADSPI->Caption(), hex6(0x020000 | r.contents));
        EXPECT_EQ(w.txtRPMU->bits(), bitsOf(0x020000 | r.contents));
    }
}

}  // namespace
