/*
 * Checks the alarm panel against a simulated board: the temperature decoding on its own first,
 * then the panel through the running program. Edits to the check boxes change the program's
 * AlarmWord, its hex text and its bit display, and nothing goes to the board until the write
 * button is clicked. Reads go the other way: a read word is sent, its answer is fetched, and the
 * answer fills the caption, the status bits and the two temperature indicators. Most tests clear
 * the call log just before the action they measure, so that only its traffic counts.
 */
#include "platform/simboard/simboard.h"
#include "registers/alarm.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {



// Index 0 is decided by bit 15 and index 1 by bit 14, and a clear bit means HOT. In 0x438000 bit
// 15 is set and bit 14 clear, giving OK then HOT. The last two cases fill or clear other bits and
// use another address byte, to show that these have no influence.
TEST(AlarmStatusIndicators, FollowBits15And14)
{
    struct Case { int32_t answer; const char* caption0; const char* caption1; };
    const Case cases[] = {
        {0x43C000, "OK", "OK"}, {0x438000, "OK", "HOT"}, {0x434000, "HOT", "OK"}, {0x430000, "HOT", "HOT"},
        {0x443FFF, "HOT", "HOT"}, {0x44FFF0, "OK", "OK"},
    };
    for (const auto& c : cases) {
        const char* captions[] = {c.caption0, c.caption1};
        for (int i = 0; i < 2; ++i) {
            const auto state = alarmreg::temperatureState(c.answer, i);
            // The expected colour follows from the caption: green for OK, red for HOT.
            const bool ok = QString::fromLatin1(captions[i]) == QStringLiteral("OK");
            EXPECT_EQ(state.caption, QString::fromLatin1(captions[i])) << std::hex << c.answer << " " << i;
            EXPECT_EQ(state.colour, ok ? QColor(0, 128, 0) : QColor(255, 0, 0)) << std::hex << c.answer << " " << i;
        }
    }
}

class AlarmTabs : public ProgramFixture {
protected:
    frmMAINQX7310& w() { return program().frmMAINQX7310(); }
    AlarmPanel& a() { return *w().alarm; }
    // In register order: element n is chk(n+1) and stands for bit 15 - n, so chk1 is bit 15 and
    // chk10 is bit 6. The tests index by this order.
    std::vector<forms::Check*> allBoxes()
    {
        AlarmPanel& p = a();
        return {p.chk1, p.chk2, p.chk3, p.chk4, p.chk5, p.chk6, p.chk7, p.chk8, p.chk9, p.chk10};
    }
    // The SPI read words sent, each followed at once by a fetch of the answer.
    bool fetchedAfterEachRead() const
    {
        // A log without any read word also gives true, so a caller has to check separately that
        // the read was sent.
        const auto& log = calls();
        for (size_t i = 0; i < log.size(); ++i) {
            const auto& r = log[i];
            if (r.call == usblink::Call::Request && r.request == 0xDD && r.direction == 0 && (r.index & 0x80)) {
                // The bounds test comes first, so a read word that ends the log counts as not
                // fetched instead of being followed past the end.
                if (i + 1 >= log.size() || log[i + 1].request != 0xDD || log[i + 1].direction != 1)
                    return false;
            }
        }
        return true;
    }
};

TEST_F(AlarmTabs, StartStateMatchesTheStartWord)
{
    const auto boxes = allBoxes();
    for (size_t n = 0; n < boxes.size(); ++n) {
        // The start word 0x06AA80 has bits 15, 13, 11, 9 and 7 set, which are the odd-numbered
        // boxes, at even n.
        EXPECT_EQ(boxes[n]->Value(), n % 2 == 0 ? 1 : 0) << "chk" << n + 1;
        EXPECT_EQ(boxes[n]->objectName(), QStringLiteral("chk%1").arg(n + 1));
    }
    EXPECT_EQ(w().txtWALM->bits(), bitsOf(0x06AA80));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a().cmdTEMP[i]->text(), QStringLiteral("OK"));
        EXPECT_EQ(a().cmdTEMP[i]->BackColor(), QColor(0, 128, 0));
        EXPECT_EQ(a().cmdTEMP[i]->objectName(), QStringLiteral("cmdTEMP(%1)").arg(i));
    }
    EXPECT_EQ(a().cmdALAM->text(), QStringLiteral("WRITE ALARM REGISTER"));
    EXPECT_EQ(a().READCOMP->text(), QStringLiteral("READ ALARM STATUS REGISTER"));
    EXPECT_EQ(a().READALARM->text(), QStringLiteral("READ ALARM STATUS AND CLEAR"));
    bool note = false;
    for (QLabel* label : w().page(8)->findChildren<QLabel*>())
        note = note || label->text() == QStringLiteral("BITS in BOLD are ACTIVE LOW");
    EXPECT_TRUE(note);
}

TEST_F(AlarmTabs, ABoxChangesImageTextAndItsBitButSendsNothing)
{
    clearLog();
    a().chk2->click();
    // chk2 adds bit 14: 0x06AA80 + 0x4000 = 0x06EA80. The click on chk9 below then takes bit 7
    // away from that result, leaving 0x06EA00, so edits accumulate.
    EXPECT_EQ(program().AlarmWord, 0x06EA80);
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("06EA80"));
    EXPECT_EQ(w().txtWALM->text(14), QStringLiteral("1"));
    EXPECT_TRUE(words().empty());
    a().chk9->click();
    EXPECT_EQ(program().AlarmWord, 0x06EA00);
    EXPECT_EQ(w().txtWALM->text(7), QStringLiteral("0"));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("06EA00"));
    EXPECT_TRUE(words().empty());
}

// Each box from the start word, toggled and toggled back: the image, Text1 and the box's own
// display bit follow, no other display bit changes, and nothing is sent.
TEST_F(AlarmTabs, EachBoxTogglesItsOwnBitFromTheStartWord)
{
    // The toggled word differs from 0x06AA80 in one bit. Odd boxes start checked and lose theirs
    // (chk1: 0x06AA80 - 0x8000 = 0x062A80); even boxes gain theirs.
    struct Case { int box; int bit; int32_t toggled; };
    const Case cases[] = {
        {1, 15, 0x062A80}, {2, 14, 0x06EA80}, {3, 13, 0x068A80}, {4, 12, 0x06BA80}, {5, 11, 0x06A280},
        {6, 10, 0x06AE80}, {7, 9, 0x06A880},  {8, 8, 0x06AB80},  {9, 7, 0x06AA00},  {10, 6, 0x06AAC0},
    };
    for (const auto& c : cases) {
        make({});
        forms::Check* box = allBoxes().at(c.box - 1);
        QString display = bitsOf(0x06AA80);
        clearLog();
        for (int32_t word : {c.toggled, int32_t{0x06AA80}}) {
            box->click();
            EXPECT_EQ(program().AlarmWord, word) << "chk" << c.box;
            EXPECT_EQ(w().Text1->Text(), hex6(word)) << "chk" << c.box;
            // The display string runs from bit 23 on the left to bit 0, so bit 15 is character 8.
            // Only this character is changed, and comparing the whole string then catches a change
            // in any other bit.
            display[23 - c.bit] = (word >> c.bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
            EXPECT_EQ(w().txtWALM->bits(), display) << "chk" << c.box;
        }
        EXPECT_TRUE(words().empty()) << "chk" << c.box;
    }
}

// The boxes supply bits 15 to 6 below the address byte 0x06. With chk1 and chk10 alone that is
// 0x8000 + 0x0040, hence 0x068040.
TEST_F(AlarmTabs, WriteSendsTheWordTheBoxesGive)
{
    struct Case { const char* what; std::vector<int> checked; int32_t word; };
    const Case cases[] = {
        {"unchanged", {1, 3, 5, 7, 9}, 0x06AA80},
        {"all checked", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0x06FFC0},
        {"all clear", {}, 0x060000},
        {"disables only", {2, 4, 6, 8, 10}, 0x065540},
        {"thermal latch and guard disable", {1, 10}, 0x068040},
    };
    for (const auto& c : cases) {
        make({});
        const auto boxes = allBoxes();
        for (size_t n = 0; n < boxes.size(); ++n) {
            const bool on = std::find(c.checked.begin(), c.checked.end(), int(n + 1)) != c.checked.end();
            // A click toggles, so only boxes that differ from the wanted state are clicked.
            if (boxes[n]->Value() != (on ? 1 : 0))
                boxes[n]->click();
        }
        clearLog();
        a().cmdALAM->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.word})) << c.what;
        EXPECT_EQ(w().Text1->Text(), hex6(c.word)) << c.what;
        EXPECT_EQ(w().txtWALM->bits(), bitsOf(c.word)) << c.what;
        EXPECT_EQ(program().AlarmWord, c.word) << c.what;
        // The board's register holds just the low 16 bits; the byte above them is the address.
        EXPECT_EQ(board()->registerValue(0x06), c.word & 0xFFFF) << c.what;
    }
}

// The write puts 0x06 back into the top byte and keeps the data bits, so a damaged image still
// reaches the alarm register.
TEST_F(AlarmTabs, WriteRestoresTheAddressBits)
{
    program().AlarmWord = 0x00AA80;   // an image that lost its address
    clearLog();
    a().cmdALAM->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x06AA80}));
}

TEST_F(AlarmTabs, StatusReadsShowAnswerBitsAndIndicators)
{
    // The button is a pointer to member because the panel is looked up again after each make({});
    // the table can name the button without holding a panel.
    struct Case { const char* what; forms::Button* AlarmPanel::*button; int32_t readWord; int32_t answer; };
    const Case cases[] = {
        {"status", &AlarmPanel::READCOMP, 0xC30000, 0x43FFF0},
        {"status and clear", &AlarmPanel::READALARM, 0xC40000, 0x44FFF0},
    };
    for (const auto& c : cases) {
        make({});
        clearLog();
        (a().*c.button)->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.readWord})) << c.what;
        EXPECT_TRUE(fetchedAfterEachRead()) << c.what;
        EXPECT_EQ(w().Text1->Text(), hex6(c.readWord)) << c.what;
        EXPECT_EQ(w().lblREADSPI->Caption(), hex6(c.answer)) << c.what;
        EXPECT_EQ(w().txtALM->bits(), bitsOf(c.answer)) << c.what;
        // Reading replaces the word in Text1 but must leave the write image alone.
        EXPECT_EQ(program().AlarmWord, 0x06AA80) << c.what;
    }
}

// A thermal alarm with its latch set: both red while it lasts, the latched one red after it
// has gone, both green once the read-and-clear has run.
TEST_F(AlarmTabs, IndicatorsFollowALatchedThermalAlarm)
{
    // The steps share one program and board, and each relies on the state left by the one before,
    // so their order matters. The read-and-clear still answers 0x447FF0, with bit 15 low: it
    // reports the latch as it was before clearing, and only the next read shows it released.
    struct Step { const char* what; std::function<void()> before; forms::Button* AlarmPanel::*button; int32_t answer;
                  const char* caption0; const char* caption1; };
    const std::vector<Step> steps = {
        {"alarm present", [this] { board()->setAlarmCondition(simboard::Alarm::Thermal, true); },
         &AlarmPanel::READCOMP, 0x433FF0, "HOT", "HOT"},
        {"alarm gone, latched", [this] { board()->setAlarmCondition(simboard::Alarm::Thermal, false); },
         &AlarmPanel::READCOMP, 0x437FF0, "HOT", "OK"},
        {"read and clear", [] {}, &AlarmPanel::READALARM, 0x447FF0, "HOT", "OK"},
        {"after the clear", [] {}, &AlarmPanel::READCOMP, 0x43FFF0, "OK", "OK"},
    };
    for (const auto& s : steps) {
        s.before();
        (a().*s.button)->click();
        EXPECT_EQ(w().lblREADSPI->Caption(), hex6(s.answer)) << s.what;
        EXPECT_EQ(w().txtALM->bits(), bitsOf(s.answer)) << s.what;
        const char* captions[] = {s.caption0, s.caption1};
        for (int i = 0; i < 2; ++i) {
            const bool ok = QString::fromLatin1(captions[i]) == QStringLiteral("OK");
            EXPECT_EQ(a().cmdTEMP[i]->text(), QString::fromLatin1(captions[i])) << s.what << " " << i;
            EXPECT_EQ(a().cmdTEMP[i]->BackColor(), ok ? QColor(0, 128, 0) : QColor(255, 0, 0)) << s.what << " " << i;
        }
    }
}

TEST_F(AlarmTabs, SelectingTab8ReadsTheStatusEveryTime)
{
    for (int round = 0; round < 3; ++round) {
        // Leaving for tab 3 makes the later selection of tab 8 a real change in every round, and
        // puts the write word back in Text1, so C30000 there must come from the new read.
        w().QX7310->setTab(3);
        EXPECT_EQ(w().Text1->Text(), QStringLiteral("06AA80"));
        // Blanked so that an answer left from the previous round cannot satisfy the check below.
        w().lblREADSPI->setCaption(QString());
        clearLog();
        w().QX7310->setTab(8);
        EXPECT_EQ(words(), (std::vector<int32_t>{0xC30000})) << round;
        // One call sends the read word and one fetches the answer. This has to be an ASSERT, as
        // the next lines index the second call.
        ASSERT_EQ(calls().size(), 2u) << round;
        EXPECT_EQ(calls()[1].request, 0xDD);
        EXPECT_EQ(calls()[1].direction, 1);
        EXPECT_EQ(w().Text1->Text(), QStringLiteral("C30000"));
        EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("43FFF0"));
        EXPECT_EQ(w().txtALM->bits(), bitsOf(0x43FFF0));
    }
}

}  // namespace
