/*
 * Runs the front panel inside a whole program and checks its captions and layout, the state its
 * load leaves behind, and what its buttons and menus send or open. A click travels through the
 * window's handler to the board link, where the fixture logs requests and words, and the answer
 * comes back into the panel's boxes. Several tests close one window while the other stays open,
 * because the two share the program's stored words, reference and range. Where a table needs a
 * clean start, the program is destroyed and made again for each row.
 */
#include "app/program.h"
#include "diagnostics/about_box.h"
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "front_panel/dps2_comp_twins.h"
#include "front_panel/front_panel.h"
#include "link/board_link.h"
#include "measure/measure_window.h"
#include "platform/simboard/simboard.h"
#include "registers/dac_write.h"
#include "registers/dps1.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Both accessors ask the program each time. A reference kept across destroy(), make() or a close
// would point to a window that no longer exists.
class FrontPanel : public ProgramFixture {
protected:
    frmMain& w() { return program().frmMain(); }
    frmMAINQX7310& regs() { return program().frmMAINQX7310(); }
};

TEST_F(FrontPanel, WindowCarriesItsCaptionButtonsAndMenus)
{
    EXPECT_EQ(w().windowTitle(), QStringLiteral("QX7310 Main Menu"));
    struct Caption { const char* name; const char* caption; };
    const Caption buttons[] = {
        {"Command4", "READ DPS1"}, {"readDPS2", "READ DPS2"}, {"readSYS", "READ SYS CONTR REG"},
        {"Command5", "READ COMP1"}, {"readcomp2", "READ COMP2"}, {"Command6", "LOAD DACS"},
        {"Command1", "SWEEP VOLTAGES - USE ADC"}, {"Command2", "DIAGNOSTIC FUNCTIONS"},
        {"Command3", "COMPENSATION SETTINGS"}, {"cmdRESET", "RESET QX7310"}, {"cmdEXIT", "EXIT"},
    };
    for (const auto& b : buttons) {
        auto* button = control<forms::Button>(&w(), QString::fromLatin1(b.name));
        // The assertion has to stop the test, since the next line uses the pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption)) << b.name;
    }
    const Caption menus[] = {
        {"mnuExit", "Exit"}, {"mnuSweep", "Sweep Voltage Measurements"}, {"mnuDiag", "Diagnostic Register"},
        {"mnuIndi", "Individual Control register"}, {"mnuComp", "Compensation Register"}, {"mnuAbout", "About"},
    };
    for (const auto& m : menus) {
        auto* action = w().findChild<QAction*>(QString::fromLatin1(m.name));
        ASSERT_NE(action, nullptr) << m.name;
        EXPECT_EQ(action->text(), QString::fromLatin1(m.caption)) << m.name;
    }
    QStringList titles;
    for (QAction* menu : w().menuBar()->actions())
        titles << menu->text();
    // The list is compared as a whole, so the order of the menus counts and an extra one would
    // fail as well.
    EXPECT_EQ(titles, (QStringList{"File", "View", "Help"}));
    // No "Close" anywhere in the menus.
    for (QAction* a : w().findChildren<QAction*>())
        EXPECT_NE(a->text(), QStringLiteral("Close"));
}

TEST_F(FrontPanel, FramesLabelsAndOptionsCarryTheirCaptions)
{
    struct Frame { const char* name; const char* caption; };
    const Frame frames[] = {
        {"fraCompensation", "COMPENSATION"}, {"fraOtherSettings", "OTHER SETTINGS"},
        {"fraForceAndMeasure", "FORCE AND MEASURE"}, {"fraForceVoltage", "FORCE VOLTAGE"},
        {"fraVref", "VREF"}, {"fraClamps", "CLAMPS"}, {"fraAlarms", "ALARMS"},
    };
    for (const auto& f : frames) {
        auto* frame = control<forms::Frame>(&w(), QString::fromLatin1(f.name));
        ASSERT_NE(frame, nullptr) << f.name;
        EXPECT_EQ(frame->title(), QString::fromUtf8(f.caption)) << f.name;
    }
    // The named frames sit where the user looks for them.
    EXPECT_TRUE(w().fraForceAndMeasure->isAncestorOf(w().fraForceVoltage));
    EXPECT_TRUE(w().fraForceAndMeasure->isAncestorOf(w().fraVref));
    EXPECT_TRUE(w().fraForceAndMeasure->isAncestorOf(w().fraClamps));

    const char* const options[] = {"5V", "2.5V", "Other"};
    ASSERT_EQ(w().optRef->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w().optRef->at(i)->text(), QString::fromLatin1(options[i])) << i;
        // The options form an indexed group, and each carries an object name made from the group's
        // name and its index.
        EXPECT_EQ(w().optRef->at(i)->objectName(), forms::elementName(QStringLiteral("optRef"), i));
        EXPECT_TRUE(w().fraVref->isAncestorOf(w().optRef->at(i))) << i;
    }
    EXPECT_TRUE(w().fraVref->isAncestorOf(w().txtVREF));

    // Each label stands in its frame, beside the box it names.
    struct Caption { QWidget* frame; const char* text; };
    // The text V is expected in two frames, so each row names the frame to search. The search
    // includes nested frames, so a match in an outer frame does not show how deep the label sits.
    const Caption labels[] = {
        {w().centralWidget(), "Write"},      {w().centralWidget(), "Read"},
        {w().fraForceVoltage, "Offset DAC"}, {w().fraForceVoltage, "V"},
        {w().fraForceAndMeasure, "Z/S"},     {w().fraForceAndMeasure, "F/S"},
        {w().fraVref, "V"},                  {w().fraClamps, "High Clamp"},
        {w().fraClamps, "Low Clamp"},        {w().fraForceAndMeasure, "EXT1 Rsense"},
        {w().fraForceAndMeasure, "EXT2 Rsense"},
    };
    for (const auto& l : labels) {
        bool found = false;
        for (QLabel* label : l.frame->findChildren<QLabel*>())
            found = found || label->text() == QString::fromUtf8(l.text);
        // The failure text gives the frame as well, because the label alone would not tell the two
        // V rows apart.
        EXPECT_TRUE(found) << l.text << " in " << l.frame->objectName().toStdString();
    }
    EXPECT_TRUE(w().fraForceVoltage->isAncestorOf(w().txtV));
    EXPECT_TRUE(w().fraForceVoltage->isAncestorOf(w().OFFSETx1_0));
    EXPECT_TRUE(w().fraForceVoltage->isAncestorOf(w().txtOutputV));
    EXPECT_TRUE(w().fraForceVoltage->isAncestorOf(w().txtDaccode));
    EXPECT_TRUE(w().fraForceVoltage->isAncestorOf(w().cboCurrent));
    EXPECT_TRUE(w().fraClamps->isAncestorOf(w().txtclamph));
    EXPECT_TRUE(w().fraClamps->isAncestorOf(w().txtClampl));
    EXPECT_TRUE(w().fraClamps->isAncestorOf(w().lblmA));
    // The F/S box lies in the outer frame but not in the inner one. The check on the next line
    // would also pass if the box sat in the inner frame, so this negative check is needed.
    EXPECT_FALSE(w().fraForceVoltage->isAncestorOf(w().txtOutputVh));
    EXPECT_TRUE(w().fraForceAndMeasure->isAncestorOf(w().txtOutputVh));
    EXPECT_TRUE(w().fraForceAndMeasure->isAncestorOf(w().txtOutputVl));
}

TEST_F(FrontPanel, LoadSelectsTheMilliampRangeAndSetsReferenceAndGain)
{
    // Index 3 must agree in three places: the combo box, the program's stored index and bits 11 to
    // 13 of the word 029950 below.
    EXPECT_EQ(w().cboCurrent->ListIndex(), 3);
    EXPECT_EQ(w().cboCurrent->Text(), QStringLiteral("±2.5mA Current Range"));
    EXPECT_EQ(program().RangeIndex, 3);
    EXPECT_EQ(program().VrefVolts, 5.0f);
    EXPECT_EQ(program().ImeasGain, 20.0f);
    EXPECT_EQ(w().lblmA->Caption(), QStringLiteral("mA"));
    // The load's range write is the last word this window built; nothing was read yet.
    EXPECT_EQ(w().txtWrite->Text(), QStringLiteral("029950"));
    EXPECT_EQ(w().txtRead->Text(), QString());
    // The two external ranges stand in reverse order: index 5 is EXT2 and index 6 is EXT1. Code
    // that picks a range by index has to respect this.
    EXPECT_EQ(w().cboCurrent->itemText(5), QStringLiteral("±EXT2 Current Range"));
    EXPECT_EQ(w().cboCurrent->itemText(6), QStringLiteral("±EXT1 Current Range"));
    // The start-up's reference cascade ran this window's reference handler, last with 5 V.
    EXPECT_EQ(w().txtOutputVh->Text(), QStringLiteral("12.812"));
    EXPECT_EQ(program().ZeroScaleV, -12.8125f);
    // The start-up computes the span but no output, so the readout and the code stay empty until a
    // voltage is entered.
    EXPECT_EQ(w().txtOutputV->Text(), QString());
    EXPECT_EQ(w().txtDaccode->Text(), QString());
    EXPECT_EQ(w().OFFSETx1_0->objectName(), QStringLiteral("OFFSETx1(0)"));
    EXPECT_EQ(w().OFFSETx1_0->Text(), QStringLiteral("8000"));
    EXPECT_EQ(w().txtEXT1rsense->Text(), QStringLiteral("0.4"));
    EXPECT_EQ(w().txtEXT2Rsense->Text(), QStringLiteral("1"));
    // This box belongs to the option Other. It holds 2 from the start, although the 5V option is
    // the one selected.
    EXPECT_EQ(w().txtVREF->Text(), QStringLiteral("2"));
    EXPECT_TRUE(w().optRef->Value(0));
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(regs().isVisible());
}

TEST_F(FrontPanel, ReadButtonsSendTheReadWordAndShowTheAnswer)
{
    // A pointer to member lets each row name its button without a window at hand; it is bound to
    // the live window at the click.
    struct Case { forms::Button* frmMain::*button; int32_t readWord; int address; };
    // A read word is the register address in the top byte with bit 23 set, so address 02 gives
    // 0x820000.
    const Case cases[] = {
        {&frmMain::Command4, 0x820000, 0x02}, {&frmMain::readDPS2, 0x830000, 0x03},
        {&frmMain::readSYS, 0x810000, 0x01},  {&frmMain::Command5, 0x840000, 0x04},
        {&frmMain::readcomp2, 0x850000, 0x05},
    };
    for (const auto& c : cases) {
        // The answer carries the address above the register's 16 bits. It is worked out before the
        // click, from what the simulated board holds at that moment.
        const int32_t expected = (c.address << 16) | board()->registerValue(c.address);
        clearLog();
        (w().*c.button)->click();
        // Fetching the answer is a call but not a word, so one word here and two calls below
        // describe the same exchange.
        EXPECT_EQ(words(), (std::vector<int32_t>{c.readWord})) << std::hex << c.readWord;
        // The answer is fetched at once after the command.
        ASSERT_EQ(calls().size(), 2u);
        EXPECT_EQ(calls()[1].request, boardlink::req::Spi);
        EXPECT_EQ(calls()[1].direction, 1);
        EXPECT_EQ(w().txtWrite->Text(), hex6(c.readWord));
        EXPECT_EQ(w().txtRead->Text(), hex6(expected));
        // The register window's SPI box follows the words sent from here, although that window is
        // hidden.
        EXPECT_EQ(regs().Text1->Text(), hex6(c.readWord));
    }
}

TEST_F(FrontPanel, ReadDps1ShowsTheRegisterAddressInTheAnswer)
{
    w().Command4->click();
    EXPECT_EQ(w().txtWrite->Text(), QStringLiteral("820000"));
    EXPECT_EQ(w().txtRead->Text().size(), 6);
    EXPECT_TRUE(w().txtRead->Text().startsWith(QStringLiteral("02")));
    // The range field the load sequence wrote (code 3) is what the device answers.
    EXPECT_EQ((w().txtRead->Text().toInt(nullptr, 16) >> 11) & 7, 3);
}

TEST_F(FrontPanel, ResetSendsTheDeviceResetThenTheAlarmReadAndClear)
{
    // Fills both boxes with known text first, so that the checks after the reset can show that it
    // leaves them alone.
    w().readSYS->click();
    const QString written = w().txtWrite->Text(), read = w().txtRead->Text();
    const int resets = board()->resetCount();
    // These are the program's own copies of the register words. They must come through the reset
    // unchanged, so they go on holding the last settings made and do not follow the device.
    const int32_t sys = program().SysWord, pmu = program().PmuWord, dps2 = program().Dps2Word;
    clearLog();
    w().cmdRESET->click();
    // The order matters: 0xDB is the reset request and carries no word, and 0xDD then sends the
    // one word 0xC40000.
    EXPECT_EQ(requestCodes(), (std::vector<int32_t>{0xDB, 0xDD}));
    EXPECT_EQ(words(), (std::vector<int32_t>{0xC40000}));
    EXPECT_EQ(calls().front().value, 0);
    EXPECT_EQ(calls().front().index, 0);
    EXPECT_EQ(board()->resetCount(), resets + 1);
    EXPECT_EQ(w().txtWrite->Text(), written);
    EXPECT_EQ(w().txtRead->Text(), read);
    // The word shows up in the register window only; the front panel's own boxes still show the
    // earlier read.
    EXPECT_EQ(regs().Text1->Text(), QStringLiteral("C40000"));
    EXPECT_EQ(program().SysWord, sys);
    EXPECT_EQ(program().PmuWord, pmu);
    EXPECT_EQ(program().Dps2Word, dps2);
}

TEST_F(FrontPanel, LoadDacsShowsTheHiddenRegisterWindowOnItsDacTab)
{
    ASSERT_FALSE(regs().isVisible());
    // A marker text, so that the check at the end can tell that the tab's handler really wrote the
    // box.
    regs().Text1->setText(QStringLiteral("123456"));
    w().Command6->click();
    EXPECT_TRUE(regs().isVisible());
    EXPECT_EQ(regs().QX7310->Tab(), 4);
    EXPECT_EQ(regs().QX7310->tabText(4), QStringLiteral("WRITE DAC REG"));
    // The tab's Click handler ran: it shows the system word in the SPI word box.
    EXPECT_EQ(regs().Text1->Text(), hex6(program().SysWord));
}

TEST_F(FrontPanel, LoadDacsAfterTheRegisterWindowWasClosedStartsItAgain)
{
    regs().unload();
    // The closed window is deleted later and not at once. Without this step the old one could
    // still be there when the button is clicked.
    flushDeletes();
    clearLog();
    w().Command6->click();
    // The registry is asked before regs() is used again, so the result does not depend on what
    // that accessor does when the window is gone.
    ASSERT_TRUE(program().registry().isLoaded<frmMAINQX7310>());
    EXPECT_TRUE(regs().isVisible());
    EXPECT_EQ(regs().QX7310->Tab(), 4);
    // Its start-up ran: the start words went out again.
    const auto sent = words();
    // Looks for one start word anywhere in the log, so other words of the start-up may change
    // place without breaking the test.
    EXPECT_NE(std::find(sent.begin(), sent.end(), 0x06AA80), sent.end());
}

TEST_F(FrontPanel, NavigationShowsEachWindow)
{
    // act takes the window as a parameter because each row works on a newly made one, and target
    // looks the result up only after the click.
    struct Case {
        const char* what;
        std::function<void(frmMain&)> act;
        std::function<forms::Form*(Program&)> target;
    };
    // ifLoaded gives null for a window that is not loaded, so a button that opens nothing fails at
    // the assertion below.
    const Case cases[] = {
        {"SWEEP VOLTAGES", [](frmMain& f) { f.Command1->click(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmMeasure>(); }},
        {"View Sweep", [](frmMain& f) { f.mnuSweep->trigger(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmMeasure>(); }},
        {"DIAGNOSTIC FUNCTIONS", [](frmMain& f) { f.Command2->click(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmDIAG>(); }},
        {"View Diagnostic", [](frmMain& f) { f.mnuDiag->trigger(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmDIAG>(); }},
        {"COMPENSATION SETTINGS", [](frmMain& f) { f.Command3->click(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmCompensation>(); }},
        {"View Compensation", [](frmMain& f) { f.mnuComp->trigger(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmCompensation>(); }},
        {"View Individual", [](frmMain& f) { f.mnuIndi->trigger(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmMAINQX7310>(); }},
        {"Help About", [](frmMain& f) { f.mnuAbout->trigger(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmAbout>(); }},
        {"GO TO MANUAL COMP", [](frmMain& f) { f.dps2Twins->cmdManualComp->click(); }, [](Program& p) -> forms::Form* { return p.registry().ifLoaded<frmCompensation>(); }},
    };
    for (const auto& c : cases) {
        // With a new program for each row, a window opened by an earlier row cannot make a later
        // one pass.
        destroy();
        make({});
        c.act(w());
        forms::Form* target = c.target(program());
        ASSERT_NE(target, nullptr) << c.what;
        EXPECT_TRUE(target->isVisible()) << c.what;
        EXPECT_TRUE(w().isVisible()) << c.what;
        // Navigation must not end the program: the front panel stays visible beside the new window
        // and the recorded count of process ends stays 0.
        EXPECT_EQ(rec.processEnd->ends, 0) << c.what;
    }
}

TEST_F(FrontPanel, ManualCompOpensTheCompensationWindowOnItsSecondTab)
{
    ASSERT_FALSE(program().registry().isLoaded<frmCompensation>());
    w().dps2Twins->cmdManualComp->click();
    ASSERT_TRUE(program().registry().isLoaded<frmCompensation>());
    EXPECT_TRUE(program().frmCompensation().isVisible());
    // Tabs count from 0, so 1 is the second tab, the one captioned COMPENSATION REGISTER 2.
    EXPECT_EQ(program().frmCompensation().SSTab1->Tab(), 1);
    // Already open on its first tab: the button switches it to the second again.
    program().frmCompensation().SSTab1->setTab(0);
    w().dps2Twins->cmdManualComp->click();
    EXPECT_EQ(program().frmCompensation().SSTab1->Tab(), 1);
    EXPECT_EQ(program().frmCompensation().SSTab1->tabText(1), QStringLiteral("COMPENSATION REGISTER 2"));
}

TEST_F(FrontPanel, ExitEndsTheProcessAndSendsNothing)
{
    const std::function<void(frmMain&)> acts[] = {
        [](frmMain& f) { f.cmdEXIT->click(); },
        [](frmMain& f) { f.mnuExit->trigger(); },
    };
    for (const auto& act : acts) {
        destroy();
        make({});
        clearLog();
        act(w());
        // The fixture records the end of the process instead of letting it happen. Both rows
        // expect exactly 1, so the count has to start again with each make().
        EXPECT_EQ(rec.processEnd->ends, 1);
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(FrontPanel, ClosedFrontPanelComesBackFromTheRegisterWindowsMainMenu)
{
    // Moves away from the defaults first: index 4 puts 4 into bits 11 to 13 and makes the word
    // 0x02A150. Otherwise the return to index 3 would prove nothing.
    pick(w().cboCurrent, 4);
    w().txtV->setText(QStringLiteral("1"));
    ASSERT_EQ(program().PmuWord, 0x02A150);
    w().close();
    flushDeletes();
    // Checks that the window is really gone; if it were only hidden, showing it again would keep
    // the old range and text.
    ASSERT_FALSE(program().registry().isLoaded<frmMain>());
    clearLog();
    regs().mnuMain->trigger();
    ASSERT_TRUE(program().registry().isLoaded<frmMain>());
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(w().cboCurrent->ListIndex(), 3);
    EXPECT_EQ(w().cboCurrent->Text(), QStringLiteral("±2.5mA Current Range"));
    EXPECT_EQ(w().txtV->Text(), QString());
    // The load sequence alone computes no span.
    EXPECT_EQ(w().txtOutputVh->Text(), QString());
    EXPECT_EQ(w().txtOutputVl->Text(), QString());
    // The register window never closed, so its start words are not sent again. The reload writes
    // its range word alone, once, where a voltage entry sends it twice.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x029950}));
    // The register window's own range box is brought back to index 3 as well, so that both windows
    // and the stored index agree.
    EXPECT_EQ(regs().dps1->cboCurrent->ListIndex(), 3);
    EXPECT_EQ(program().RangeIndex, 3);
}

TEST_F(FrontPanel, ReloadSetsReferenceAndGainWhateverTheOtherWindowsShow)
{
    // The register window is set to 2.5 V and stays open, so after the reload its choice differs
    // from the 5 V the front panel sets.
    regs().optRef->at(1)->click();
    ASSERT_EQ(program().VrefVolts, 2.5f);
    w().close();
    flushDeletes();
    regs().mnuMain->trigger();
    EXPECT_EQ(program().VrefVolts, 5.0f);
    EXPECT_EQ(program().ImeasGain, 20.0f);
    EXPECT_EQ(w().cboCurrent->itemText(0), QStringLiteral("±5uA Current Range"));
    // The load sets the program's values and the panel's range names but does not touch the
    // register window's option, which still shows 2.5 V.
    EXPECT_TRUE(regs().optRef->Value(1));
}

TEST_F(FrontPanel, ReadWithTheRegisterWindowClosedGoesOutAfterItsStartUp)
{
    regs().unload();
    flushDeletes();
    clearLog();
    w().readDPS2->click();
    const auto sent = words();
    ASSERT_FALSE(sent.empty());
    // Only the two ends of the log are checked. The start words come first and the read word last,
    // so the register window has finished starting before the command goes out.
    EXPECT_EQ(sent.back(), 0x830000);
    EXPECT_EQ(sent.front(), 0x012200);
    EXPECT_EQ(w().txtWrite->Text(), QStringLiteral("830000"));
    EXPECT_TRUE(w().txtRead->Text().startsWith(QStringLiteral("03")));
}

TEST_F(FrontPanel, WithoutABoardTheButtonsStillSendAndReportNothing)
{
    destroy();
    // The fixture's first program has a board, so a second one is made without it but with the
    // normal start-up.
    make({.board = false, .start = true, .folder = {}});
    // Counted after the start-up, so a message shown while starting is not blamed on the buttons.
    const std::size_t shown = boxes().size();
    clearLog();
    w().Command4->click();
    w().cmdRESET->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x820000, 0xC40000}));
    EXPECT_EQ(boxes().size(), shown);
    EXPECT_EQ(w().txtWrite->Text(), QStringLiteral("820000"));
    // The box still gets six hex digits. Their value is left open, since no device has answered.
    EXPECT_EQ(w().txtRead->Text().size(), 6);
}

}  // namespace
