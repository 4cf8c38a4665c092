/*
 * Clicks and types into the register window's board controls, then compares the USB calls that
 * were logged, the state of the simulated board and what the widgets show. The fixture gives both
 * ends: program() drives the window, board() is the simulator behind it, and calls(), words() and
 * requestCodes() report the traffic between them. Traffic from earlier steps stays in that log, so
 * a test that counts calls clears it just before the action it measures. Message boxes are
 * recorded in boxes(), where a refused entry can be checked.
 */
#include "platform/simboard/simboard.h"
#include "registers/board_controls.h"
#include "registers/dps1.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Which message appears depends on whether the text parses as hexadecimal. 80000000 has eight
// digits and is a number, so it is too large; 123456789 has nine and counts as not valid, as do
// empty text and 12G4.
const QString kTooLarge = QStringLiteral("Number too large. Please reenter code between 0 and xFFFFFF.");
const QString kNotValid = QStringLiteral("Not a valid number. Please reenter it.");


// A board request with its value (the SPI word for 0xDD) and direction.
struct Req {
    // Direction 0 goes to the board, 1 fetches an answer from it. The silicon revision test
    // expects one entry of direction 1, between words that are sent.
    int32_t code, value, direction;
    bool operator==(const Req&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Req.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Req& r, std::ostream* os)
{
    *os << std::hex << "{0x" << r.code << ", 0x" << r.value << ", dir " << r.direction << "}";
}

// The window and panel are looked up at each call instead of being stored, so a test can run
// make({}) inside its loop and go on using w() and b().
class BoardControls : public ProgramFixture {
protected:
    frmMAINQX7310& w() { return program().frmMAINQX7310(); }
    BoardControlsPanel& b() { return *w().boardControls; }
    std::vector<Req> requests() const
    {
        // An SPI word travels split over two fields of request 0xDD: index 0x56 and value 0xE0F4
        // join to 0x56E0F4. Other requests keep their plain value, and calls that are not requests
        // are dropped.
        std::vector<Req> out;
        for (const auto& r : calls())
            if (r.call == usblink::Call::Request)
                out.push_back({r.request, r.request == 0xDD ? (r.index << 16 | r.value) : r.value, r.direction});
        return out;
    }
    // Shows the register window as the active window, so focus moves as it does for a user.
    void showActive()
    {
        w().show();
        // A widget in an inactive window does not get the keyboard focus from setFocus(), so the
        // focus tests depend on this activation having taken effect.
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
};

TEST_F(BoardControls, ControlsStartInTheirDesignStatesWhereTheyBelong)
{
    EXPECT_EQ(b().Check1->Value(), 1);
    EXPECT_EQ(b().chkHWINHB->Value(), 1);
    EXPECT_EQ(b().chkCLEN->Value(), 1);
    EXPECT_EQ(b().optComp0->selected(), 0);
    // Two options share the text GND, so the text alone does not identify an option; the index in
    // the object name does.
    const char* options[] = {"MEASOUT", "GND", "VREF", "GND"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b().optComp0->at(i)->text(), QString::fromLatin1(options[i]));
        EXPECT_EQ(b().optComp0->at(i)->objectName(), QStringLiteral("optComp0(%1)").arg(i));
    }
    EXPECT_EQ(b().Check1->text(), QStringLiteral("SWITCH ENABLED"));
    EXPECT_EQ(b().chkHWINHB->text(), QStringLiteral("/HW-INH"));
    EXPECT_EQ(b().chkCLEN->text(), QStringLiteral("CL EN (Hardware Pin)"));
    EXPECT_EQ(b().cmdREADADC->text(), QStringLiteral("READ ADC"));
    EXPECT_EQ(b().cmdRESET->text(), QStringLiteral("RESET QX7310"));
    EXPECT_EQ(b().Command1->text(), QStringLiteral("Read Silicon Rev"));
    EXPECT_TRUE(b().Text2->Text().isEmpty());
    // The panel object owns no area of its own on screen: its controls are spread over the channel
    // and clamp frames of dps1, the board area and page 0.
    EXPECT_TRUE(w().dps1->fraChannelEnable->isAncestorOf(b().chkHWINHB));
    EXPECT_TRUE(w().dps1->fraClampEnable->isAncestorOf(b().chkCLEN));
    EXPECT_TRUE(w().boardArea()->isAncestorOf(b().Check1));
    EXPECT_TRUE(w().boardArea()->isAncestorOf(b().cmdRESET));
    EXPECT_TRUE(w().boardArea()->isAncestorOf(b().cmdREADADC));
    EXPECT_TRUE(w().page(0)->isAncestorOf(b().Command1));
    EXPECT_TRUE(w().page(0)->isAncestorOf(b().Text2));
}

TEST_F(BoardControls, MultiplexerOptionsStandInOneColumnUnderOutput)
{
    // Layouts assign positions once the window is shown and its events are handled; before that
    // the geometry compared below would be meaningless.
    w().showModeless();
    QApplication::processEvents();
    QWidget* mux = b().Check1->parentWidget();
    QLabel* output = nullptr;
    for (QLabel* label : mux->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Output"))
            output = label;
    ASSERT_NE(output, nullptr);
    // Holds the lowest row used so far. QRect::bottom() is top + height - 1, so a box at top 20
    // with height 10 gives 29, and the next may start at 30 without overlapping.
    int below = output->geometry().bottom();
    for (int i = 0; i < 4; ++i) {
        const QRect option = b().optComp0->at(i)->geometry();
        EXPECT_EQ(b().optComp0->at(i)->parentWidget(), mux) << i;
        EXPECT_EQ(option.left(), output->geometry().left()) << i;
        EXPECT_GT(option.top(), below) << i;
        below = option.bottom();
    }
}

TEST_F(BoardControls, PinAndSwitchBoxesSendTheirRequests)
{
    // A pointer to member names the box without needing a panel yet, and pinOn reads the matching
    // pin from the simulator. For /HW-INH the sense is turned round: a ticked box means the
    // inhibit is off.
    struct Case { const char* what; forms::Check* BoardControlsPanel::*box; int32_t off, on;
                  std::function<bool(simboard::SimBoard&)> pinOn; };
    const Case cases[] = {
        {"SWITCH ENABLED", &BoardControlsPanel::Check1, 0xE6, 0xE5, [](simboard::SimBoard& s) { return s.muxEnabled(); }},
        {"/HW-INH", &BoardControlsPanel::chkHWINHB, 0xE3, 0xE2, [](simboard::SimBoard& s) { return !s.hwInhibit(); }},
        {"CL EN", &BoardControlsPanel::chkCLEN, 0xEB, 0xEA, [](simboard::SimBoard& s) { return s.clampEnablePin(); }},
    };
    // The boxes start ticked, so the first click must send the off code and the second the on
    // code. UsbStatus is set to 1234 before both, a value that a successful request replaces with
    // 0.
    for (const auto& c : cases) {
        clearLog();
        program().board().UsbStatus = 1234;   // each request's status is stored
        (b().*c.box)->click();
        EXPECT_EQ(requestCodes(), (std::vector<int32_t>{c.off})) << c.what;
        EXPECT_FALSE(c.pinOn(*board())) << c.what;
        EXPECT_EQ(program().board().UsbStatus, 0) << c.what;
        clearLog();
        program().board().UsbStatus = 1234;
        (b().*c.box)->click();
        EXPECT_EQ(requestCodes(), (std::vector<int32_t>{c.on})) << c.what;
        EXPECT_TRUE(c.pinOn(*board())) << c.what;
        EXPECT_EQ(program().board().UsbStatus, 0) << c.what;
        EXPECT_TRUE(words().empty()) << c.what;
    }
}

TEST_F(BoardControls, ChannelOptionsFollowTheMeasoutGain)
{
    struct Case { int32_t sysWord; int option; std::vector<Req> sent; int selected; int channel; };
    const Case cases[] = {
        {0x012200, 2, {{0xE4, 2, 0}}, 2, 2},     // gain 0.2: any channel
        {0x012200, 3, {{0xE4, 3, 0}}, 3, 3},
        {0x012200, 1, {{0xE4, 1, 0}}, 1, 1},
        // "MEASOUT", selected since the load while start-up set channel 1: a click takes channel 0
        {0x012200, 0, {{0xE4, 0, 0}}, 0, 0},
        {0x010200, 2, {}, 3, 1},                 // gain 1: back to option 3, nothing sent
        {0x010200, 1, {}, 3, 1},
        {0x010200, 3, {}, 3, 1},
        {0x010200, 0, {}, 3, 1},                 // the selected "MEASOUT" clicked at gain 1
    };
    for (const auto& c : cases) {
        // A fresh program per row restores the start-up channel 1 and the initial selection;
        // otherwise one row's click would decide the next row's result.
        make({});
        program().SysWord = c.sysWord;
        program().board().UsbStatus = 1234;
        clearLog();
        b().optComp0->at(c.option)->click();
        EXPECT_EQ(requests(), c.sent) << std::hex << c.sysWord << " " << c.option;
        // At gain 1 the selection jumps to option 3 while the board stays on channel 1. Moving the
        // selection from code must therefore not count as a click, or {0xE4, 3, 0} would be
        // logged.
        EXPECT_EQ(b().optComp0->selected(), c.selected) << std::hex << c.sysWord << " " << c.option;
        EXPECT_EQ(board()->muxChannel(), c.channel) << std::hex << c.sysWord << " " << c.option;
        EXPECT_EQ(program().board().UsbStatus, 1234);   // the channel request keeps no status
    }
}

TEST_F(BoardControls, ReadAdcConvertsOnceAndShowsTheCode)
{
    // Noise is off so that the code has no random part when it is compared with the caption. The
    // request check then demands a single 0xE8 followed by a single 0xE9.
    board()->adc().setNoiseCodes(0);
    clearLog();
    b().cmdREADADC->click();
    EXPECT_EQ(requestCodes(), (std::vector<int32_t>{0xE8, 0xE9}));
    const int32_t code = board()->adc().result();
    EXPECT_EQ(w().lblREADSPI->Caption(), hex6(code));
    EXPECT_EQ(w().lblREADSPI->Caption().size(), 6);
    EXPECT_TRUE(words().empty());
}

TEST_F(BoardControls, ResetSendsResetThenTheAlarmReadAndClearWord)
{
    // Taken as a starting count, because start-up may have reset the board already; the test asks
    // for exactly one more.
    const int resets = board()->resetCount();
    clearLog();
    program().board().UsbStatus = 1234;   // the reset request's status is stored
    b().cmdRESET->click();
    EXPECT_EQ(program().board().UsbStatus, 0);
    EXPECT_EQ(requests(), (std::vector<Req>{{0xDB, 0, 0}, {0xDD, 0xC40000, 0}}));
    EXPECT_EQ(board()->resetCount(), resets + 1);
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("C40000"));
    EXPECT_EQ(program().SysWord, 0x012200);
}

TEST_F(BoardControls, RawWordEntry)
{
    struct Case { const char* typed; std::vector<int32_t> sent; const char* after; const QString* message; };
    // FFFFFFFF and 80000000 are negative when held in 32 signed bits, so a bare comparison with
    // 0xFFFFFF would let them through. These rows require them to be refused as too large.
    const Case cases[] = {
        {"1234", {0x001234}, "001234", nullptr},
        {"abc", {0x000ABC}, "000ABC", nullptr},
        {"830000", {0x830000}, "830000", nullptr},     // a read word goes out as typed, unanswered
        {"FFFFFF", {0xFFFFFF}, "FFFFFF", nullptr},
        {"0", {0x000000}, "000000", nullptr},
        {"1000000", {}, "", &kTooLarge},
        {"FFFFFFFF", {}, "", &kTooLarge},
        {"80000000", {}, "", &kTooLarge},
        {"", {}, "", &kNotValid},
        {"12G4", {}, "", &kNotValid},
        {"123456789", {}, "", &kNotValid},
    };
    for (const auto& c : cases) {
        boxes().clear();
        clearLog();
        enter(w().Text1, QString::fromLatin1(c.typed));
        EXPECT_EQ(words(), c.sent) << c.typed;
        EXPECT_EQ(w().Text1->Text(), QString::fromLatin1(c.after)) << c.typed;
        if (c.message) {
            // Stops the test before boxes()[0] is read from an empty list.
            ASSERT_EQ(boxes().size(), 1u) << c.typed;
            EXPECT_EQ(boxes()[0].text, *c.message) << c.typed;
            EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
            EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
        } else {
            EXPECT_TRUE(boxes().empty()) << c.typed;
        }
        // no answer is fetched for a raw word
        for (const auto& r : calls())
            EXPECT_EQ(r.direction, 0) << c.typed;
    }
}

TEST_F(BoardControls, LosingFocusChecksTheTextEachTime)
{
    showActive();
    forms::Entry* other = b().Text2;
    struct Case { const char* text; const char* after; bool refused; };
    // Leaving the box tests just whether the text is a number: 1000000 passes here although Enter
    // refuses it, and abc becomes ABC without being padded to six digits.
    const Case cases[] = {
        {"xyz", "", true}, {"", "", true}, {"12 3", "", true}, {"abc", "ABC", false}, {"1000000", "1000000", false},
    };
    for (const auto& c : cases) {
        w().Text1->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(w().Text1->hasFocus()) << c.text;
        w().Text1->setText(QString::fromLatin1(c.text));
        boxes().clear();
        clearLog();
        other->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(w().Text1->Text(), QString::fromLatin1(c.after)) << c.text;
        EXPECT_TRUE(words().empty()) << c.text;
        if (c.refused) {
            ASSERT_EQ(boxes().size(), 1u) << c.text;
            EXPECT_EQ(boxes()[0].text, kNotValid);
            EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
            EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
            // A refusal brings the focus back to the entry, so the user cannot move on past bad
            // text.
            EXPECT_TRUE(w().Text1->hasFocus()) << c.text;
        } else {
            EXPECT_TRUE(boxes().empty()) << c.text;
            EXPECT_TRUE(other->hasFocus()) << c.text;
        }
    }
    // Left empty after a refusal, it refuses again every time the focus leaves.
    w().Text1->setText(QStringLiteral("q"));
    // Round 0 refuses the q and empties the box; rounds 1 and 2 then refuse the empty text.
    for (int round = 0; round < 3; ++round) {
        w().Text1->setFocus(Qt::MouseFocusReason);
        boxes().clear();
        other->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(boxes().size(), 1u) << round;
        EXPECT_EQ(boxes()[0].text, kNotValid);
    }
}

// A message box that the Enter check opens takes the activation from the window: that must not
// run the lost-focus check on top of it.
TEST_F(BoardControls, TheEnterChecksOwnBoxRaisesNoLostFocusCheck)
{
    showActive();
    QWidget modal;
    // Runs when the program opens a box and imitates a real dialog by taking the activation away.
    // The lambda refers to the local modal, so the hook is removed before the test ends.
    rec.boxes->onShow = [&](const forms::ShownBox&) {
        modal.show();
        QApplication::setActiveWindow(&modal);
        modal.setFocus(Qt::ActiveWindowFocusReason);
        EXPECT_FALSE(w().Text1->hasFocus());   // the box really took the focus from the entry
    };
    struct Case { const char* typed; const QString* message; };
    const Case cases[] = {{"1000000", &kTooLarge}, {"FFFFFFFF", &kTooLarge}, {"zz", &kNotValid}};
    for (const auto& c : cases) {
        w().Text1->setFocus(Qt::MouseFocusReason);
        boxes().clear();
        enter(w().Text1, QString::fromLatin1(c.typed));
        modal.hide();
        QApplication::setActiveWindow(&w());
        // A second box here would mean that the lost-focus check had run as well.
        ASSERT_EQ(boxes().size(), 1u) << c.typed;
        EXPECT_EQ(boxes()[0].text, *c.message) << c.typed;
        EXPECT_TRUE(w().Text1->Text().isEmpty()) << c.typed;
    }
    rec.boxes->onShow = nullptr;
}

TEST_F(BoardControls, SiliconRevisionThroughTheTestRegisters)
{
    clearLog();
    b().Command1->click();
    // 0xD30000 asks for the register and the entry with direction 1 fetches the answer, which has
    // to happen before 0x56E0F6 closes access.
    const std::vector<Req> expected = {
        {0xDD, 0x560000 | simboard::kTestModeAccessCode, 0}, {0xDD, 0x56E0F4, 0}, {0xDD, 0x520050, 0},
        {0xDD, 0xD30000, 0}, {0xDD, 0, 1}, {0xDD, 0x56E0F6, 0},
    };
    EXPECT_EQ(requests(), expected);
    // Program and simulator define the access code separately, and the sequence works only while
    // both agree.
    EXPECT_EQ(board_controls::kTestModeAccessCode, simboard::kTestModeAccessCode);
    EXPECT_EQ(b().Text2->Text(), hex6(simboard::kSiliconRevision));
    EXPECT_EQ(b().Text2->Text(), QStringLiteral("000012"));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("56E0F6"));
    // The closing word shut the test registers again.
    clearLog();
    w().SPIout(0xD30000);
    // With the test registers shut, the same read word gives 0 in the low byte, where 0x12 stood
    // before.
    EXPECT_EQ(program().board().USBRead24() & 0xFF, 0);
}

}  // namespace
