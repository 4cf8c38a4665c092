/*
 * Checks how a clamp current typed on the front panel becomes a DAC word or a refusal, and how the
 * choice of current range feeds that conversion. The first tests call the conversion and the
 * resistor check directly; the rest type into the windows and compare the words sent, the message
 * boxes, the box texts and the program's stored words. The conversion depends on state set
 * elsewhere: RangeIndex, the reference, the measurement gain and the external resistor boxes. The
 * last group follows a range choice through its register word, the unit label, the list names and
 * the matching list in the register window.
 */
#include "app/program.h"
#include "front_panel/clamps.h"
#include "front_panel/front_panel.h"
#include "front_panel/system_dps1_twins.h"
#include "link/hex_entry.h"
#include "registers/dac_write.h"
#include "registers/dps1.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// ---- the conversion alone ----

TEST(ClampWord, ConvertsAmperesWithTheRangeResistor)
{
    using clamps::Side;
    // With refusal set, word is unused and a refusal is expected; with refusal null, word is the
    // whole register word, 0x10 on top for the high side and 0x0D for the low side. The entry is
    // in the unit of its range: microamperes for range 0, milliamperes for 3 and 4, amperes for 5
    // and 6.
    struct Case {
        Side side; float entry; int range; float r; float vref; float gain;
        int32_t word; const QString* refusal;
    };
    const Case cases[] = {
        {Side::High, 2, 3, 200, 5.0f, 20, 0x10CFEC, nullptr},
        {Side::High, 4, 3, 200, 5.0f, 20, 0, &clamps::kHighTooLarge},
        {Side::High, 0, 3, 200, 5.0f, 20, 0x108000, nullptr},
        {Side::High, -1, 3, 200, 5.0f, 20, 0, &clamps::kHighNegative},
        {Side::Low, -1, 3, 200, 5.0f, 20, 0x0D580A, nullptr},
        {Side::Low, 1, 3, 200, 5.0f, 20, 0, &clamps::kLowPositive},
        {Side::Low, -4, 3, 200, 5.0f, 20, 0, &clamps::kLowTooLarge},
        {Side::Low, 0, 3, 200, 5.0f, 20, 0x0D8000, nullptr},
        // 2.5 V halves the limit to 0.32 V / 200 ohm = 1.6 mA whatever the gain
        {Side::High, 2, 3, 200, 2.5f, 20, 0, &clamps::kHighTooLarge},
        {Side::High, 1, 3, 200, 2.5f, 20, 0x10CFEC, nullptr},
        {Side::High, 1.59f, 3, 200, 2.5f, 20, 0x10FF13, nullptr},   // 65299.43
        {Side::High, 1.61f, 3, 200, 2.5f, 20, 0, &clamps::kHighTooLarge},
        {Side::High, 1.59f, 3, 200, 2.5f, 10, 0x10BF8A, nullptr},   // 49033.72
        {Side::High, 1.61f, 3, 200, 2.5f, 10, 0, &clamps::kHighTooLarge},
        {Side::Low, -1.59f, 3, 200, 2.5f, 20, 0x0D00ED, nullptr},   // 236.57
        {Side::Low, -1.61f, 3, 200, 2.5f, 20, 0, &clamps::kLowTooLarge},
        {Side::High, 1.5f, 3, 200, 2.5f, 10, 0x10BBF1, nullptr},
        {Side::Low, -2, 3, 200, 2.5f, 10, 0, &clamps::kLowTooLarge},
        // the limit stays 0.64 / R with gain 10 at 5 V
        {Side::High, 3, 3, 200, 5.0f, 10, 0x10BBF1, nullptr},
        {Side::High, 3.5f, 3, 200, 5.0f, 10, 0, &clamps::kHighTooLarge},
        {Side::High, 3.19f, 3, 200, 5.0f, 10, 0x10BFBD, nullptr},   // 49084.87
        {Side::High, 3.21f, 3, 200, 5.0f, 10, 0, &clamps::kHighTooLarge},
        {Side::High, 1, 0, 100000, 5.0f, 20, 0x1093FB, nullptr},
        {Side::High, 7, 0, 100000, 5.0f, 20, 0, &clamps::kHighTooLarge},
        {Side::High, 20, 4, 20, 5.0f, 20, 0x10CFEC, nullptr},
        // external ranges in amperes
        {Side::High, 1, 6, 0.4f, 5.0f, 20, 0x10CFEC, nullptr},
        {Side::High, 0.5f, 5, 1, 5.0f, 20, 0x10E3E7, nullptr},
        {Side::Low, -0.5f, 5, 1, 5.0f, 20, 0x0D1C19, nullptr},
        // an "Other" reference of 2 V: codes beyond the DAC stop at its ends
        {Side::High, 3, 3, 200, 2.0f, 20, 0x10FFFF, nullptr},
        {Side::Low, -3, 3, 200, 2.0f, 20, 0x0D0000, nullptr},
        // codes that fall on a half go to the even neighbour (41 / 2^22 A gives half a code)
        {Side::High, 41.0f / 4194304, 5, 1, 5.0f, 20, 0x108000, nullptr},
        {Side::High, 123.0f / 4194304, 5, 1, 5.0f, 20, 0x108002, nullptr},
        {Side::Low, -41.0f / 4194304, 5, 1, 5.0f, 20, 0x0D8000, nullptr},
        {Side::Low, -123.0f / 4194304, 5, 1, 5.0f, 20, 0x0D7FFE, nullptr},
        // an "Other" reference of 0 V leaves no code
        {Side::High, 0, 3, 200, 0.0f, 20, 0, &clamps::kHighTooLarge},
    };
    for (const auto& c : cases) {
        const auto out = clamps::clampWord(c.side, c.entry, c.range, c.r, c.vref, c.gain);
        // The rows have no names, so the inputs are joined into a label that identifies the
        // failing one.
        const std::string what = std::to_string(c.entry) + " range " + std::to_string(c.range) + " vref " +
                                 std::to_string(c.vref) + (c.side == Side::High ? " high" : " low");
        if (c.refusal) {
            EXPECT_FALSE(out.word.has_value()) << what;
            EXPECT_EQ(out.refusal, *c.refusal) << what;
        } else {
            // ASSERT, because the next line reads the optional's value; the refusal text is
            // printed to show why no word came.
            ASSERT_TRUE(out.word.has_value()) << what << " " << out.refusal.toStdString();
            EXPECT_EQ(*out.word, c.word) << what << std::hex << " got " << *out.word;
        }
    }
}

// Both ends, 0.4 and 256000, are accepted, and blanks around the number do no harm. Text that is
// no number gets a different message from a number out of range, so the two refusals must stay
// apart.
TEST(RsenseCheck, AcceptsPointFourTo256k)
{
    struct Case { const char* text; const QString* refusal; };
    const Case cases[] = {
        {"0.4", nullptr}, {"1", nullptr}, {"256000", nullptr}, {" 12.5 ", nullptr},
        {"0.3", &clamps::kRsenseOutOfRange}, {"300000", &clamps::kRsenseOutOfRange},
        {"256001", &clamps::kRsenseOutOfRange}, {"-1", &clamps::kRsenseOutOfRange}, {"0", &clamps::kRsenseOutOfRange},
        {"abc", &entry::kNotValidNumber}, {"", &entry::kNotValidNumber}, {"1.2.3", &entry::kNotValidNumber},
    };
    for (const auto& c : cases) {
        const auto refusal = clamps::rsenseRefusal(QString::fromLatin1(c.text));
        if (c.refusal)
            EXPECT_EQ(refusal, *c.refusal) << c.text;
        else
            EXPECT_FALSE(refusal.has_value()) << c.text;
    }
}

// ---- the window ----

class Clamps : public ProgramFixture {
protected:
    frmMain& w() { return program().frmMain(); }
    // Index 1 of this list is gain 10; a new window starts with gain 20. At 5 V the choice also
    // raises a message box, so box counts must be taken after this call.
    void useGainTen() { pick(w().sysTwins->IMEASG, 1); }
    // Index 0 is 5 V, 1 is 2.5 V and 2 is "Other", which takes its voltage from a text box.
    void useReference(int index) { w().optRef->at(index)->click(); }
};

TEST_F(Clamps, EntriesSendTheirWordOrAreRefused)
{
    // The same numbers as in the conversion table, now typed into the window, so a difference
    // between the two tables points at how the window gathers range, resistor, reference and gain.
    struct Case {
        const char* what; int range; int reference; bool gainTen; bool high; const char* text;
        int32_t word; const QString* refusal;
    };
    const Case cases[] = {
        {"2 mA high", 3, 0, false, true, "2", 0x10CFEC, nullptr},
        {"4 mA high", 3, 0, false, true, "4", 0, &clamps::kHighTooLarge},
        {"0 high", 3, 0, false, true, "0", 0x108000, nullptr},
        {"-1 mA high", 3, 0, false, true, "-1", 0, &clamps::kHighNegative},
        {"-1 mA low", 3, 0, false, false, "-1", 0x0D580A, nullptr},
        {"1 mA low", 3, 0, false, false, "1", 0, &clamps::kLowPositive},
        {"-4 mA low", 3, 0, false, false, "-4", 0, &clamps::kLowTooLarge},
        {"0 low", 3, 0, false, false, "0", 0x0D8000, nullptr},
        {"2.5 V: 2 mA high", 3, 1, false, true, "2", 0, &clamps::kHighTooLarge},
        {"2.5 V: 1 mA high", 3, 1, false, true, "1", 0x10CFEC, nullptr},
        {"2.5 V: 1.59 mA high, below 1.6", 3, 1, false, true, "1.59", 0x10FF13, nullptr},
        {"2.5 V: 1.61 mA high, above 1.6", 3, 1, false, true, "1.61", 0, &clamps::kHighTooLarge},
        {"2.5 V: -1.59 mA low", 3, 1, false, false, "-1.59", 0x0D00ED, nullptr},
        {"2.5 V: -1.61 mA low", 3, 1, false, false, "-1.61", 0, &clamps::kLowTooLarge},
        {"5 V gain 10: 3 mA", 3, 0, true, true, "3", 0x10BBF1, nullptr},
        {"5 V gain 10: limit stays 0.64 / R", 3, 0, true, true, "3.5", 0, &clamps::kHighTooLarge},
        {"1 uA high", 0, 0, false, true, "1", 0x1093FB, nullptr},
        {"20 mA high on 25mA", 4, 0, false, true, "20", 0x10CFEC, nullptr},
        {"EXT1 1 A", 6, 0, false, true, "1", 0x10CFEC, nullptr},
        {"EXT2 0.5 A", 5, 0, false, true, "0.5", 0x10E3E7, nullptr},
        {"abc high", 3, 0, false, true, "abc", 0, &entry::kNotValidNumber},
        {"empty low", 3, 0, false, false, "", 0, &entry::kNotValidNumber},
    };
    for (const auto& c : cases) {
        // Each case gets a new program, so a range, reference or stored word from the case before
        // cannot leak in. References into the old windows end here, which is why w() and dac are
        // fetched again in each pass.
        destroy();
        make({});
        if (c.gainTen)
            useGainTen();
        useReference(c.reference);
        pick(w().cboCurrent, c.range);
        // Counted after the set-up, since gain 10 at 5 V has already raised a box of its own by
        // now.
        const std::size_t shown = boxes().size();
        const int32_t before = program().DacWord;
        forms::Entry* box = c.high ? w().txtclamph : w().txtClampl;
        // The register window's clamp boxes are left as they are.
        DacWritePanel& dac = *program().frmMAINQX7310().dac;
        // Gathers the texts of six groups of clamp boxes in a fixed order, so that one list
        // comparison covers them all.
        auto registerClampTexts = [&dac] {
            QStringList texts;
            for (const auto* boxes : {&dac.txtCLHx1, &dac.txtCLLx1, &dac.txtCLHM, &dac.txtCLLM, &dac.txtCLHC, &dac.txtCLLC})
                for (const auto& [index, entry] : *boxes)
                    texts << entry->Text();
            return texts;
        };
        const QStringList clampTexts = registerClampTexts();
        // Without this, two empty lists would compare equal and the check after the entry would
        // prove nothing.
        ASSERT_FALSE(clampTexts.isEmpty());
        clearLog();
        enter(box, QString::fromLatin1(c.text));
        EXPECT_EQ(registerClampTexts(), clampTexts) << c.what;
        // A refusal must leave no trace but one message and an emptied box: no word is sent and
        // DacWord keeps its value from before.
        if (c.refusal) {
            EXPECT_TRUE(words().empty()) << c.what;
            ASSERT_EQ(boxes().size(), shown + 1) << c.what;
            EXPECT_EQ(boxes().back().text, *c.refusal) << c.what;
            EXPECT_EQ(boxes().back().title, QStringLiteral("Entry Error")) << c.what;
            EXPECT_EQ(boxes().back().icon, forms::Icon::Exclamation) << c.what;
            EXPECT_EQ(box->Text(), QString()) << c.what;
            EXPECT_EQ(program().DacWord, before) << c.what;
        } else {
            EXPECT_EQ(words(), (std::vector<int32_t>{c.word})) << c.what;
            EXPECT_EQ(boxes().size(), shown) << c.what;
            EXPECT_EQ(w().txtWrite->Text(), hex6(c.word)) << c.what;
            EXPECT_EQ(program().DacWord, c.word) << c.what;
            // The box keeps the text as typed.
            EXPECT_EQ(box->Text(), QString::fromLatin1(c.text)) << c.what;
        }
    }
}

// Text set directly, text typed and a Tab that leaves the box all count as editing; the conversion
// waits for Enter.
TEST_F(Clamps, OnlyEnterActs)
{
    clearLog();
    w().txtclamph->setText(QStringLiteral("2"));
    QTest::keyClick(w().txtclamph, Qt::Key_Tab);
    QTest::keyClicks(w().txtClampl, QStringLiteral("-1"));
    EXPECT_TRUE(words().empty());
}

// The conversion reads RangeIndex, not the list or the unit label. With index 0 the entry 1 is
// taken as 1 uA through 100 kilohm, giving 0x1093FB; read as 1 mA through 200 ohm it would be
// 0x10A7F6.
TEST_F(Clamps, ConversionFollowsTheRangeTheMeasurementWindowLeft)
{
    // A run leaves RangeIndex at 0 while the front panel still shows the milliamp range.
    program().RangeIndex = 0;
    ASSERT_EQ(w().lblmA->Caption(), QStringLiteral("mA"));
    clearLog();
    enter(w().txtclamph, QStringLiteral("1"));
    EXPECT_EQ(words(), (std::vector<int32_t>{0x1093FB}));
}

// The resistor text is set without Enter, so it has to be read at conversion time. 0.25 A x 2 ohm
// is 0.5 V, the same code as 0.5 A through 1 ohm; with 1 ohm still in use the word would be
// 0x10B1F4.
TEST_F(Clamps, ConversionUsesTheResistorBoxAsItStandsNow)
{
    pick(w().cboCurrent, 5);
    w().txtEXT2Rsense->setText(QStringLiteral("2"));
    clearLog();
    enter(w().txtclamph, QStringLiteral("0.25"));
    EXPECT_EQ(words(), (std::vector<int32_t>{0x10E3E7}));
}

TEST_F(Clamps, ExternalRangeWithAnUnusableResistorSendsNothing)
{
    struct Case { int range; const char* resistor; const QString* message; };
    const Case cases[] = {
        {5, "abc", &entry::kNotValidNumber}, {5, "", &entry::kNotValidNumber},
        {6, "0.3", &clamps::kRsenseOutOfRange},  {6, "300000", &clamps::kRsenseOutOfRange},
    };
    for (const auto& c : cases) {
        destroy();
        make({});
        pick(w().cboCurrent, c.range);
        // The numbering is crosswise: range 5 uses the EXT2 box and range 6 the EXT1 box.
        forms::Entry* rbox = c.range == 5 ? w().txtEXT2Rsense : w().txtEXT1rsense;
        rbox->setText(QString::fromLatin1(c.resistor));
        const std::size_t shown = boxes().size();
        clearLog();
        enter(w().txtclamph, QStringLiteral("0.1"));
        EXPECT_TRUE(words().empty()) << c.resistor;
        ASSERT_EQ(boxes().size(), shown + 1) << c.resistor;
        EXPECT_EQ(boxes().back().text, *c.message) << c.resistor;
        EXPECT_EQ(boxes().back().title, QStringLiteral("Entry Error"));
        // The faulty resistor box is the one emptied; the clamp entry stays for another Enter.
        EXPECT_EQ(rbox->Text(), QString()) << c.resistor;
        EXPECT_EQ(w().txtclamph->Text(), QStringLiteral("0.1")) << c.resistor;
    }
}

TEST_F(Clamps, ResistorBoxesCheckTheirEntry)
{
    struct Case { const char* text; const QString* message; };
    const Case cases[] = {
        {"0.4", nullptr}, {"256000", nullptr}, {"0.3", &clamps::kRsenseOutOfRange},
        {"300000", &clamps::kRsenseOutOfRange}, {"abc", &entry::kNotValidNumber},
    };
    // Both boxes run through the same cases in one window, so the box count is taken again for
    // each entry.
    for (forms::Entry* frmMain::*boxOf : {&frmMain::txtEXT1rsense, &frmMain::txtEXT2Rsense}) {
        for (const auto& c : cases) {
            forms::Entry* box = w().*boxOf;
            const std::size_t shown = boxes().size();
            clearLog();
            enter(box, QString::fromLatin1(c.text));
            // Checks calls and not just words: even an accepted resistor value causes no traffic
            // to the board.
            EXPECT_TRUE(calls().empty()) << c.text;
            if (c.message) {
                ASSERT_EQ(boxes().size(), shown + 1) << c.text;
                EXPECT_EQ(boxes().back().text, *c.message) << c.text;
                EXPECT_EQ(boxes().back().title, QStringLiteral("Entry Error"));
                EXPECT_EQ(boxes().back().icon, forms::Icon::Exclamation);
                EXPECT_EQ(box->Text(), QString()) << c.text;
            } else {
                EXPECT_EQ(boxes().size(), shown) << c.text;
                EXPECT_EQ(box->Text(), QString::fromLatin1(c.text)) << c.text;
            }
        }
    }
}

// ---- range choice and names ----

TEST_F(Clamps, RangeChoiceWritesTheFieldAndSetsIndexUnitAndTwin)
{
    struct Case { int index; const char* unit; };
    // Range 3 comes last because the window starts on it, and choosing it first would be no change
    // of the list.
    const Case cases[] = {{0, "uA"}, {1, "uA"}, {2, "uA"}, {4, "mA"}, {5, "A"}, {6, "A"}, {3, "mA"}};
    for (const auto& c : cases) {
        clearLog();
        pick(w().cboCurrent, c.index);
        // The range sits in bits 13..11 over the fixed rest 0x028150: index 4 adds 0x2000 and
        // gives 0x02A150. Exactly one word is expected, although the list in the register window
        // follows the choice as well.
        const int32_t word = 0x028150 | (c.index << 11);
        EXPECT_EQ(words(), (std::vector<int32_t>{word})) << c.index;
        EXPECT_EQ(w().txtWrite->Text(), hex6(word)) << c.index;
        EXPECT_EQ(program().RangeIndex, c.index);
        EXPECT_EQ(w().lblmA->Caption(), QString::fromLatin1(c.unit)) << c.index;
        EXPECT_EQ(program().frmMAINQX7310().dps1->cboCurrent->ListIndex(), c.index);
    }
}

// The front panel's own mask, with the register window's twin handler held off (as when that
// list already shows the range): the range field is replaced, bit 14 and bits 3..0 cleared, and
// every other bit of DPS register 1 survives.
TEST_F(Clamps, RangeListMaskOfItsOwnReplacesOnlyTheRange)
{
    struct Case { int32_t preset; int index; int32_t word; };
    // Worked for the first row: 0xFFFF without bits 14..11 and 3..0 is 0x87F0, and index 0 adds
    // nothing. Index 3 adds 0x1800 and gives 0x9FF0.
    const Case cases[] = {
        {0x02FFFF, 0, 0x0287F0}, {0x02FFFF, 3, 0x029FF0}, {0x02FFFF, 4, 0x02A7F0}, {0x02FFFF, 6, 0x02B7F0},
        {0x023800, 1, 0x020800}, {0x0287F0, 5, 0x02AFF0}, {0x029950, 4, 0x02A150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        make({});
        // Without its handler the register window's list cannot write the word, so what is seen
        // comes from the front panel's own mask.
        program().frmMAINQX7310().dps1->cboCurrent->Click = nullptr;
        // The pick under test has to change the list; if the case's range is already chosen,
        // another of the seven is chosen first.
        if (w().cboCurrent->ListIndex() == c.index)
            pick(w().cboCurrent, (c.index + 1) % 7);
        // Set after that possible first pick, which would otherwise overwrite the preset.
        program().PmuWord = c.preset;
        clearLog();
        pick(w().cboCurrent, c.index);
        EXPECT_EQ(program().PmuWord, c.word);
        EXPECT_EQ(words(), (std::vector<int32_t>{c.word}));
        EXPECT_EQ(w().txtWrite->Text(), hex6(c.word));
    }
}

// Only the range field moves, from 3 to 4: 0x1800 leaves the start word 0x029950 and 0x2000 enters
// it.
TEST_F(Clamps, TwentyFiveMilliampsFromTheStartWord)
{
    ASSERT_EQ(program().PmuWord, 0x029950);
    clearLog();
    pick(w().cboCurrent, 4);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x02A150}));
    EXPECT_EQ(program().RangeIndex, 4);
    EXPECT_EQ(w().lblmA->Caption(), QStringLiteral("mA"));
}

// The other direction: a choice in the register window reaches the front panel's list, RangeIndex
// and unit, and the two linked lists together still send one word.
TEST_F(Clamps, RangeChosenInTheRegisterWindowReachesIndexAndUnit)
{
    clearLog();
    pick(program().frmMAINQX7310().dps1->cboCurrent, 1);
    EXPECT_EQ(w().cboCurrent->ListIndex(), 1);
    EXPECT_EQ(program().RangeIndex, 1);
    EXPECT_EQ(w().lblmA->Caption(), QStringLiteral("uA"));
    EXPECT_EQ(words(), (std::vector<int32_t>{0x028950}));
}

// The names are halved only at 2.5 V with gain 20; gain 10 makes up for the lower reference, and 5
// V brings the full set back. The EXT entries read the same in both sets.
TEST_F(Clamps, RangeNamesFollowReferenceAndGain)
{
    const QStringList halved = {"±2.5uA Current Range", "±12.5uA Current Range", "±125uA Current Range",
                                "±1.25mA Current Range", "±12.5mA Current Range", "±EXT2 Current Range",
                                "±EXT1 Current Range"};
    const QStringList full = {"±5uA Current Range", "±25uA Current Range", "±250uA Current Range",
                              "±2.5mA Current Range", "±25mA Current Range", "±EXT2 Current Range",
                              "±EXT1 Current Range"};
    auto names = [this] {
        QStringList out;
        for (int i = 0; i < w().cboCurrent->count(); ++i)
            out << w().cboCurrent->itemText(i);
        return out;
    };
    EXPECT_EQ(names(), full);
    clearLog();
    w().optRef->at(1)->click();
    EXPECT_EQ(names(), halved);
    // Renaming the entries must not disturb the choice: the list stays on range 3, RangeIndex is
    // unchanged and no word goes out.
    EXPECT_EQ(w().cboCurrent->ListIndex(), 3);
    EXPECT_EQ(w().cboCurrent->Text(), QStringLiteral("±1.25mA Current Range"));
    EXPECT_EQ(program().RangeIndex, 3);
    EXPECT_TRUE(words().empty());
    pick(w().sysTwins->IMEASG, 1);   // 2.5 V and gain 10: the full set again
    EXPECT_EQ(names(), full);
    pick(w().sysTwins->IMEASG, 0);
    EXPECT_EQ(names(), halved);
    w().txtVREF->setText(QStringLiteral("3"));
    w().optRef->at(2)->click();      // "Other": the names stay
    EXPECT_EQ(names(), halved);
    w().optRef->at(0)->click();
    EXPECT_EQ(names(), full);
}

// The message is a warning and not a refusal: gain 10 is stored all the same, and the range names
// stay at their full values instead of doubling.
TEST_F(Clamps, FiveVoltsWithGainTenWarnsAndKeepsTheNames)
{
    const std::size_t shown = boxes().size();
    pick(w().sysTwins->IMEASG, 1);
    ASSERT_EQ(boxes().size(), shown + 1);
    EXPECT_EQ(boxes().back().text,
              QStringLiteral("This combination of VREF = 5 and MI Gain = 10 isn't intended to double the Irange. "
                             "The QX7310 can only deliver up to the rated Iranges"));
    EXPECT_EQ(boxes().back().title, QStringLiteral("Entry Error"));
    EXPECT_EQ(w().cboCurrent->itemText(3), QStringLiteral("±2.5mA Current Range"));
    EXPECT_EQ(program().ImeasGain, 10.0f);
}

// Typing into the list leaves it with no chosen entry, index -1, which must not get into the
// three-bit range field. The voltage entry that follows writes range 4 again, the last one really
// chosen.
TEST_F(Clamps, TypedRangeTextLeavesTheDeviceRangeAlone)
{
    pick(w().cboCurrent, 4);
    QTest::keyClicks(w().cboCurrent, QStringLiteral("x"));
    ASSERT_EQ(w().cboCurrent->ListIndex(), -1);
    clearLog();
    enter(w().txtV, QStringLiteral("1"));
    const auto sent = words();
    // Guards the two element accesses below; the range words come ahead of the force code.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], 0x02A150);
    EXPECT_EQ(sent[1], 0x02A150);
    EXPECT_EQ(program().RangeIndex, 4);
}

}  // namespace
