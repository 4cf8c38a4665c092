/*
 * Tests how the system control register, address 0x01, is edited, sent and read back through the
 * register window and its twin controls on the front panel. Both windows work on one shared 24-bit
 * image, SysWord, with the address in the top byte and the fields in bits 15 to 9. Controls with a
 * front-panel twin send the image as soon as they change, while the others only edit it until
 * cmdWRITESYS is clicked. Choosing MEASOUT gain 1 also opens a dialog whose buttons change the
 * image but send nothing. Reads go the other way: they decode the device's answer into labels and
 * leave the image alone.
 */
#include "front_panel/front_panel.h"
#include "front_panel/system_dps1_twins.h"
#include "link/text_routines.h"
#include "platform/forms/controls.h"
#include "platform/simboard/simboard.h"
#include "registers/main_window.h"
#include "registers/measout_gain_dialog.h"
#include "registers/system_control.h"
#include "support/fixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {



// One user action on a register-window control of the system control tab.
const FieldCase kFieldCases[] = {
    {"ThermalShutdown",
     {{"tempset", 1, 0x016200, true},
      {"tempset", 2, 0x01A200, true},
      {"tempset", 3, 0x01E200, true},
      {"tempset", 0, 0x012200, true}}},
    {"ThermalShutdownLowestFirst", {{"tempset", 0, 0x012200, true}, {"tempset", 3, 0x01E200, true}}},
    {"HundredDegreesThenPowerDown", {{"tempset", 3, 0x01E200, true}, {"chkPD", 0, 0x01E000, true}}},
    {"MeasoutGain", {{"MEASOUTG", 1, 0x010200, true}, {"MEASOUTG", 0, 0x012200, true}}},
    {"MeasoutGainFifthFirst", {{"MEASOUTG", 0, 0x012200, true}, {"MEASOUTG", 1, 0x010200, true}}},
    {"IsenseGain", {{"IMEASG", 1, 0x013200, true}, {"IMEASG", 0, 0x012200, true}}},
    {"IsenseGainTwentyFirst", {{"IMEASG", 0, 0x012200, true}, {"IMEASG", 1, 0x013200, true}}},
    {"WindowComparatorWaitsForWrite", {{"CPEN", 1, 0x012600, false}, {"CPEN", 0, 0x012200, false}}},
    {"FinToGroundWaitsForWrite", {{"chkFINGND", 1, 0x012A00, false}, {"chkFINGND", 0, 0x012200, false}}},
    {"PowerDown", {{"chkPD", 0, 0x012000, true}, {"chkPD", 1, 0x012200, true}}},
    {"EveryFieldTogether",
     {{"CPEN", 1, 0x012600, false},
      {"chkFINGND", 1, 0x012E00, false},
      {"tempset", 2, 0x01AE00, true},
      {"IMEASG", 1, 0x01BE00, true},
      {"MEASOUTG", 1, 0x019E00, true},
      {"chkPD", 0, 0x019C00, true},
      {"CPEN", 0, 0x019800, false},
      {"chkFINGND", 0, 0x019000, false},
      {"tempset", 0, 0x011000, true},
      {"chkPD", 1, 0x011200, true},
      {"MEASOUTG", 0, 0x013200, true},
      {"IMEASG", 0, 0x012200, true}}},
};

// Runs once per row of kFieldCases. A step gives the control, the value to choose, the image
// expected afterwards and whether that image goes out at once. Steps in a row build on each other,
// so a new step's word must be worked out from the one before it.
class SystemControlFields : public ProgramFixture, public ::testing::WithParamInterface<FieldCase> {};

// The words follow from the bit layout: 15 and 14 hold the tempset index, 13 is set for MEASOUT
// gain 0.2, 12 for current gain 10, 11 for chkFINGND, 10 for CPEN and 9 for chkPD. For example,
// tempset 2 turns 0x012E00 into 0x01AE00 by setting bit 15, and MEASOUTG 1 then takes 0x01BE00 to
// 0x019E00 by clearing bit 13.
TEST_P(SystemControlFields, EachChangeEditsTheImageAndOnlyTwinnedFieldsGoOut)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    // The table's words are worked out from this start value, bits 13 and 9 set under address
    // 0x01. If the start-up word changed, the rows would be wrong, so the test stops here instead
    // of failing at each step.
    ASSERT_EQ(program().SysWord, 0x012200);
    checkFieldSteps(GetParam().steps, &Program::SysWord, w.txtSYS, w.sys->cmdWRITESYS, 0x01);
}

// The row's name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, SystemControlFields, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For tests that take no table row. GoogleTest builds a new fixture object for each test, so edits
// to the image in one test don't carry over to the next.
class SystemControl : public ProgramFixture {};


// Each handler of either window on its own, from an image whose data bits are all set (or all but
// the one the change sets): its mask clears exactly its field and the unused bits it names, and
// keeps the address and every other field.
TEST_F(SystemControl, EachHandlerClearsExactlyItsMasksBits)
{
    // The leading flag selects the front-panel twin; CPEN and chkFINGND have only false rows
    // because they have no twin. The third value is a state to set first, with -1 for none: chkPD
    // starts ticked, so ticking it is a change only after it was cleared. Masks differ in the
    // unused low bits they clear. From 0x01FFFF, tempset 0 gives 0x013E00 (bits 15, 14 and 8 to 0
    // cleared), MEASOUTG 1 gives 0x01DF00 (bit 13 and bits 7 to 0, bit 8 kept), and tempset 1
    // clears bit 15 alone.
    checkMasks({
        {false, "tempset", -1, 0, 0x01FFFF, 0x013E00},   {true, "tempset", -1, 0, 0x01FFFF, 0x013E00},
        {false, "tempset", -1, 1, 0x01FFFF, 0x017FFF},   {true, "tempset", -1, 1, 0x01FFFF, 0x017FFF},
        {false, "tempset", -1, 2, 0x01FFFF, 0x01BFFF},   {true, "tempset", -1, 2, 0x01FFFF, 0x01BFFF},
        {false, "tempset", -1, 3, 0x013FFF, 0x01FFFF},   {true, "tempset", -1, 3, 0x013FFF, 0x01FFFF},
        {false, "MEASOUTG", -1, 0, 0x01DFFF, 0x01FFFF},  {true, "MEASOUTG", -1, 0, 0x01DFFF, 0x01FFFF},
        {false, "MEASOUTG", -1, 1, 0x01FFFF, 0x01DF00},  {true, "MEASOUTG", -1, 1, 0x01FFFF, 0x01DF00},
        {false, "IMEASG", -1, 0, 0x01FFFF, 0x01EF00},    {true, "IMEASG", -1, 0, 0x01FFFF, 0x01EF00},
        {false, "IMEASG", -1, 1, 0x01EFFF, 0x01FFFF},    {true, "IMEASG", -1, 1, 0x01EFFF, 0x01FFFF},
        {false, "chkPD", -1, 0, 0x01FFFF, 0x01FC00},     {true, "chkPD", -1, 0, 0x01FFFF, 0x01FC00},
        {false, "chkPD", 0, 1, 0x01FDFF, 0x01FFFF},      {true, "chkPD", 0, 1, 0x01FDFF, 0x01FFFF},
        {false, "CPEN", -1, 1, 0x01FBFF, 0x01FFFF},      {false, "CPEN", 1, 0, 0x01FFFF, 0x01FA00},
        {false, "chkFINGND", -1, 1, 0x01F7FF, 0x01FFFF}, {false, "chkFINGND", 1, 0, 0x01FFFF, 0x01F600},
    }, &Program::SysWord);
}

// Every register display stands in its register's frame.
TEST_F(SystemControl, RegisterDisplaysStandInTheirFrames)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    const std::pair<forms::BitDisplay*, const char*> frames[] = {
        {w.txtSYS, "SYSTEM CONTROL REGISTER"}, {w.txtRSYS, "SYSTEM CONTROL REGISTER"},
        {w.txtPMU, "DPS1 REGISTER"},           {w.txtRPMU, "DPS1 REGISTER"},
        {w.txtDPS2, "DPS2 REGISTER"},          {w.txtRDPS2, "DPS2 REGISTER"},
        {w.txtWALM, "ALARM SETUP REGISTER"},   {w.txtALM, "ALARM STATUS REGISTER"},
    };
    for (const auto& [display, caption] : frames) {
        // The cast gives null when the direct parent is not a group box, so a display nested one
        // widget deeper fails here as well. The assertion must come before title() is called on
        // the result.
        auto* frame = qobject_cast<QGroupBox*>(display->parentWidget());
        ASSERT_NE(frame, nullptr) << display->objectName().toStdString();
        EXPECT_EQ(frame->title(), QString::fromLatin1(caption)) << display->objectName().toStdString();
    }
}

// The texts shown at the start are not list items: "MEASOUT GAIN = 0.2" differs from item 0,
// "MEASOUT GAIN =0.2", by one space. The spacing is part of what is checked, so don't even it out.
TEST_F(SystemControl, ListsStartOnTheirDesignTextsAndChecksOnTheStartWord)
{
    SystemControlPanel& s = *program().frmMAINQX7310().sys;
    EXPECT_EQ(s.tempset->Text(), QStringLiteral("ENABLED AT 130degC"));
    EXPECT_EQ(s.MEASOUTG->Text(), QStringLiteral("MEASOUT GAIN = 0.2"));
    EXPECT_EQ(s.IMEASG->Text(), QStringLiteral("I MEAS GAIN =20"));
    // With no item selected, choosing item 0 is still a change. The ThermalShutdownLowestFirst row
    // relies on this: its first step sends 0x012200 although the image keeps the same value.
    EXPECT_EQ(s.tempset->ListIndex(), -1);
    EXPECT_EQ(s.MEASOUTG->ListIndex(), -1);
    EXPECT_EQ(s.IMEASG->ListIndex(), -1);
    // These three values mirror the start word 0x012200, where bits 10 and 11 are clear and bit 9
    // is set.
    EXPECT_EQ(s.CPEN->Value(), 0);
    EXPECT_EQ(s.chkFINGND->Value(), 0);
    EXPECT_EQ(s.chkPD->Value(), 1);
    EXPECT_EQ(s.chkPD->text(), QStringLiteral("/POWER DOWN"));
    EXPECT_TRUE(s.chkPD->font().bold());
    const QStringList temps = {QStringLiteral("TJ = 130degC"), QStringLiteral("TJ = 120degC"),
                               QStringLiteral("TJ = 110degC"), QStringLiteral("TJ = 100degC")};
    for (int i = 0; i < temps.size(); ++i)
        EXPECT_EQ(s.tempset->itemText(i), temps[i]);
    EXPECT_EQ(s.MEASOUTG->itemText(0), QStringLiteral("MEASOUT GAIN =0.2"));
    EXPECT_EQ(s.MEASOUTG->itemText(1), QStringLiteral("MEASOUT GAIN = 1"));
    EXPECT_EQ(s.IMEASG->itemText(0), QStringLiteral("I MEAS GAIN = 20"));
    EXPECT_EQ(s.IMEASG->itemText(1), QStringLiteral("I MEAS GAIN = 10"));
}

TEST_F(SystemControl, TypingIntoTheListsIsDiscarded)
{
    App& p = program();
    SystemControlPanel& s = *p.frmMAINQX7310().sys;
    clearLog();
    for (forms::Combo* list : {s.tempset, s.MEASOUTG, s.IMEASG}) {
        const QString shown = list->Text();
        // The keys go to the list widget itself, so its own key handling has to drop them. The
        // checks after the loop then show that neither the image nor the device was touched.
        QTest::keyClicks(list, QStringLiteral("1T"));
        EXPECT_EQ(list->Text(), shown) << list->objectName().toStdString();
        EXPECT_EQ(list->ListIndex(), -1);
    }
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_TRUE(words().empty());
}

TEST_F(SystemControl, IsenseGainTenWarnsFromTheFrontPanelAfterTheSendAndKeepsTheRangeNames)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    const QStringList names = fullRangeNames();
    float gainAtWarning = 0.0f;
    std::vector<int32_t> sentAtWarning;
    // Takes a snapshot at the moment the box appears. Checks made after pick() returns could not
    // tell whether the gain was stored and the word sent before or after the warning. The callback
    // captures locals by reference, so it must not run once this test has returned.
    rec.boxes->onShow = [&](const forms::ShownBox&) {
        gainAtWarning = p.ImeasGain;
        sentAtWarning = words();
    };
    clearLog();
    pick(w.sys->IMEASG, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("This combination of VREF = 5 and MI Gain = 10 isn't intended to double "
                                              "the Irange. The QX7310 can only deliver up to the rated Iranges"));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
    EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
    EXPECT_EQ(gainAtWarning, 10.0f);
    // 0x013200 is the start word 0x012200 with bit 12 set. It is already sent when the box shows,
    // so the warning informs the user but does not hold the change back.
    EXPECT_EQ(sentAtWarning, (std::vector<int32_t>{0x013200}));
    EXPECT_EQ(p.ImeasGain, 10.0f);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x013200}));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(p.frmMain().cboCurrent->itemText(i), names[i]);

    // Back to gain 20: no warning, and the gain follows.
    boxes().clear();
    pick(w.sys->IMEASG, 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(p.ImeasGain, 20.0f);
}

// The range names follow the reference divided by the gain. 2.5 V at gain 10 gives 0.25, the same
// as 5 V at gain 20, so the full names return; 2.5 V at gain 20 gives half of that and the halved
// names.
TEST_F(SystemControl, IsenseGainRewritesTheRangeNamesWithTheHalfReference)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    p.frmMain().optRef->select(1);   // 2.5 V: the halved names at gain 20
    ASSERT_EQ(p.VrefVolts, 2.5f);
    ASSERT_EQ(p.frmMain().cboCurrent->itemText(0), halvedRangeNames()[0]);
    struct Case { int index; float gain; QStringList names; };
    // Gain 10 comes first because the test starts at gain 20 with halved names. In this order both
    // rows have to rewrite the list; the other way round, the first row would pass without any
    // rewrite.
    const Case cases[] = {{1, 10.0f, fullRangeNames()}, {0, 20.0f, halvedRangeNames()}};
    for (const Case& c : cases) {
        pick(w.sys->IMEASG, c.index);
        EXPECT_EQ(p.ImeasGain, c.gain);
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(p.frmMain().cboCurrent->itemText(i), c.names[i]) << c.index << " item " << i;
    }
    EXPECT_TRUE(boxes().empty());
}

// ---- the MEASOUT gain dialog ----

TEST_F(SystemControl, GainOneOpensTheDialogAndGoesOutAtOnce)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // Shows that the dialog was not loaded beforehand, so the later isLoaded check proves that the
    // choice itself loaded it.
    ASSERT_FALSE(p.registry().isLoaded<frmMEASOUTGAIN>());
    clearLog();
    pick(w.sys->MEASOUTG, 1);
    ASSERT_TRUE(p.registry().isLoaded<frmMEASOUTGAIN>());
    frmMEASOUTGAIN& d = p.frmMEASOUTGAIN();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("QX7310 MEASOUT GAIN"));
    EXPECT_EQ(d.lblChange->Caption(), QStringLiteral("YOU HAVE SELECTED TO CHANGE THE MEASOUT GAIN FROM 0.2 TO 1,"));
    EXPECT_TRUE(d.lblChange->font().bold());
    EXPECT_EQ(d.lblLink->Caption(), QStringLiteral("IF LINK 4 IS INSERTED, PLEASE REMOVE IT NOW"));
    EXPECT_FALSE(d.lblUpdates->Caption().isEmpty());
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.cmdSysInfo->text(), QStringLiteral("Cancel"));
    // Clearing bit 13 turns 0x012200 into 0x010200. The word has gone out while the dialog is
    // still open and before either button is clicked. The device stores the lower 16 bits, 0x0200,
    // under address 0x01.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x010200}));
    EXPECT_EQ(board()->registerValue(0x01), 0x0200);
}

struct DialogCase {
    const char* name;
    // True clicks cmdSysInfo, which is the button captioned "Cancel" in spite of its name; false
    // clicks cmdOK.
    bool cancel;
    int32_t word;   // SysWord after the button
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class MeasoutGainDialog : public ProgramFixture, public ::testing::WithParamInterface<DialogCase> {};

// The gain-1 word went out before the dialog's buttons could be used, so Cancel only puts bit 13
// back in the image. Until the next send, the image says 0x012200 while the device holds 0x0200
// and both lists still show gain 1.
TEST_P(MeasoutGainDialog, ButtonsSettleOnlyTheImageAndUnloadTheDialog)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    pick(w.sys->MEASOUTG, 1);
    ASSERT_TRUE(p.registry().isLoaded<frmMEASOUTGAIN>());
    clearLog();
    frmMEASOUTGAIN& d = p.frmMEASOUTGAIN();
    (GetParam().cancel ? d.cmdSysInfo : d.cmdOK)->click();
    EXPECT_EQ(p.SysWord, GetParam().word);
    EXPECT_EQ(w.Text1->Text(), hex6(GetParam().word));
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(board()->registerValue(0x01), 0x0200);   // the device keeps gain 1
    EXPECT_FALSE(p.registry().isLoaded<frmMEASOUTGAIN>());
    EXPECT_EQ(w.sys->MEASOUTG->ListIndex(), 1);
    EXPECT_EQ(p.frmMain().sysTwins->MEASOUTG->ListIndex(), 1);
    // Runs the pending deletions, after which d may refer to a destroyed dialog and must not be
    // used again.
    flushDeletes();

    // The next send of the image carries what the button left, from either window.
    clearLog();
    p.frmMain().sysTwins->chkPD->click();
    // The click clears chkPD, whose mask 0x1FC00 drops bit 9 and the bits below it. After OK,
    // 0x010200 becomes 0x010000; after Cancel, 0x012200 becomes 0x012000, so this send is where
    // the device gets gain 0.2 back.
    EXPECT_EQ(words(), (std::vector<int32_t>{GetParam().word & 0x1FC00}));
    clearLog();
    w.sys->cmdWRITESYS->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{GetParam().word & 0x1FC00}));

    // The next gain-1 choice creates the dialog again.
    pick(w.sys->MEASOUTG, 0);
    EXPECT_FALSE(p.registry().isLoaded<frmMEASOUTGAIN>());
    pick(w.sys->MEASOUTG, 1);
    EXPECT_TRUE(p.registry().isLoaded<frmMEASOUTGAIN>());
}

INSTANTIATE_TEST_SUITE_P(Buttons, MeasoutGainDialog,
                         ::testing::Values(DialogCase{"Ok", false, 0x010200}, DialogCase{"Cancel", true, 0x012200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The close box unloads the dialog without running the Cancel step, so the gain-1 word 0x010200
// stays in the image, just as it does after OK.
TEST_F(SystemControl, ClosingTheDialogWithItsCloseBoxChangesNothing)
{
    App& p = program();
    pick(p.frmMAINQX7310().sys->MEASOUTG, 1);
    clearLog();
    p.frmMEASOUTGAIN().close();
    EXPECT_FALSE(p.registry().isLoaded<frmMEASOUTGAIN>());
    EXPECT_EQ(p.SysWord, 0x010200);
    EXPECT_EQ(p.frmMAINQX7310().Text1->Text(), QStringLiteral("010200"));
    EXPECT_TRUE(words().empty());
}

TEST_F(SystemControl, GainOneOnTheFrontPanelOpensOneDialog)
{
    App& p = program();
    clearLog();
    pick(p.frmMain().sysTwins->MEASOUTG, 1);
    ASSERT_TRUE(p.registry().isLoaded<frmMEASOUTGAIN>());
    EXPECT_TRUE(p.frmMEASOUTGAIN().isVisible());
    // Exactly one word is expected although the lists in both windows move to index 1. Bringing
    // the other window's list into line must not send the image a second time.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x010200}));
    EXPECT_EQ(p.frmMAINQX7310().sys->MEASOUTG->ListIndex(), 1);
    EXPECT_EQ(p.frmMain().sysTwins->MEASOUTG->ListIndex(), 1);
}

TEST_F(SystemControl, DialogButtonReloadsAClosedRegisterWindowFirst)
{
    App& p = program();
    pick(p.frmMAINQX7310().sys->MEASOUTG, 1);
    p.frmMAINQX7310().mnuClose_Click();
    // Completes the deletion of the closed window, so that the next check sees it unloaded and the
    // button click really has to load it again.
    flushDeletes();
    ASSERT_FALSE(p.registry().isLoaded<frmMAINQX7310>());
    clearLog();
    p.frmMEASOUTGAIN().cmdOK->click();
    ASSERT_TRUE(p.registry().isLoaded<frmMAINQX7310>());
    EXPECT_EQ(calls().front().call, usblink::Call::Search);
    // Loading the register window runs its start-up, which first searches for the device and then
    // sends these five words. A change to the start-up sequence has to be repeated here.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x012200, 0x012200, 0x029950, 0x030000, 0x06AA80}));
    // The start-up set the image back; the box shows the image as it now stands.
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_EQ(p.frmMAINQX7310().Text1->Text(), QStringLiteral("012200"));
    // The button needs the register window loaded but must not bring it back onto the screen.
    EXPECT_FALSE(p.frmMAINQX7310().isVisible());
    EXPECT_FALSE(p.registry().isLoaded<frmMEASOUTGAIN>());
}

TEST_F(SystemControl, WriteAfterAMeasurementRunSendsTheRunsGain)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    pick(w.sys->MEASOUTG, 1);
    p.frmMEASOUTGAIN().cmdOK->click();
    // Sets bit 13 directly, turning 0x010200 into 0x012200 without going through a control, so the
    // list stays on gain 1. The write button has to send the image as it stands, not a word
    // rebuilt from what the lists show.
    p.SysWord |= 0x2000;   // what a run's preparation leaves in the image
    clearLog();
    w.sys->cmdWRITESYS->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x012200}));
    EXPECT_EQ(w.sys->MEASOUTG->ListIndex(), 1);
}

// ---- read-back ----

struct SysRead {
    const char* name;
    bool board;
    int32_t contents;   // written into the device's register before the read; -1: as the start-up left it
    // Six hex digits as shown in lblREADSPI, address byte included. The test also parses this text
    // to get the bit pattern expected in txtRSYS.
    const char* answer;
    const char* temp;
    // Decoded from bit 13, where a set bit means 0.2 and a clear bit means 1. An all-zero answer
    // therefore reads as gain 1, not as the start setting.
    const char* gain1;
    // Decoded from bit 12: set means gain 10, clear means 20.
    const char* gain0;
    const char* fin;
    const char* cpo;
    // Decoded from bit 9, set for powered up. For example, contents 0x9200 have bits 15, 12 and 9
    // set, which gives 110degC, ISENSE gain 10 and powered up.
    const char* pd;
};

const SysRead kSysReads[] = {
    {"NoBoardAnswersZero", false, -1, "000000", "130degC", "MEASOUT GAIN = 1", "ISENSE GAIN = 20",
     "Force Amp i/p = FINDAC", "Comparator info on CPOL & CPOH", "DPS powered down"},
    {"StartWord", true, -1, "012200", "130degC", "MEASOUT GAIN = 0.2", "ISENSE GAIN = 20", "Force Amp i/p = FINDAC",
     "Comparator info on CPOL & CPOH", "DPS powered up"},
    {"ZeroContents", true, 0x0000, "010000", "130degC", "MEASOUT GAIN = 1", "ISENSE GAIN = 20",
     "Force Amp i/p = FINDAC", "Comparator info on CPOL & CPOH", "DPS powered down"},
    {"Tj120", true, 0x4000, "014000", "120degC", "MEASOUT GAIN = 1", "ISENSE GAIN = 20", "Force Amp i/p = FINDAC",
     "Comparator info on CPOL & CPOH", "DPS powered down"},
    {"Tj110GainTen", true, 0x9200, "019200", "110degC", "MEASOUT GAIN = 1", "ISENSE GAIN = 10",
     "Force Amp i/p = FINDAC", "Comparator info on CPOL & CPOH", "DPS powered up"},
    {"EveryBitSet", true, 0xFE00, "01FE00", "100degC", "MEASOUT GAIN = 0.2", "ISENSE GAIN = 10",
     "Force Amp i/p = GND", "Window Comparator - Output on CPOH only", "DPS powered up"},
    {"GroundAndWindowOnly", true, 0x0C00, "010C00", "130degC", "MEASOUT GAIN = 1", "ISENSE GAIN = 20",
     "Force Amp i/p = GND", "Window Comparator - Output on CPOH only", "DPS powered down"},
};

void PrintTo(const SysRead& c, std::ostream* os) { *os << c.name; }

class SystemControlRead : public ProgramFixture, public ::testing::WithParamInterface<SysRead> {};

TEST_P(SystemControlRead, DecodesTheAnswerAndLeavesTheImage)
{
    const SysRead& c = GetParam();
    // The case without a board sets up its program here, before p and w are bound to it.
    if (!c.board)
        make({.board = false, .start = true, .folder = {}});
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // Writes straight to the simulated device, past the program, so the device and SysWord differ.
    // Only then can the test tell an answer decoded from the device from one taken from the image.
    // The log is cleared afterwards, so just the read's own traffic is counted.
    if (c.contents >= 0)
        board()->device().transfer(0x010000 | c.contents);
    const QString writeBits = w.txtSYS->bits();
    clearLog();
    w.sys->readSYS->click();

    // A read sends the register's address with bit 23 set and no data: 0x010000 becomes 0x810000.
    // It makes two USB calls but sends one register word, so the second call is checked by its
    // request and direction.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x810000}));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1].request, 0xDD);
    EXPECT_EQ(calls()[1].direction, 1);
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("810000"));
    EXPECT_EQ(w.lblREADSPI->Caption(), QString::fromLatin1(c.answer));
    const SystemControlPanel& s = *w.sys;
    EXPECT_EQ(s.lbltemp->Caption(), QString::fromLatin1(c.temp));
    EXPECT_EQ(s.lblGAIN1->Caption(), QString::fromLatin1(c.gain1));
    EXPECT_EQ(s.lblGAIN0->Caption(), QString::fromLatin1(c.gain0));
    EXPECT_EQ(s.lblfin->Caption(), QString::fromLatin1(c.fin));
    EXPECT_EQ(s.lblcpo->Caption(), QString::fromLatin1(c.cpo));
    EXPECT_EQ(s.lblPD->Caption(), QString::fromUtf8(c.pd));
    // If the answer text could not be parsed, the fallback of all ones would match no row, since
    // each answer has its low nine bits clear. A mistyped row therefore fails instead of passing
    // by chance.
    EXPECT_EQ(w.txtRSYS->bits(), bitsOf(text::parseHex(QString::fromLatin1(c.answer)).value_or(0xFFFFFFFF)));
    // Reading must not feed the answer back into the image; otherwise the next write would send
    // the device's contents in place of the user's pending edits.
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_EQ(w.txtSYS->bits(), writeBits);
}

INSTANTIATE_TEST_SUITE_P(Answers, SystemControlRead, ::testing::ValuesIn(kSysReads),
                         [](const auto& info) { return std::string(info.param.name); });

// These placeholder texts stand until the first read. Most differ from what decoding produces, but
// "130degC" is also the decoded text for bits 15 and 14 clear, so that label alone does not show
// that a read took place.
TEST_F(SystemControl, ReadTabStartsOnItsDesignCaptions)
{
    const SystemControlPanel& s = *program().frmMAINQX7310().sys;
    EXPECT_EQ(s.readSYS->text(), QStringLiteral("READ SYSTEM CONTROL REGISTER"));
    EXPECT_EQ(s.lbltemp->Caption(), QStringLiteral("130degC"));
    EXPECT_EQ(s.lblGAIN1->Caption(), QStringLiteral("MEASOUT GAIN = "));
    EXPECT_EQ(s.lblGAIN0->Caption(), QStringLiteral("ISENSE GAIN = "));
    EXPECT_EQ(s.lblfin->Caption(), QStringLiteral("FIN GND or DAC"));
    EXPECT_EQ(s.lblcpo->Caption(), QStringLiteral("COMPARATOR"));
    EXPECT_EQ(s.lblPD->Caption(), QStringLiteral("/POWER DOWN"));
    EXPECT_TRUE(s.lblPD->font().bold());
    EXPECT_EQ(program().frmMAINQX7310().txtRSYS->bits(), QString(24, QLatin1Char('0')));
}

TEST_F(SystemControl, ReadShowsTheDeviceNotTheImage)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // Sets bit 11, so the image becomes 0x012A00 while the device stays at 0x012200. The first
    // read must show the device's value and keep the pending edit, because the write that follows
    // has to send 0x012A00 for the second read to find it.
    w.sys->chkFINGND->click();   // image only
    w.sys->readSYS->click();
    EXPECT_EQ(w.lblREADSPI->Caption(), QStringLiteral("012200"));
    EXPECT_EQ(w.sys->lblfin->Caption(), QStringLiteral("Force Amp i/p = FINDAC"));
    w.sys->cmdWRITESYS->click();
    w.sys->readSYS->click();
    EXPECT_EQ(w.lblREADSPI->Caption(), QStringLiteral("012A00"));
    EXPECT_EQ(w.sys->lblfin->Caption(), QStringLiteral("Force Amp i/p = GND"));
    EXPECT_EQ(w.txtRSYS->bits(), bitsOf(0x012A00));
}

}  // namespace
