/*
 * Runs the program against a simulated board and checks what its start-up sends, shows and leaves
 * in its register images. The fixture starts a program before each test; a test then drives the
 * windows through their controls and compares the link's call log, the recorded message boxes and
 * the words on screen. kStartUpRequests is the shared yardstick: loading the register window sends
 * that sequence, and the front panel's load adds the last entry. Closing only unloads a window,
 * and flushDeletes() then deletes it. Asking the program for an unloaded register window loads it
 * again, which reruns the start-up.
 */
#include "diagnostics/about_box.h"
#include "diagnostics/diag_window.h"
#include "front_panel/front_panel.h"
#include "link/text_routines.h"
#include "measure/measure_window.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QCoreApplication>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// SetUp() calls make({}), whose defaults attach a board and run the start sequence, so a test body
// begins with a started program. Tests that need no board, or a fault set before the start, call
// make() again with other options.
class StartUp : public ProgramFixture {};

// Request codes with their values, as the board sees them after the connection calls.
std::vector<std::pair<int32_t, int32_t>> requests(const std::vector<usblink::Record>& log)
{
    // A 0xDD request carries its 24-bit word in two fields, the top byte in the index and the low
    // 16 bits in the value: index 0x0002 and value 0x9950 join to 0x029950. Direction is not
    // looked at, so a 0xDD read would appear in the list as well.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : log)
        if (r.call == usblink::Call::Request)
            out.emplace_back(r.request, r.request == 0xDD ? (r.index << 16 | r.value) : r.value);
    return out;
}

// Order and repeats both count, since the tests compare whole vectors. The last 0x029950 belongs
// to the front panel's load; tests that reload just the register window take it off with
// pop_back() before comparing.
const std::vector<std::pair<int32_t, int32_t>> kStartUpRequests = {
    {0xE0, 0},        {0xE4, 1},        {0xE5, 0},        {0xE2, 0},        {0xDD, 0x012200}, {0xDD, 0x012200},
    {0xDD, 0x029950}, {0xDD, 0x030000}, {0xDD, 0x06AA80}, {0xE5, 0},        {0xEA, 0},        {0xDD, 0x029950},
};

TEST_F(StartUp, SendsExactlyTheStartSequence)
{
    const auto& log = calls();
    // An assertion that stops the test, because the lines below index the first three records.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].call, usblink::Call::Search);
    EXPECT_EQ(log[1].call, usblink::Call::Connect);
    EXPECT_EQ(log[2].call, usblink::Call::Firmware);
    EXPECT_EQ(requests(log), kStartUpRequests);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(StartUp, EndsOnTheFrontPanelWithFiveVoltsEverywhere)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // The register window is loaded but hidden, and the front panel is the window the user sees.
    // Both have to be checked, as asking the program for a window does not show it.
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(p.frmMain().isVisible());
    // The register window shows the system word although 0x029950 was the last word sent; that one
    // stands in the front panel's txtWrite, checked at the end of this test.
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("012200"));
    EXPECT_EQ(p.VrefVolts, 5.0f);
    EXPECT_TRUE(w.optRef->Value(0));
    EXPECT_TRUE(p.frmMain().optRef->Value(0));
    EXPECT_TRUE(p.frmMeasure().optRef->Value(0));
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_EQ(p.PmuWord, 0x029950);
    EXPECT_EQ(p.Dps2Word, 0x030000);
    EXPECT_EQ(p.AlarmWord, 0x06AA80);
    EXPECT_EQ(p.CompReadBase, 0x930000);
    // Index 3 is the list entry whose text is checked below as ±2.5mA; the index, the gain and the
    // list text have to agree.
    EXPECT_EQ(p.RangeIndex, 3);
    EXPECT_EQ(p.ImeasGain, 20.0f);
    EXPECT_EQ(w.QX7310->Tab(), 0);
    EXPECT_EQ(p.frmMain().cboCurrent->Text(), QStringLiteral("±2.5mA Current Range"));
    EXPECT_EQ(p.frmMain().lblmA->Caption(), QStringLiteral("mA"));
    EXPECT_EQ(p.frmMain().txtWrite->Text(), QStringLiteral("029950"));
}


TEST_F(StartUp, PaintsTheStartWordsIntoTheWriteDisplays)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    EXPECT_EQ(w.txtSYS->bits(), bitsOf(0x012200));
    EXPECT_EQ(w.txtPMU->bits(), bitsOf(0x029950));
    EXPECT_EQ(w.txtDPS2->bits(), bitsOf(0x030000));
    EXPECT_EQ(w.txtWALM->bits(), bitsOf(0x06AA80));
    // 0x029950: boxes 4, 6, 8, 11, 12, 15 and 17 hold "1".
    for (int bit = 0; bit < 24; ++bit) {
        const bool one = bit == 4 || bit == 6 || bit == 8 || bit == 11 || bit == 12 || bit == 15 || bit == 17;
        // text(bit) is addressed by bit number, while bits() reads from bit 23 down. Checking
        // single boxes therefore catches a reversed numbering that a comparison of whole strings
        // could not place.
        EXPECT_EQ(w.txtPMU->text(bit), one ? QStringLiteral("1") : QStringLiteral("0")) << bit;
    }
    // Nothing has been read into this display yet, so it must not pick up the system word painted
    // in its write twin.
    EXPECT_EQ(w.txtRSYS->bits(), QString(24, QLatin1Char('0')));
}

TEST_F(StartUp, WithoutABoardShowsOneBoxAndRunsOn)
{
    make({.board = false, .start = true, .folder = {}});
    // Exactly one box: the failed connection, download and requests that follow the search must
    // not add messages of their own.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("No Evaluation Board Found"));
    EXPECT_EQ(boxes()[0].title, QStringLiteral(": 1001"));
    EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
    App& p = program();
    EXPECT_TRUE(p.board().NoBoardFlag);
    EXPECT_TRUE(p.frmMain().isVisible());
    EXPECT_FALSE(p.frmMAINQX7310().isVisible());
    EXPECT_EQ(p.frmMAINQX7310().Text1->Text(), QStringLiteral("012200"));
    // Every request still went out, and failed.
    EXPECT_EQ(requests(calls()), kStartUpRequests);
    // The link logs a call whether it succeeds or not, so the full sequence can be compared above
    // while each status here is non-zero.
    for (const auto& r : calls())
        EXPECT_NE(r.status, 0);

    // A later load still finds no board: the search box again, none of the board messages.
    boxes().clear();
    // Three steps make a real second load: the click unloads the window, flushDeletes() deletes
    // it, and the accessor two lines down builds a new one, whose start-up searches for the board
    // again.
    p.frmMAINQX7310().mnuClose_Click();
    flushDeletes();
    p.frmMAINQX7310();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("No Evaluation Board Found"));
}

TEST_F(StartUp, SpiOutWithTheWindowUnloadedRunsTheWholeStartUpFirst)
{
    App& p = program();
    p.frmMAINQX7310().mnuClose_Click();
    flushDeletes();
    // Confirms that the window is gone from the registry, so that the next accessor call has to
    // load it.
    EXPECT_FALSE(p.registry().isLoaded<frmMAINQX7310>());
    p.SysWord = 0x01E200;   // a changed image; the reload sets the start words back
    clearLog();
    const int32_t word = 0x01F000;
    // The accessor reloads the window before SPIout() runs on it. The log therefore holds the
    // start-up first and this word last.
    p.frmMAINQX7310().SPIout(word);
    auto seen = requests(calls());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (std::pair<int32_t, int32_t>{0xDD, 0x01F000}));
    // With the caller's own word taken off, the remainder can be compared with the start sequence
    // as a whole.
    seen.pop_back();
    // The front panel and measurement window are still loaded, so the cascade sends nothing more.
    auto expected = kStartUpRequests;
    expected.pop_back();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(calls()[0].call, usblink::Call::Search);
    EXPECT_EQ(p.frmMAINQX7310().Text1->Text(), QStringLiteral("01F000"));
    // SPIout() sends and shows a word without storing it as an image, so SysWord holds the start
    // value from the reload and not 0x01F000.
    EXPECT_EQ(p.SysWord, 0x012200);
    EXPECT_FALSE(p.frmMAINQX7310().isVisible());
}

TEST_F(StartUp, ClosingTheRegisterWindowFromAHandlerKeepsTheHandlerSafe)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // Closes the window from inside its own menu action. The object has to outlive the handler, so
    // closing marks it unloaded and takes it out of the registry at once but leaves the deletion
    // for later. The reference w may be used until flushDeletes() runs and not after it.
    w.mnuClose->trigger();
    // Still alive until the event loop deletes it.
    EXPECT_TRUE(w.isUnloaded());
    EXPECT_FALSE(p.registry().isLoaded<frmMAINQX7310>());
    flushDeletes();
    // ifLoaded() gives null for an unloaded window, where the accessor would load a new one and
    // hide the result.
    EXPECT_EQ(p.registry().ifLoaded<frmMAINQX7310>(), nullptr);
}

TEST_F(StartUp, TabSelectionShowsTheTabsWord)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    // These differ from the start words, so a tab that showed a stale or default value would fail.
    p.PmuWord = 0x02A150;
    p.Dps2Word = 0x030600;
    p.AlarmWord = 0x06FFC0;
    struct Case { int tab; int32_t shown; };
    // Tabs 1 to 3 show their own write image and the others listed show the system word. Tab 8 is
    // left out because selecting it reads the alarm status from the board. Tab 0 comes last
    // because it is the tab selected after the start, and selecting it first would change nothing.
    const Case cases[] = {{1, 0x02A150}, {2, 0x030600}, {3, 0x06FFC0}, {4, 0x012200}, {5, 0x012200},
                          {6, 0x012200}, {7, 0x012200}, {9, 0x012200}, {0, 0x012200}};
    clearLog();
    for (const auto& c : cases) {
        w.QX7310->setTab(c.tab);
        EXPECT_EQ(w.Text1->Text(), text::NumberToHex(c.shown, 6)) << c.tab;
    }
    // Selecting these tabs only changes what is displayed; no SPI word may reach the board.
    EXPECT_TRUE(words().empty());
}

TEST_F(StartUp, LoadDacsTabLeavesTheSystemWordShown)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    // A marker text, so that finding 012200 afterwards proves the tab change rewrote the box
    // instead of leaving it alone.
    w.Text1->setText(QStringLiteral("ABCDEF"));
    w.QX7310->setTab(4);
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("012200"));
}

// Painted while the window is hidden, the displays show the start words in their boxes, each box
// named by its display and bit, once the window is shown.
TEST_F(StartUp, BitBoxesCarryTheStartWordsOnceTheWindowIsShown)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    const std::pair<forms::BitDisplay*, int32_t> displays[] = {
        {w.txtSYS, program().SysWord}, {w.txtPMU, program().PmuWord}, {w.txtDPS2, program().Dps2Word},
        {w.txtWALM, program().AlarmWord},
    };
    // The line edits are looked up by name after the window is shown, while the words were painted
    // during the hidden start-up. The test thus covers the hand-over of stored bits to the boxes.
    w.showModeless();
    for (const auto& [display, word] : displays) {
        const QString name = display->objectName();
        QString shown;
        // Runs from bit 23 down to 0 so that the joined string has the same order as bitsOf().
        for (int bit = 23; bit >= 0; --bit) {
            auto* box = w.findChild<QLineEdit*>(forms::elementName(name, bit));
            ASSERT_NE(box, nullptr) << name.toStdString() << " " << bit;
            EXPECT_TRUE(box->isReadOnly());
            shown += box->text();
        }
        EXPECT_EQ(shown, bitsOf(word)) << name.toStdString();
    }
}

TEST_F(StartUp, BitDisplaysKeepTheirBoundsAndConsumeTheirArgument)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    // The member pointer has the type of the class that declares the routine, so this table
    // compiles only while the routines named through frmMAINQX7310 are declared in RegisterTabs or
    // a base of it. The bound is the largest word the routine accepts, and it is not the same for
    // all displays.
    struct Case { void (RegisterTabs::*routine)(int32_t&); forms::BitDisplay* display; int64_t bound; };
    const Case cases[] = {
        {&frmMAINQX7310::DecToBin, w.txtDAC, 0x20000000},     {&frmMAINQX7310::DecToBinSYS, w.txtSYS, 0x20000000},
        {&frmMAINQX7310::DecToBinPMU, w.txtPMU, 0x20000000},  {&frmMAINQX7310::DecToBinDPS2, w.txtDPS2, 0x1000000},
        {&frmMAINQX7310::DecToBinRSYS, w.txtRSYS, 0x1000000}, {&frmMAINQX7310::DecToBinRPMU, w.txtRPMU, 0x1000000},
        {&frmMAINQX7310::DecToBinRDPS2, w.txtRDPS2, 0x1000000}, {&frmMAINQX7310::DecToBinALM, w.txtALM, 0x1000000},
        {&frmMAINQX7310::DecToBinRDAC, w.txtRDAC, 0x1000000}, {&frmMAINQX7310::DecToBinWALM, w.txtWALM, 0x1000000},
    };
    for (const auto& c : cases) {
        // The routine takes its word by reference and counts it down to 0, so each call needs a
        // variable of its own. A caller that passes a register image directly would lose it.
        int32_t word = 0xA5A5A5;
        (w.*c.routine)(word);
        EXPECT_EQ(word, 0);
        EXPECT_EQ(c.display->bits(), bitsOf(0xA5A5A5));
        // Negative and above-bound words leave the display as it was.
        for (int64_t bad : {int64_t(-1), c.bound + 1}) {
            // Had they been painted, these words would show: -1 as 24 ones, and 0x1000001 or
            // 0x20000001 as a single 1 in bit 0. An unchanged A5A5A5 pattern therefore proves the
            // refusal.
            int32_t b = static_cast<int32_t>(bad);
            (w.*c.routine)(b);
            EXPECT_EQ(c.display->bits(), bitsOf(0xA5A5A5)) << bad;
        }
        // The bound itself is accepted: its low 24 bits are all 0.
        int32_t top = static_cast<int32_t>(c.bound);
        (w.*c.routine)(top);
        EXPECT_EQ(c.display->bits(), QString(24, QLatin1Char('0'))) << c.bound;
    }
}

TEST_F(StartUp, DacLoadBuildsShowsSendsAndPaints)
{
    App& p = program();
    frmMAINQX7310& w = p.frmMAINQX7310();
    clearLog();
    // The value and the address bits combine into one word: 0x8000 with 0x080000 gives 0x088000.
    // That word has to be the same in the image, the word box, the log and the display.
    w.DACLOAD(0x8000, 0x080000);
    EXPECT_EQ(p.DacWord, 0x088000);
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("088000"));
    EXPECT_EQ(words(), (std::vector<int32_t>{0x088000}));
    EXPECT_EQ(w.txtDAC->bits(), bitsOf(0x088000));
}

TEST_F(StartUp, ExitEndsTheProcessAndSendsNothing)
{
    App& p = program();
    clearLog();
    p.frmMAINQX7310().cmdEXIT->click();
    p.frmMAINQX7310().mnuExit->trigger();
    // The recording service counts the requests to end the process and does not carry them out, so
    // the second exit can still be tried on the same program and the count reaches 2.
    EXPECT_EQ(rec.processEnd->ends, 2);
    EXPECT_TRUE(calls().empty());
}

TEST_F(StartUp, MainMenuItemShowsTheFrontPanelAgainAfterItWasClosed)
{
    App& p = program();
    p.frmMain().unload();
    flushDeletes();
    // Cleared after the unload, so the log holds just what the reload of the front panel sends:
    // the single 0x029950 that also closes the start sequence.
    clearLog();
    p.frmMAINQX7310().mnuMain->trigger();
    EXPECT_TRUE(p.frmMain().isVisible());
    EXPECT_EQ(p.frmMain().cboCurrent->ListIndex(), 3);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x029950}));
}

TEST_F(StartUp, AFailingLinkStepShowsItsMessageAndTheStartUpRunsOn)
{
    // alone marks the faults that must give exactly one box; for the others later steps may add
    // boxes, and only the first one is checked for its text.
    struct Case { usblink::Call call; int16_t status; const char* message; bool alone; };
    // A failed connection or download honestly fails the link steps after it too.
    const Case cases[] = {
        {usblink::Call::Search, 1003, "1003 - GET_STRING_DESC_FAILED", true},
        {usblink::Call::Connect, 1002, "1002 - CONNECTION ERROR", false},
        {usblink::Call::Firmware, 3004, "3004 - FIRMWARE DL FAILED", false},
        {usblink::Call::Request, 3005, "3005 - XFER INCOMPLETE", true},
    };
    for (const auto& c : cases) {
        // Built without starting, because the fault has to be in place before start() makes its
        // first call.
        make({.board = true, .start = false, .folder = {}});
        link().injectFault(c.call, c.status);
        program().start();
        ASSERT_FALSE(boxes().empty()) << c.message;
        EXPECT_EQ(boxes()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(boxes()[0].title, QStringLiteral("QX7310"));
        EXPECT_EQ(boxes()[0].icon, forms::Icon::None);
        if (c.alone) {
            EXPECT_EQ(boxes().size(), 1u) << c.message;
        }
        // This text is reserved for a missing board. Here a board is attached and a step fails, so
        // it may not appear even among the later boxes.
        for (const auto& box : boxes())
            EXPECT_NE(box.text, QStringLiteral("No Evaluation Board Found")) << c.message;
        // Every step after it still ran.
        ASSERT_GE(calls().size(), 3u);
        EXPECT_EQ(calls()[0].call, usblink::Call::Search);
        EXPECT_EQ(calls()[1].call, usblink::Call::Connect);
        EXPECT_EQ(calls()[2].call, usblink::Call::Firmware);
        EXPECT_EQ(requests(calls()), kStartUpRequests) << c.message;
        EXPECT_TRUE(program().frmMain().isVisible()) << c.message;
        EXPECT_EQ(program().frmMAINQX7310().Text1->Text(), QStringLiteral("012200")) << c.message;
    }
}

TEST_F(StartUp, WithoutABoardLaterReadsFailSilentlyFromTheBufferAsItStands)
{
    make({.board = false, .start = true, .folder = {}});
    App& p = program();
    boxes().clear();
    clearLog();
    // Least significant byte first: 0x50, 0x99, 0x02 reads as 0x029950. The failed transfers bring
    // no new data, so this pattern is what the later read returns.
    p.board().IoBuffer = {0x50, 0x99, 0x02};
    p.frmMAINQX7310().QX7310->setTab(8);   // the alarm status read
    EXPECT_TRUE(boxes().empty());
    bool fetched = false;
    for (const auto& r : calls())
        if (r.call == usblink::Call::Request && r.request == 0xDD && r.direction == 1) {
            fetched = true;
            EXPECT_NE(r.status, 0);
        }
    EXPECT_TRUE(fetched);
    EXPECT_EQ(p.board().USBRead24(), 0x029950);
    EXPECT_TRUE(boxes().empty());
}

// A handler still running on the register window after it was closed reaches it as any caller does.
TEST_F(StartUp, SpiOutAndDacLoadOnAClosedWindowReloadItFirst)
{
    struct Case { const char* what; int32_t sent; std::function<void(frmMAINQX7310&)> call; };
    const Case cases[] = {
        {"SPIout", 0x01F000, [](frmMAINQX7310& w) { w.SPIout(0x01F000); }},
        // Handed the image itself, which the start-up sets back: the caller's word still goes out.
        {"the program's SPIout of an image", 0x02D950, [this](frmMAINQX7310&) {
             App& p = program();
             // The start-up resets PmuWord to 0x029950 during the reload, so the word must be
             // taken before the image changes under it.
             p.PmuWord = 0x02D950;
             p.SPIout(p.PmuWord);
         }},
        {"DACLOAD", 0x088000, [](frmMAINQX7310& w) { w.DACLOAD(0x8000, 0x080000); }},
    };
    for (const auto& c : cases) {
        App& p = program();
        // The closed window is deliberately not flushed here: the call below runs on the old
        // object, which has to exist until the end of the round.
        QPointer<frmMAINQX7310> old(&p.frmMAINQX7310());
        old->mnuClose->trigger();
        clearLog();
        c.call(*old);
        auto seen = requests(calls());
        ASSERT_FALSE(seen.empty()) << c.what;
        EXPECT_EQ(seen.back(), (std::pair<int32_t, int32_t>{0xDD, c.sent})) << c.what;
        seen.pop_back();
        auto expected = kStartUpRequests;
        expected.pop_back();
        EXPECT_EQ(seen, expected) << c.what;
        frmMAINQX7310& fresh = p.frmMAINQX7310();
        // The address comparison means something only while the old window is still alive; once
        // deleted, its pointer would read null and the check would pass by itself.
        EXPECT_NE(&fresh, old.data()) << c.what;
        EXPECT_EQ(fresh.Text1->Text(), hex6(c.sent)) << c.what;
        EXPECT_FALSE(fresh.isVisible()) << c.what;
        flushDeletes();
    }
    // DACLOAD was the last case, so its results are still in place. The word must be painted on
    // the reloaded window and not on the closed one it was called on.
    EXPECT_EQ(program().DacWord, 0x088000);
    EXPECT_EQ(program().frmMAINQX7310().txtDAC->bits(), bitsOf(0x088000));
}

// The close box during a run's event pass: the run must still be able to ask its window.
TEST_F(StartUp, AWindowClosedDuringAnEventPassOutlivesThePass)
{
    App& p = program();
    QPointer<frmMAINQX7310> w(&p.frmMAINQX7310());
    // The hook runs inside doEvents() and closes the window there, which puts the close in the
    // middle of a pass.
    rec.eventPass->onPass = [&] {
        QCloseEvent close;   // delivered as the desktop delivers it, through an event dispatch
        QCoreApplication::sendEvent(w.data(), &close);
    };
    p.services().eventPass->doEvents();
    // Removed before the second pass, which would otherwise close the window again. The hook also
    // holds a reference to the local w and must not outlast this test.
    rec.eventPass->onPass = nullptr;
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_FALSE(p.registry().isLoaded<frmMAINQX7310>());
    // A further pass must not delete the closed window either; only flushDeletes() does.
    p.services().eventPass->doEvents();
    ASSERT_FALSE(w.isNull());
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

TEST_F(StartUp, ShellCarriesItsCaptions)
{
    frmMAINQX7310& w = program().frmMAINQX7310();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QX7310 MAIN MENU"));
    const char* tabs[] = {"WRITE SYSTEM CONTROL REG", "WRITE DPS1 REG", "WRITE DPS2 REG", "ALARM SETUP REG",
                          "WRITE DAC REG", "READ SYSTEM CONTROL REG", "READ DPS1 REG", "READ DPS2 REG",
                          "READ ALARM STATUS", "READ DAC REG"};
    ASSERT_EQ(w.QX7310->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w.QX7310->tabText(i), QString::fromLatin1(tabs[i])) << i;
    const std::pair<forms::BitDisplay*, const char*> frames[] = {
        {w.txtSYS, "SYSTEM CONTROL REGISTER"}, {w.txtPMU, "DPS1 REGISTER"},  {w.txtDPS2, "DPS2 REGISTER"},
        {w.txtWALM, "ALARM SETUP REGISTER"},   {w.txtDAC, "DAC INPUT REGISTER"},
        {w.txtRSYS, "SYSTEM CONTROL REGISTER"}, {w.txtRPMU, "DPS1 REGISTER"}, {w.txtRDPS2, "DPS2 REGISTER"},
        {w.txtALM, "ALARM STATUS REGISTER"},   {w.txtRDAC, "DAC REGISTER"},
    };
    for (const auto& [display, caption] : frames) {
        QWidget* frame = display->parentWidget();
        // A display may sit several containers deep, so the walk goes up to the nearest group box.
        // Reaching the top gives null, which the assertion below reports with the display's name.
        while (frame && !qobject_cast<QGroupBox*>(frame))
            frame = frame->parentWidget();
        ASSERT_NE(frame, nullptr) << display->objectName().toStdString();
        EXPECT_EQ(static_cast<QGroupBox*>(frame)->title(), QString::fromLatin1(caption))
            << display->objectName().toStdString();
    }
    const std::pair<QAction*, const char*> items[] = {
        {w.mnuClose, "Close"}, {w.mnuExit, "Exit"}, {w.mnuMain, "Main Menu"},
        {w.mnuPOT, "Sweep Voltage Measurements"}, {w.mnuMeas, "Diagnostic functions"},
        {w.mnuComp, "Compensation Registers"}, {w.mnuAbout, "About"},
    };
    for (const auto& [item, caption] : items)
        EXPECT_EQ(item->text(), QString::fromLatin1(caption));
    EXPECT_EQ(w.cmdEXIT->text(), QStringLiteral("EXIT"));
}

// A hidden window keeps the board link open: when a close leaves no window on screen, the program
// ends as File > Exit ends it, sending nothing. Closing a window while another stays on screen,
// or closing a hidden one, ends nothing.
struct LastWindowCase {
    const char* what;
    std::function<void(App&)> closes;   // what the user closes, the last step ending the process
};

TEST_F(StartUp, ClosingTheLastVisibleWindowEndsTheProcessOnce)
{
    const LastWindowCase cases[] = {
        {"the front panel's close box", [](App& p) { p.frmMain().close(); }},
        {"the front panel, then the measurement window",
         [](App& p) {
             p.show(FormId::frmMeasure);
             p.frmMain().close();
             p.frmMeasure().mnuClose->trigger();
         }},
        {"the register window, then the front panel",
         [](App& p) {
             // Command6 brings up the register window beside the front panel, so the first close
             // leaves a window on screen and the second does not.
             p.frmMain().Command6->click();
             p.frmMAINQX7310().mnuClose->trigger();
             p.frmMain().close();
         }},
        {"the front panel, then the register window",
         [](App& p) {
             p.frmMain().Command6->click();
             p.frmMain().close();
             p.frmMAINQX7310().close();
         }},
        {"the front panel, then the About box's OK",
         [](App& p) {
             p.frmMain().mnuAbout->trigger();
             p.frmMain().close();
             p.frmAbout().cmdOK->click();
         }},
    };
    for (const LastWindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new program for each case, since the previous one has closed its windows and had its
        // end counted.
        destroy();
        make({});
        clearLog();
        c.closes(program());
        // One end over the whole sequence: the last close has to give it, and the closes before it
        // must add none.
        EXPECT_EQ(rec.processEnd->ends, 1);
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(StartUp, ClosingAHiddenWindowOrOneOfSeveralEndsNothing)
{
    App& p = program();
    p.frmMAINQX7310().mnuClose_Click();   // hidden since the start-up
    // Shown before the front panel closes, as the front panel would otherwise be the last visible
    // window and its close would end the process.
    p.show(FormId::frmDIAG);
    p.frmMain().close();
    EXPECT_EQ(rec.processEnd->ends, 0);
    EXPECT_TRUE(p.frmDIAG().isVisible());
}

}  // namespace
