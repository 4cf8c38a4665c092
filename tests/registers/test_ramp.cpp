// The ramp: its three entry boxes, start, interrupt, status and the read-back of its registers.
#include "platform/simboard/simboard.h"
#include "registers/dac_read.h"
#include "registers/dac_write.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <functional>

namespace {


// Pads with zeros to six digits in upper case, the form in which Text1 shows a word: 0x3EABCD
// becomes "3EABCD". The width is a minimum and cuts nothing off.
QString six(int32_t word)
{
    return QStringLiteral("%1").arg(word, 6, 16, QLatin1Char('0')).toUpper();
}

class RampTest : public ProgramFixture {
protected:
    // The base SetUp() has to run first, since it brings up the program and with it the start-up
    // traffic. Clearing afterwards leaves only what the ramp controls send and show.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        boxes().clear();
        clearLog();
    }
    frmMAINQX7310& w() { return program().frmMAINQX7310(); }
    DacWritePanel& dac() { return *w().dac; }
    DacReadPanel& rd() { return *w().dacRead; }
};

const QString kEndMessage = QStringLiteral("Number too large. Please reenter code between 0 and xFFFF.");
const QString kStepMessage = QStringLiteral("Number too large. Please reenter code between 0 and x7F.");
const QString kDividerMessage = QStringLiteral("Number too large. Please reenter code between 0 and xFF.");
const QString kNaN = QStringLiteral("Not a valid number. Please reenter it.");

// A row names its box through a function of the panel, not through a pointer, because every case
// runs on a new program with a new panel.
struct RampEntryCase {
    const char* label;
    std::function<forms::Entry*(DacWritePanel&)> box;
    // Only a null string means that. The "" of the "divider empty" row is not null; it is typed as
    // an empty text and refused as not a number.
    QString typed;       // empty: Enter on the design text
    // The top byte of a sent word selects the register, 0x3E for the end, 0x3F for the step and
    // 0x40 for the divider, and the low 16 bits carry the value: "0000abcd" for the end gives
    // 0x3EABCD.
    int32_t sent;        // -1: refused
    QString shown;
    QString message;
};

// An accepted value is shown again as four digits, sent, painted and stored in the board's
// register. A refused one empties the box, shows one message and leaves the word displays and the
// device alone.
TEST_F(RampTest, EntryBoxes)
{
    const auto end = [](DacWritePanel& d) { return d.txtRAMP; };
    const auto step = [](DacWritePanel& d) { return d.txtRampStep; };
    const auto divider = [](DacWritePanel& d) { return d.txtRCLKDiv; };
    // The limits are inclusive: ff passes for the divider and 100 does not. 80000000 would be
    // negative as a signed 32-bit number, below every upper limit, yet it has to be refused as too
    // large.
    const std::vector<RampEntryCase> cases = {
        {"end design text", end, {}, 0x3EFFFF, "FFFF", {}},
        {"end too large", end, "10000", -1, "", kEndMessage},
        {"end eight digits", end, "0000abcd", 0x3EABCD, "ABCD", {}},
        {"end not a number", end, "zz", -1, "", kNaN},
        {"step design text", step, {}, 0x3F007F, "007F", {}},
        {"step too large", step, "80", -1, "", kStepMessage},
        {"step not a number", step, "zz", -1, "", kNaN},
        {"step zero", step, "0", 0x3F0000, "0000", {}},
        {"divider design text", divider, {}, 0x40007F, "007F", {}},
        {"divider top", divider, "ff", 0x4000FF, "00FF", {}},
        {"divider too large", divider, "100", -1, "", kDividerMessage},
        {"divider top bit set", divider, "80000000", -1, "", kDividerMessage},
        {"divider not a number", divider, "zz", -1, "", kNaN},
        {"divider empty", divider, "", -1, "", kNaN},
    };
    for (const RampEntryCase& c : cases) {
        SCOPED_TRACE(c.label);
        make({});
        boxes().clear();
        // The state before the entry, taken from the new program, is what a refused entry must
        // leave unchanged.
        const int32_t dacWord = program().DacWord;
        const QString text1 = w().Text1->Text();
        const QString bits = w().txtDAC->bits();
        clearLog();
        forms::Entry* box = c.box(dac());
        if (c.typed.isNull())
            pressEnter(box);
        else
            enter(box, c.typed);
        EXPECT_EQ(box->Text(), c.shown);
        EXPECT_EQ(program().DacWord, dacWord);   // a ramp word is no DAC word
        if (c.sent < 0) {
            EXPECT_TRUE(words().empty());
            // An assertion that stops the test, because the next lines read the first box.
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].text, c.message);
            EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
            EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
            EXPECT_EQ(w().Text1->Text(), text1);
            EXPECT_EQ(w().txtDAC->bits(), bits);
        } else {
            EXPECT_EQ(words(), (std::vector<int32_t>{c.sent}));
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(program().RampWord, c.sent);
            EXPECT_EQ(w().Text1->Text(), six(c.sent));
            EXPECT_EQ(w().txtDAC->bits(), bitsOf(c.sent));
            // Bit 7 of the top byte marks a read, so the mask 0x7F leaves the register number:
            // 0x3EFFFF is register 0x3E holding 0xFFFF.
            EXPECT_EQ(board()->registerValue((c.sent >> 16) & 0x7F), c.sent & 0xFFFF);
        }
    }
}

// Neither button reads the entry boxes. A value typed without Enter never reaches the device this
// way, and the ramp runs with whatever its registers already hold.
TEST_F(RampTest, StartAndInterruptSendFixedWords)
{
    dac().txtRAMP->setText("1234");   // typed without Enter: not sent by the buttons
    dac().cmdENRAMP->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x41FFFF}));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("41FFFF"));
    clearLog();
    dac().cmdINTRAMP->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x420000}));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("420000"));
}

struct StatusCase {
    const char* label;
    // Entered in this order before the buttons are pressed, each with Enter, so that the device
    // has the values before the ramp starts.
    std::vector<std::pair<std::function<forms::Entry*(DacWritePanel&)>, QString>> entries;
    bool start, interrupt;
    const char* status;
};

TEST_F(RampTest, StatusAsTheDeviceReportsIt)
{
    const auto end = [](DacWritePanel& d) { return d.txtRAMP; };
    const auto step = [](DacWritePanel& d) { return d.txtRampStep; };
    const auto start = [](DacWritePanel& d) { return d.txtstart; };
    // The low bits of the answer tell the state: 0 never started, 1 under way, 2 at its end, 4
    // interrupted. From 0 to FFFF in steps of 1 the ramp is still running at the first read, while
    // 8000 to 8001 in steps of 7F is already over.
    const std::vector<StatusCase> cases = {
        {"never started", {}, false, false, "410000"},
        {"long way to go", {{start, "0"}, {end, "FFFF"}, {step, "1"}}, true, false, "410001"},
        {"interrupted", {{start, "0"}, {end, "FFFF"}, {step, "1"}}, true, true, "410004"},
        {"reached its end", {{start, "8000"}, {end, "8001"}, {step, "7F"}}, true, false, "410002"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.label);
        make({});
        for (const auto& [box, text] : c.entries)
            enter(box(dac()), text);
        if (c.start)
            dac().cmdENRAMP->click();
        if (c.interrupt)
            dac().cmdINTRAMP->click();
        // The status has a box of its own. Unlike the read of the ramp registers, this read must
        // leave the general answer label as it was.
        const QString answerBox = w().lblREADSPI->Caption();
        clearLog();
        dac().cmdReadEnableRamp->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{0xC10000}));
        EXPECT_EQ(dac().txtRampStatus->Text(), QString::fromLatin1(c.status));
        EXPECT_EQ(w().Text1->Text(), QStringLiteral("C10000"));
        EXPECT_EQ(w().lblREADSPI->Caption(), answerBox);
    }
}

// Bits beyond the known states are shown too: the answer appears with all 24 bits and nothing
// masked off.
TEST_F(RampTest, StatusShowsTheWholeAnswer)
{
    ProgramOptions options;
    options.board = false;
    make(options);
    // The buffer holds the low byte first, so these bytes read as 0x410005. Without a board the
    // read fails and the bytes put here stay in place.
    program().board().IoBuffer = {0x05, 0x00, 0x41};
    dac().cmdReadEnableRamp->click();
    EXPECT_EQ(dac().txtRampStatus->Text(), QStringLiteral("410005"));
}

// A read request is the register number with bit 7 set: 0x3E becomes 0xBE. The three values differ
// so that a mix-up of rows shows, and the label keeps the last answer, 0x400020, including its
// register byte.
TEST_F(RampTest, ReadRampShowsEachRegisterInItsRow)
{
    enter(dac().txtRAMP, "1234");
    enter(dac().txtRampStep, "10");
    enter(dac().txtRCLKDiv, "20");
    clearLog();
    rd().cmdREADRAMPREGS->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0xBE0000, 0xBF0000, 0xC00000}));
    EXPECT_EQ(rd().txtRRampEnd->Text(), QStringLiteral("001234"));
    EXPECT_EQ(rd().txtRRCLKDiv->Text(), QStringLiteral("000010"));   // the step-size row
    EXPECT_EQ(rd().txtRRampStep->Text(), QStringLiteral("000020"));  // the divider row
    EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("400020"));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("C00000"));
}

// Every read fails and finds the same bytes, 0x7F1234. The rows show only the low 16 bits,
// whatever register the top byte names, while the label shows the whole answer.
TEST_F(RampTest, ReadRampWithStrayAnswers)
{
    ProgramOptions options;
    options.board = false;
    make(options);
    program().board().IoBuffer = {0x34, 0x12, 0x7F};
    rd().cmdREADRAMPREGS->click();
    EXPECT_EQ(rd().txtRRampEnd->Text(), QStringLiteral("001234"));
    EXPECT_EQ(rd().txtRRCLKDiv->Text(), QStringLiteral("001234"));
    EXPECT_EQ(rd().txtRRampStep->Text(), QStringLiteral("001234"));
    EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("7F1234"));
}

// The ramp begins at the code the device holds, so the start code is entered before the start
// button is pressed. From 8000 to 8010 in steps of 4 takes four steps.
TEST_F(RampTest, RampRunsFromTheFinCodeToItsEnd)
{
    enter(dac().txtstart, "8000");
    enter(dac().txtRAMP, "8010");
    enter(dac().txtRampStep, "4");
    dac().cmdENRAMP->click();
    // Each request lets the device's ramp clock move on; a few status reads see it through.
    for (int i = 0; i < 4 && dac().txtRampStatus->Text() != QStringLiteral("410002"); ++i)
        dac().cmdReadEnableRamp->click();
    // The loop also ends when its four tries are used up, so this tells a finished ramp from one
    // still running.
    EXPECT_EQ(dac().txtRampStatus->Text(), QStringLiteral("410002"));
    // With tab 1 selected, the x1 box has to show the code where the ramp stopped, not the one
    // typed as its start.
    dac().tabDACS->setTab(1);
    EXPECT_EQ(dac().txtFINx1->Text(), QStringLiteral("8010"));
}

}  // namespace
