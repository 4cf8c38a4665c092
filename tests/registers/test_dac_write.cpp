// Code boxes of the "WRITE DAC REG" tab: what each Enter sends, shows and refuses.
#include "link/hex_entry.h"
#include "platform/simboard/simboard.h"
#include "registers/dac_write.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QTest>
#include <functional>

namespace {

using BoxOf = std::function<forms::Entry*(DacWritePanel&)>;

// The boxes and the log are cleared after the base SetUp, so what a test finds there comes from
// its own typing.
class DacWriteTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        boxes().clear();
        clearLog();
    }
    frmMAINQX7310& w() { return program().frmMAINQX7310(); }
    DacWritePanel& dac() { return *w().dac; }

    void expectOneEntryError(const QString& message)
    {
        // Guards the index below. A failed ASSERT leaves just this helper, so the calling test
        // still runs on to its next line.
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, message);
        EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
        EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
    }
};

struct EntryCase {
    const char* label;
    // A function and not a pointer, because each case builds a new program and its boxes exist
    // only after that.
    BoxOf box;
    QString typed;
    std::vector<int32_t> sent;   // empty: refused
    QString shown;               // the box's text afterwards
    QString message;             // the refusal's message
};

// The wording depends on the box: kB belongs to CLL x1, kC and kD to CLH x1, and kA to the other
// boxes that are given too large a code here. kA and kC differ by a single 0 before xFFFF.
const QString kA = QStringLiteral("Number too large. Please reenter code between 0 and xFFFF.");
const QString kB = QStringLiteral("Number too large. Please reenter code between 0 and 7FFF.");
const QString kC = QStringLiteral("Number too large. Please reenter code between 0 and 0xFFFF.");
const QString kD = QStringLiteral("Number too small. Please reenter code between 0x8000 and 0xFFFF.");
const QString kNaN = QStringLiteral("Not a valid number. Please reenter it.");

const std::vector<EntryCase>& entryCases()
{
    // Built at the first call and then kept, so the returned reference stays valid. A word is
    // address << 16 | code: abc in FIN m, address 0x09, becomes 0x090ABC. The limits are tried on
    // both sides: CLL x1 takes 7FFF and refuses 8000, CLH x1 takes 8000 and refuses 7FFF.
    static const std::vector<EntryCase> cases = {
        {"FIN m lower case", [](DacWritePanel& d) { return d.txtFINM; }, "abc", {0x090ABC}, "0ABC", {}},
        {"FIN c five digits", [](DacWritePanel& d) { return d.txtFINC; }, "0FFFF", {0x0AFFFF}, "0FFFF", {}},
        {"FIN c too large", [](DacWritePanel& d) { return d.txtFINC; }, "10000", {}, "", kA},
        {"CPL x1 row 0 eight digits", [](DacWritePanel& d) { return d.txtCPLx1[0]; }, "0000FFFF", {0x13FFFF}, "FFFF", {}},
        {"DGS too large", [](DacWritePanel& d) { return d.txtDGS; }, "12345", {}, "", kA},
        {"DGS empty", [](DacWritePanel& d) { return d.txtDGS; }, "", {}, "", kNaN},
        {"DGS three digits", [](DacWritePanel& d) { return d.txtDGS; }, "fff", {0x3D0FFF}, "0FFF", {}},
        {"DGS not hexadecimal", [](DacWritePanel& d) { return d.txtDGS; }, "12G4", {}, "", kNaN},
        {"DGS nine digits", [](DacWritePanel& d) { return d.txtDGS; }, "123456789", {}, "", kNaN},
        {"DGS top bit set", [](DacWritePanel& d) { return d.txtDGS; }, "FFFFFFFF", {}, "", kA},
        {"CLL x1 top", [](DacWritePanel& d) { return d.txtCLLx1.at(4); }, "7FFF", {0x0D7FFF}, "7FFF", {}},
        {"CLL x1 above", [](DacWritePanel& d) { return d.txtCLLx1.at(4); }, "8000", {}, "", kB},
        {"CLL x1 zero", [](DacWritePanel& d) { return d.txtCLLx1.at(4); }, "0", {0x0D0000}, "0000", {}},
        {"CLH x1 bottom", [](DacWritePanel& d) { return d.txtCLHx1.at(4); }, "8000", {0x108000}, "8000", {}},
        {"CLH x1 below", [](DacWritePanel& d) { return d.txtCLHx1.at(4); }, "7FFF", {}, "", kD},
        {"CLH x1 above", [](DacWritePanel& d) { return d.txtCLHx1.at(4); }, "10000", {}, "", kC},
        {"CLH x1 top bit set", [](DacWritePanel& d) { return d.txtCLHx1.at(4); }, "80000000", {}, "", kC},
        {"CLH x1 not a number", [](DacWritePanel& d) { return d.txtCLHx1.at(4); }, "8O00", {}, "", kNaN},
        {"start", [](DacWritePanel& d) { return d.txtstart; }, "4000", {0x084000}, "4000", {}},
        {"start too large", [](DacWritePanel& d) { return d.txtstart; }, "1FFFF", {}, "", kA},
        {"FIN x1", [](DacWritePanel& d) { return d.txtFINx1; }, "c000", {0x08C000}, "C000", {}},
        {"FIN x1 too large", [](DacWritePanel& d) { return d.txtFINx1; }, "10000", {}, "", kA},
        {"FIN x1 not a number", [](DacWritePanel& d) { return d.txtFINx1; }, "x", {}, "", kNaN},
        {"offset", [](DacWritePanel& d) { return d.OFFSETx1_0; }, "4000", {0x0B4000}, "4000", {}},
        {"offset too large", [](DacWritePanel& d) { return d.OFFSETx1_0; }, "10000", {}, "", kA},
        {"CPH c row 3", [](DacWritePanel& d) { return d.txtCPHC[3]; }, "1234", {0x331234}, "1234", {}},
        {"CPL m row 5 too large", [](DacWritePanel& d) { return d.txtCPLM[5]; }, "10000", {}, "", kA},
    };
    return cases;
}

TEST_F(DacWriteTest, EnterInEachBox)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.label);
        make({});
        boxes().clear();
        // The state before typing is kept because a refused entry must leave the last DAC word and
        // both of its displays as they were.
        const int32_t dacWordBefore = program().DacWord;
        const QString text1Before = w().Text1->Text();
        const QString bitsBefore = w().txtDAC->bits();
        clearLog();
        // Fetched after make({}), since the box belongs to the new window.
        forms::Entry* box = c.box(dac());
        enter(box, c.typed);
        EXPECT_EQ(words(), c.sent);
        EXPECT_EQ(box->Text(), c.shown);
        // An empty list of words marks a refusal; the typed text is then cleared and one message
        // shown.
        if (c.sent.empty()) {
            expectOneEntryError(c.message);
            EXPECT_EQ(program().DacWord, dacWordBefore);
            EXPECT_EQ(w().Text1->Text(), text1Before);
            EXPECT_EQ(w().txtDAC->bits(), bitsBefore);
        } else {
            EXPECT_TRUE(boxes().empty());
            const int32_t word = c.sent.back();
            EXPECT_EQ(program().DacWord, word);
            EXPECT_EQ(w().Text1->Text(), QStringLiteral("%1").arg(word, 6, 16, QLatin1Char('0')).toUpper());
            QString bits;
            // Highest bit first, matching the display, which begins with bit 23 on the left.
            for (int bit = 23; bit >= 0; --bit)
                bits += (word >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
            EXPECT_EQ(w().txtDAC->bits(), bits);
        }
    }
}

TEST_F(DacWriteTest, AcceptedCodeReachesTheDeviceRegister)
{
    enter(dac().txtFINM, "abc");
    enter(dac().txtCLLx1.at(4), "7FFF");
    enter(dac().txtCPLx1[0], "0000FFFF");
    // The log proves just that a word was sent; these lines prove that the simulated device stored
    // it under the right address.
    EXPECT_EQ(board()->registerValue(0x09), 0x0ABC);
    EXPECT_EQ(board()->registerValue(0x0D), 0x7FFF);
    EXPECT_EQ(board()->registerValue(0x13), 0xFFFF);
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("13FFFF"));
}

TEST_F(DacWriteTest, KeysOtherThanEnterOnlyEdit)
{
    dac().txtFINM->clear();
    QTest::keyClicks(dac().txtFINM, "12zz");
    // The text is kept exactly as typed, letters that are not hexadecimal included, and no message
    // appears: checking waits for Enter.
    EXPECT_EQ(dac().txtFINM->Text(), QStringLiteral("12zz"));
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(boxes().empty());
}

// ---- the clamp m and c boxes load x1 again ----

struct ResendCase {
    const char* label;
    BoxOf box;        // the m or c box
    // Left null in the rows that keep the texts the window starts with; the test then neither sets
    // nor compares the x1 box.
    BoxOf x1;         // its DAC's x1 box
    QString x1Text;   // what x1 holds, typed without Enter
    QString typed;
    std::vector<int32_t> sent;
};

// A clamp m or c entry sends its own word and then the code standing in the x1 box of the same
// DAC, so that x1 is loaded again after the change.
TEST_F(DacWriteTest, ClampGainAndOffsetResendX1)
{
    const BoxOf cllM = [](DacWritePanel& d) { return d.txtCLLM.at(4); };
    const BoxOf cllC = [](DacWritePanel& d) { return d.txtCLLC.at(4); };
    const BoxOf cllX1 = [](DacWritePanel& d) { return d.txtCLLx1.at(4); };
    const BoxOf clhM = [](DacWritePanel& d) { return d.txtCLHM.at(4); };
    const BoxOf clhC = [](DacWritePanel& d) { return d.txtCLHC.at(4); };
    const BoxOf clhX1 = [](DacWritePanel& d) { return d.txtCLHx1.at(4); };
    // The second word is left out when x1 is empty, is not a number or needs more than 16 bits:
    // 10000 in CLL x1 leaves just 0x0F0004. Text that does parse goes out in 16 bits, so 12 in CLH
    // x1 becomes 0x100012. A refused m or c sends no x1 either.
    const std::vector<ResendCase> cases = {
        {"CLH m with x1 FFFF", clhM, clhX1, "FFFF", "FFFF", {0x11FFFF, 0x10FFFF}},
        {"CLL c with x1 empty", cllC, cllX1, "", "8000", {0x0F8000}},
        {"CLL m with x1 typed", cllM, cllX1, "9000", "FFFF", {0x0EFFFF, 0x0D9000}},
        // No range test of its own: a CLL x1 above 7FFF and a CLH x1 below 8000 go out as they read.
        {"CLL m with x1 above its range", cllM, cllX1, "C000", "1", {0x0E0001, 0x0DC000}},
        {"CLH c with x1 below its range", clhC, clhX1, "12", "1234", {0x121234, 0x100012}},
        {"CLH m with x1 of eight digits", clhM, clhX1, "0000abcd", "7777", {0x117777, 0x10ABCD}},
        {"CLL c with x1 above 16 bits", cllC, cllX1, "10000", "4", {0x0F0004}},
        {"CLH c with x1 not a number", clhC, clhX1, "zz", "0", {0x120000}},
        {"CLH m with start texts", clhM, nullptr, {}, "8000", {0x118000, 0x10FFFF}},
        {"CLL m with start texts", cllM, nullptr, {}, "8000", {0x0E8000, 0x0D0000}},
        {"CLL m refused", cllM, cllX1, "1000", "10000", {}},
    };
    for (const ResendCase& c : cases) {
        SCOPED_TRACE(c.label);
        make({});
        boxes().clear();
        // An empty std::function tests false, and calling one would throw.
        if (c.x1)
            c.x1(dac())->setText(c.x1Text);
        const QString x1Before = c.x1 ? c.x1(dac())->Text() : QString();
        clearLog();
        enter(c.box(dac()), c.typed);
        EXPECT_EQ(words(), c.sent);
        if (c.x1) {
            // The text stays as typed, so 0000abcd is neither shortened nor put in capitals
            // although its code went out.
            EXPECT_EQ(c.x1(dac())->Text(), x1Before);   // the x1 text is not rewritten
        }
        if (!c.sent.empty()) {
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(program().DacWord, c.sent.back());
            EXPECT_EQ(w().Text1->Text(), QStringLiteral("%1").arg(c.sent.back(), 6, 16, QLatin1Char('0')).toUpper());
            EXPECT_EQ(w().txtDAC->bits(), bitsOf(c.sent.back()));   // the second word, when x1 went again
        }
    }
}

TEST_F(DacWriteTest, ResentX1TakesTheNewCalibration)
{
    // x1 0x9000 with m 0x7FFF: the device's calibrated code becomes x1 / 2.
    dac().txtCLLx1.at(4)->setText("9000");
    enter(dac().txtCLLM.at(4), "7FFF");
    // setText sent nothing, so the device knows 0x9000 through the re-send alone. 0x9000 x 0x8000
    // / 65536 = 0x4800, and the c code of 0x8000 adds nothing.
    EXPECT_EQ(board()->calibratedCode(0x0D), 0x4800);
}

// ---- comparator grid ----

struct ComparatorCase {
    int row;
    int cpl[3];   // x1, m, c
    int cph[3];
};

TEST_F(DacWriteTest, ComparatorBoxesWriteTheirRowsRegister)
{
    // Three addresses per row run on from 0x13 for CPL and 0x28 for CPH up to row 6. The voltage
    // range in row 7 stands apart, at 0x45 and 0x48.
    const ComparatorCase rows[] = {
        {0, {0x13, 0x14, 0x15}, {0x28, 0x29, 0x2A}}, {1, {0x16, 0x17, 0x18}, {0x2B, 0x2C, 0x2D}},
        {2, {0x19, 0x1A, 0x1B}, {0x2E, 0x2F, 0x30}}, {3, {0x1C, 0x1D, 0x1E}, {0x31, 0x32, 0x33}},
        {4, {0x1F, 0x20, 0x21}, {0x34, 0x35, 0x36}}, {5, {0x22, 0x23, 0x24}, {0x37, 0x38, 0x39}},
        {6, {0x25, 0x26, 0x27}, {0x3A, 0x3B, 0x3C}}, {7, {0x45, 0x46, 0x47}, {0x48, 0x49, 0x4A}},
    };
    for (const ComparatorCase& c : rows) {
        // Indexed by side and then by column, holding pointers to the panel's own arrays so that
        // no box list is copied.
        const std::array<forms::Entry*, 8>* columns[2][3] = {{&dac().txtCPLx1, &dac().txtCPLM, &dac().txtCPLC},
                                                             {&dac().txtCPHx1, &dac().txtCPHM, &dac().txtCPHC}};
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 3; ++k) {
                const int address = side == 0 ? c.cpl[k] : c.cph[k];
                SCOPED_TRACE(QStringLiteral("row %1 side %2 column %3").arg(c.row).arg(side).arg(k).toStdString());
                forms::Entry* box = (*columns[side][k])[c.row];
                // Gives each box a code of its own, so a word sent to a neighbour's register would
                // be noticed. Row 3, side 1, column 2 gives 0x1000 + 0x333 + 0x10 + 2 = 0x1345,
                // sent as 0x331345.
                const int code = 0x1000 + c.row * 0x111 + side * 0x10 + k;
                clearLog();
                enter(box, QString::number(code, 16));
                EXPECT_EQ(words(), (std::vector<int32_t>{address << 16 | code}));   // one word: no x1 re-send
                EXPECT_EQ(board()->registerValue(address), code);
            }
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DacWriteTest, ComparatorGridStartTextsAndNames)
{
    // The ± sign lies outside ASCII, so these texts are read as UTF-8 when compared.
    const char* labels[] = {"±5uA", "±25uA", "±250uA", "±2.5mA", "±25mA", "±Ext 1", "±Ext 2", "Voltage Range"};
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(dac().txtCPLM[r]->Text(), QStringLiteral("FFFF"));
        EXPECT_EQ(dac().txtCPLC[r]->Text(), QStringLiteral("8000"));
        EXPECT_EQ(dac().txtCPLx1[r]->Text(), QStringLiteral("0000"));
        EXPECT_EQ(dac().txtCPHM[r]->Text(), QStringLiteral("FFFF"));
        EXPECT_EQ(dac().txtCPHC[r]->Text(), QStringLiteral("8000"));
        EXPECT_EQ(dac().txtCPHx1[r]->Text(), QStringLiteral("FFFF"));
        // Finding the box by its indexed name must give the very object in the array; this catches
        // two names that have been swapped even where both boxes show the same text.
        EXPECT_EQ(control<forms::Entry>(&w(), forms::elementName("txtCPHx1", r)), dac().txtCPHx1[r]);
        EXPECT_EQ(control<forms::Entry>(&w(), forms::elementName("txtCPLM", r)), dac().txtCPLM[r]);
        // Each row carries its label in both frames.
        int found = 0;
        // The parent frame's name is tested too, because a range label with the same text may
        // stand elsewhere in the window.
        for (QLabel* label : w().findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(labels[r]) && label->parentWidget()->objectName().startsWith("fraCP"))
                ++found;
        EXPECT_EQ(found, 2);
    }
    // The clamp boxes carry index 4 in their names, which is why the panel is asked for at(4) and
    // not for element 0.
    EXPECT_EQ(control<forms::Entry>(&w(), "txtCLLx1(4)")->Text(), QStringLiteral("0000"));
    EXPECT_EQ(control<forms::Entry>(&w(), "txtCLHx1(4)")->Text(), QStringLiteral("FFFF"));
    EXPECT_EQ(control<forms::Entry>(&w(), "txtCLLM(4)")->Text(), QStringLiteral("FFFF"));
    EXPECT_EQ(control<forms::Entry>(&w(), "txtCLHC(4)")->Text(), QStringLiteral("8000"));
    EXPECT_EQ(control<forms::Entry>(&w(), "OFFSETx1(0)")->Text(), QStringLiteral("8000"));
    EXPECT_EQ(dac().txtDGS->Text(), QStringLiteral("8000"));
    EXPECT_EQ(dac().txtstart->Text(), QStringLiteral("8000"));
    // The order matters beyond the captions: tab 0 holds txtstart and tab 1 holds txtFINx1, and
    // turning to either reads FIN x1 into its box.
    const QStringList captions = {"RAMP FIN DAC", "FIN DAC", "CLL + CLH DACs", "CPL + CPH DACs"};
    ASSERT_EQ(dac().tabDACS->count(), 4);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(dac().tabDACS->tabText(t), captions[t]);
}

// ---- FIN x1 with the offset box, txtstart, OFFSETx1 and the readout ----

struct FinCase {
    const char* label;
    QString offsetText;
    QString typed;
    std::vector<int32_t> sent;
    QString shown;
    QString readout;   // the readout afterwards
    QString message;
};

TEST_F(DacWriteTest, FinX1ChecksTheOffsetBoxToo)
{
    // With m at FFFF and c at 8000 the calibrated code equals x1, so the readout is 25.625 x (x1 -
    // offset) / 65536: C000 against 8000 gives 06.406. An offset of FFFFF is not held to 16 bits
    // and gives 25.625 x (0x8000 - 0xFFFFF) / 65536 = -397.187.
    const std::vector<FinCase> cases = {
        {"offset empty", "", "8000", {}, "", "00.000", kNaN},
        {"offset not a number", "80 0", "8000", {}, "", "00.000", kNaN},
        {"offset of any size still reads", "FFFFF", "8000", {0x088000}, "8000", "-397.187", {}},
        {"both fine", "8000", "c000", {0x08C000}, "C000", "06.406", {}},
        {"x1 too large", "8000", "10000", {}, "", "00.000", kA},
        {"x1 bad and offset empty", "", "zz", {}, "", "00.000", kNaN},
    };
    for (const FinCase& c : cases) {
        SCOPED_TRACE(c.label);
        make({});
        boxes().clear();
        ASSERT_EQ(dac().txtOutputV->Text(), QStringLiteral("00.000"));
        // Put there without Enter, so no offset word is sent and a bad text is still in place when
        // FIN x1 is checked.
        dac().OFFSETx1_0->setText(c.offsetText);
        clearLog();
        enter(dac().txtFINx1, c.typed);
        EXPECT_EQ(words(), c.sent);
        EXPECT_EQ(dac().txtFINx1->Text(), c.shown);
        // When the offset is at fault it is nevertheless the x1 box that is cleared. Two bad boxes
        // together raise a single message.
        EXPECT_EQ(dac().OFFSETx1_0->Text(), c.offsetText);   // never emptied by this box
        EXPECT_EQ(dac().txtOutputV->Text(), c.readout);
        if (c.message.isEmpty())
            EXPECT_TRUE(boxes().empty());
        else
            expectOneEntryError(c.message);
    }
}

// txtstart and txtFINx1 write the same register 0x08, yet an entry in one does not alter the text
// of the other; the readout follows txtFINx1 and not the register.
TEST_F(DacWriteTest, StartBoxLeavesFinX1AndReadout)
{
    enter(dac().txtstart, "4000");
    EXPECT_EQ(words(), (std::vector<int32_t>{0x084000}));
    EXPECT_EQ(dac().txtFINx1->Text(), QStringLiteral("8000"));
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("00.000"));
    EXPECT_EQ(board()->registerValue(0x08), 0x4000);
}

TEST_F(DacWriteTest, OffsetBoxRefreshesReadoutAfterItsWord)
{
    enter(dac().OFFSETx1_0, "4000");
    EXPECT_EQ(words(), (std::vector<int32_t>{0x0B4000}));
    // FIN x1 still reads 8000, so the readout is 25.625 x (0x8000 - 0x4000) / 65536 = 06.406.
    // Lowering the offset raises the voltage.
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("06.406"));
    // A refused offset leaves the readout alone.
    enter(dac().OFFSETx1_0, "zz");
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("06.406"));
}

TEST_F(DacWriteTest, GainAndOffsetBoxesWaitForX1BeforeTheReadoutFollows)
{
    enter(dac().txtFINM, "7FFF");
    enter(dac().txtFINC, "9000");
    // Neither m nor c refreshes the readout by itself; their effect appears with the next accepted
    // FIN x1.
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("00.000"));
    // x2 = 0x8000 x 0x8000 / 65536 + 0x1000 = 0x5000; V = 25.625 x (0x5000 - 0x8000) / 65536.
    enter(dac().txtFINx1, "8000");
    // 0x5000 - 0x8000 is -0x3000, and 25.625 x -0.1875 = -4.805. The sign stands in front of two
    // whole digits.
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("-04.805"));
}

TEST_F(DacWriteTest, FrontPanelTextsInTheBoxesSendNothing)
{
    // Texts written from elsewhere are only texts until Enter.
    dac().txtFINx1->setText("C000");
    // C000 and 4000 would change the readout if either box reacted to a mere change of text, so
    // the unchanged 00.000 shows that neither does.
    dac().OFFSETx1_0->setText("4000");
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(dac().txtOutputV->Text(), QStringLiteral("00.000"));
}

}  // namespace
