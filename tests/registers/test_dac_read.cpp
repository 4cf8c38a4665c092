// Reading the DAC registers back: the read words the lists build, what the buttons send and show,
// and the FIN x1 read when the DAC tab control turns to a FIN DAC tab.
#include "platform/simboard/simboard.h"
#include "registers/dac_read.h"
#include "registers/dac_write.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {


// Each test starts with an empty log, since SetUp clears it after the base class has done its
// part. rd() and dac() go through w(), so they also reach the new panels after the window has been
// closed and reloaded.
class DacReadTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        clearLog();
    }
    frmMAINQX7310& w() { return program().frmMAINQX7310(); }
    DacReadPanel& rd() { return *w().dacRead; }
    DacWritePanel& dac() { return *w().dac; }
    // A program without a board, whose fetches return what stands in the buffer.
    void makeWithoutBoard(int32_t answer)
    {
        // With no board to answer, nothing overwrites IoBuffer, so each fetch in the test returns
        // the same chosen answer.
        ProgramOptions options;
        options.board = false;
        make(options);
        // The lowest byte comes first: 0x05ABCD is stored as CD, AB, 05.
        program().board().IoBuffer = {static_cast<uint8_t>(answer & 0xFF), static_cast<uint8_t>((answer >> 8) & 0xFF),
                                      static_cast<uint8_t>((answer >> 16) & 0xFF)};
        boxes().clear();
        clearLog();
    }
};

TEST_F(DacReadTest, ButtonsBeforeAnyListIsTouched)
{
    rd().cmdREADCOMPDACs->click();
    // A read word is the register address with bit 23 set: address 0x13 gives 0x930000. The
    // buttons have to fall back on the first register of their group while no list entry has been
    // picked.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x930000}));
    clearLog();
    rd().cmdREADCLAMPDACs->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x8D0000}));
    clearLog();
    rd().cmdREADDAC->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x8B0000, 0x880000}));
    // Some starting texts are not entries of their lists: CPL DAC, FIN DAC and x1 without a
    // trailing space match no item, so the defaults cannot come from a text lookup.
    EXPECT_EQ(rd().cboCOMPDACs->Text(), QStringLiteral("CPL DAC"));
    EXPECT_EQ(rd().cboCurrentRange->Text(), QStringLiteral("5uA"));
    EXPECT_EQ(rd().Combo2->Text(), QStringLiteral("x1"));
    EXPECT_EQ(rd().cboCLAMPS->Text(), QStringLiteral("CLL DAC x1"));
    EXPECT_EQ(rd().cboDAC->Text(), QStringLiteral("FIN DAC"));
}

// One walk through the three comparator lists. The word has to be right after each pick as well as
// at the end, because Text1 shows every stage.
struct ChainCase {
    int side, row, k;             // list indices
    const char* shown[3];         // Text1 after each pick
    int32_t readWord;
};

TEST_F(DacReadTest, ListsBuildTheComparatorReadWordStepByStep)
{
    // Rows 0 to 6 follow base + 3 x row + k, with base 0x93 for CPL and 0xA8 for CPH: side 0, row
    // 3, k 1 gives 0x93 + 9 + 1 = 0x9D. Row 7 does not fit the pattern, as 0x93 + 21 would be
    // 0xA8, the first CPH word. It starts at 0xC5 for CPL and 0xC8 for CPH instead.
    const ChainCase cases[] = {
        {1, 7, 2, {"A80000", "C80000", "CA0000"}, 0xCA0000},
        {0, 0, 0, {"930000", "930000", "930000"}, 0x930000},
        {0, 3, 1, {"930000", "9C0000", "9D0000"}, 0x9D0000},
        {1, 6, 2, {"A80000", "BA0000", "BC0000"}, 0xBC0000},
        {0, 7, 0, {"930000", "C50000", "C50000"}, 0xC50000},
        {1, 5, 1, {"A80000", "B70000", "B80000"}, 0xB80000},
        {0, 6, 2, {"930000", "A50000", "A70000"}, 0xA70000},
        {1, 1, 0, {"A80000", "AB0000", "AB0000"}, 0xAB0000},
        {1, 3, 0, {"A80000", "B10000", "B10000"}, 0xB10000},
        {1, 3, 2, {"A80000", "B10000", "B30000"}, 0xB30000},
        {1, 6, 0, {"A80000", "BA0000", "BA0000"}, 0xBA0000},
        {1, 7, 1, {"A80000", "C80000", "C90000"}, 0xC90000},
        {0, 3, 2, {"930000", "9C0000", "9E0000"}, 0x9E0000},
        {0, 6, 0, {"930000", "A50000", "A50000"}, 0xA50000},
        {0, 7, 2, {"930000", "C50000", "C70000"}, 0xC70000},
        {0, 2, 1, {"930000", "990000", "9A0000"}, 0x9A0000},
        {1, 4, 2, {"A80000", "B40000", "B60000"}, 0xB60000},
        {0, 5, 0, {"930000", "A20000", "A20000"}, 0xA20000},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.side).arg(c.row).arg(c.k).toStdString());
        // Picks leave state behind in the program, so each chain needs a new one to start from the
        // first register again.
        make({});
        clearLog();
        pick(rd().cboCOMPDACs, c.side);
        EXPECT_EQ(w().Text1->Text(), QString::fromLatin1(c.shown[0]));
        pick(rd().cboCurrentRange, c.row);
        EXPECT_EQ(w().Text1->Text(), QString::fromLatin1(c.shown[1]));
        pick(rd().Combo2, c.k);
        EXPECT_EQ(w().Text1->Text(), QString::fromLatin1(c.shown[2]));
        EXPECT_TRUE(words().empty());   // the lists send nothing
        rd().cmdREADCOMPDACs->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.readWord}));
    }
}

TEST_F(DacReadTest, ButtonRederivesRowAndRegisterFromTheLists)
{
    // Stores a known code in register 0x20, CPL m of row 4, for the read below to find.
    enter(dac().txtCPLM[4], "0F0F");
    pick(rd().cboCOMPDACs, 1);
    pick(rd().cboCurrentRange, 4);
    pick(rd().Combo2, 1);
    // Changing the side last would on its own leave the word at the CPL base. The button must
    // apply row and register again: 0x93 + 3 x 4 + 1 = 0xA0.
    pick(rd().cboCOMPDACs, 0);
    clearLog();
    rd().cmdREADCOMPDACs->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0xA00000}));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("A00000"));
    // The answer carries its address without the read bit, 0x20 followed by 0F0F. The code box
    // drops the address, while the caption and the bit display keep it.
    EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("200F0F"));
    EXPECT_EQ(rd().txtDACcomp->Text(), QStringLiteral("000F0F"));
    EXPECT_EQ(w().txtRDAC->bits(), bitsOf(0x200F0F));
}

TEST_F(DacReadTest, TypedTextInTheRegisterListReadsX1)
{
    pick(rd().cboCOMPDACs, 0);
    pick(rd().cboCurrentRange, 2);
    pick(rd().Combo2, 2);
    QTest::keyClicks(rd().Combo2->lineEdit(), "q");
    // Typing makes the text match no entry, so the index is -1. The earlier choice of c is not
    // remembered: the word is 0x99, x1 of row 2, and not 0x9B.
    EXPECT_EQ(rd().Combo2->ListIndex(), -1);
    clearLog();
    rd().cmdREADCOMPDACs->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x990000}));
}

TEST_F(DacReadTest, TypedTextInTheSideListReadsOnTheSideLastPicked)
{
    pick(rd().cboCOMPDACs, 1);
    pick(rd().cboCurrentRange, 4);
    QTest::keyClicks(rd().cboCOMPDACs->lineEdit(), "q");
    // The first click still gives 0xA8 + 12 = 0xB4 and the second 0x93 + 12 = 0x9F, so two equal
    // clicks in a row read different registers.
    EXPECT_EQ(rd().cboCOMPDACs->ListIndex(), -1);
    clearLog();
    rd().cmdREADCOMPDACs->click();
    // The row is built before the side list runs, on the CPH base; the list then falls back to CPL.
    EXPECT_EQ(words(), (std::vector<int32_t>{0xB40000}));
    clearLog();
    rd().cmdREADCOMPDACs->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x9F0000}));
}

TEST_F(DacReadTest, ComparatorAnswerOfTheVoltageRange)
{
    enter(dac().txtCPHC[7], "1234");
    pick(rd().cboCOMPDACs, 1);
    pick(rd().cboCurrentRange, 7);
    pick(rd().Combo2, 2);
    rd().cmdREADCOMPDACs->click();
    // Address 0x4A is c of the CPH voltage range, outside the run of the seven current ranges, and
    // the code box must still come out free of it.
    EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("4A1234"));
    EXPECT_EQ(rd().txtDACcomp->Text(), QStringLiteral("001234"));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("CA0000"));
}

// Shared by the clamp and DAC lists: the entry picked, the word it must build, and the code as six
// digits with the address removed.
struct ListReadCase {
    int entry;
    int32_t readWord;
    const char* code;     // what the code box then shows
};

TEST_F(DacReadTest, ClampListEntries)
{
    // Codes written first, so every answer differs from the others.
    const ListReadCase cases[] = {
        {0, 0x8D0000, "000123"}, {1, 0x8E0000, "000456"}, {2, 0x8F0000, "000789"},
        {3, 0x900000, "00ABCD"}, {4, 0x910000, "00BCDE"}, {5, 0x920000, "00CDEF"},
    };
    enter(dac().txtCLLM.at(4), "456");
    enter(dac().txtCLLC.at(4), "789");
    enter(dac().txtCLLx1.at(4), "123");
    enter(dac().txtCLHM.at(4), "BCDE");
    enter(dac().txtCLHC.at(4), "CDEF");
    enter(dac().txtCLHx1.at(4), "ABCD");
    for (const ListReadCase& c : cases) {
        SCOPED_TRACE(c.entry);
        pick(rd().cboCLAMPS, c.entry);
        EXPECT_EQ(w().Text1->Text(), QStringLiteral("%1").arg(c.readWord, 6, 16, QLatin1Char('0')).toUpper());
        clearLog();
        rd().cmdREADCLAMPDACs->click();
        EXPECT_EQ(words(), (std::vector<int32_t>{c.readWord}));
        EXPECT_EQ(rd().txtDACC->Text(), QString::fromLatin1(c.code));
        // Rebuilds the expected answer from the read word by dropping bit 23 and adding the code:
        // 0x900000 becomes 0x100000, and with ABCD the caption is 10ABCD.
        const int32_t answer = (c.readWord & 0x7F0000) | QString::fromLatin1(c.code).toInt(nullptr, 16);
        EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("%1").arg(answer, 6, 16, QLatin1Char('0')).toUpper());
        EXPECT_EQ(w().txtRDAC->bits(), bitsOf(answer));
    }
}

TEST_F(DacReadTest, DacListEntriesReadTheOffsetFirst)
{
    const ListReadCase cases[] = {
        {0, 0x880000, "00ABCD"}, {1, 0x890000, "001111"}, {2, 0x8A0000, "002222"},
        {3, 0x8C0000, "008000"},   // the device's own trim
        {4, 0xBD0000, "001357"},
    };
    // The codes differ from one another and from the offset's 8000, so an answer taken from the
    // wrong one of these registers would show. Entry 3 is not written and relies on the device's
    // own value.
    enter(dac().txtstart, "ABCD");
    enter(dac().txtFINM, "1111");
    enter(dac().txtFINC, "2222");
    enter(dac().txtDGS, "1357");
    for (const ListReadCase& c : cases) {
        SCOPED_TRACE(c.entry);
        pick(rd().cboDAC, c.entry);
        EXPECT_EQ(w().Text1->Text(), QStringLiteral("%1").arg(c.readWord, 6, 16, QLatin1Char('0')).toUpper());
        clearLog();
        rd().cmdREADDAC->click();
        // Two reads per click: 0x8B fills the offset box, then the chosen register fills the code
        // box. Text1 ends on the second word, so the offset read must not be the one left showing.
        EXPECT_EQ(words(), (std::vector<int32_t>{0x8B0000, c.readWord}));
        EXPECT_EQ(rd().txtDaccode->Text(), QString::fromLatin1(c.code));
        EXPECT_EQ(rd().txtOFFSET->Text(), QStringLiteral("008000"));
        EXPECT_EQ(w().Text1->Text(), QStringLiteral("%1").arg(c.readWord, 6, 16, QLatin1Char('0')).toUpper());
    }
}

TEST_F(DacReadTest, FinX1AnswerThroughTheReadButton)
{
    enter(dac().txtstart, "ABCD");
    enter(dac().OFFSETx1_0, "4000");
    pick(rd().cboDAC, 0);
    rd().cmdREADDAC->click();
    EXPECT_EQ(rd().txtDaccode->Text(), QStringLiteral("00ABCD"));
    // The caption keeps the FIN x1 answer, 08ABCD; the offset answer, read first, appears in its
    // own box only.
    EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("08ABCD"));
    EXPECT_EQ(rd().txtOFFSET->Text(), QStringLiteral("004000"));
    EXPECT_EQ(w().txtRDAC->bits(), bitsOf(0x08ABCD));
}

TEST_F(DacReadTest, ListWithTypedTextKeepsTheLastReadWord)
{
    pick(rd().cboCLAMPS, 5);
    QTest::keyClicks(rd().cboCLAMPS->lineEdit(), "x");
    // Unlike the comparator lists, the clamp and DAC lists leave the read word alone when the text
    // matches no entry, so 0x92 and later 0xBD are sent again.
    EXPECT_EQ(rd().cboCLAMPS->ListIndex(), -1);
    clearLog();
    rd().cmdREADCLAMPDACs->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x920000}));
    pick(rd().cboDAC, 4);
    QTest::keyClicks(rd().cboDAC->lineEdit(), "x");
    clearLog();
    rd().cmdREADDAC->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x8B0000, 0xBD0000}));
}

TEST_F(DacReadTest, ReadWordsOutliveTheWindow)
{
    // Choices made before File > Close still stand while the reloaded window's lists show no entry.
    pick(rd().cboCOMPDACs, 1);
    pick(rd().cboCLAMPS, 5);
    pick(rd().cboDAC, 4);
    w().mnuClose_Click();
    // Closing leaves the old window to be deleted later. Running those deletions here means that
    // rd() works on the reloaded window from the next line on.
    flushDeletes();
    EXPECT_EQ(rd().cboCLAMPS->ListIndex(), -1);
    clearLog();
    rd().cmdREADCLAMPDACs->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x920000}));
    clearLog();
    rd().cmdREADDAC->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x8B0000, 0xBD0000}));
    // The start-up sets the CPL base again, but the CPH choice still picks the voltage range's register.
    pick(rd().cboCurrentRange, 7);
    // The CPL side would have given C50000 for this row.
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("C80000"));
    clearLog();
    rd().cmdREADCOMPDACs->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0xC80000}));
}

// ---- the DAC tab control reads FIN x1 into its box ----

TEST_F(DacReadTest, TabSwitchReadsFinX1IntoItsBox)
{
    enter(dac().txtstart, "ABCD");
    // These three are saved because the tab's read must not disturb them. The button puts its
    // answer in the caption and bits; the tab switch puts it in the FIN x1 box alone.
    const QString answerBox = w().lblREADSPI->Caption();
    const QString bits = w().txtRDAC->bits();
    const QString readout = dac().txtOutputV->Text();
    // Stale text that the read has to replace; setText sends nothing, so the device still holds
    // ABCD.
    dac().txtFINx1->setText("1");
    clearLog();
    dac().tabDACS->setTab(1);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x880000}));
    EXPECT_EQ(dac().txtFINx1->Text(), QStringLiteral("ABCD"));
    EXPECT_EQ(w().Text1->Text(), QStringLiteral("880000"));
    EXPECT_EQ(w().lblREADSPI->Caption(), answerBox);
    EXPECT_EQ(w().txtRDAC->bits(), bits);
    EXPECT_EQ(dac().txtOutputV->Text(), readout);

    enter(dac().txtFINx1, "1234");
    // Text that is not a number must be overwritten like any other. Tab 0 reads the same register
    // 0x08 as tab 1 but fills txtstart, hence 1234 from the entry above.
    dac().txtstart->setText("zz");
    clearLog();
    dac().tabDACS->setTab(0);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x880000}));
    EXPECT_EQ(dac().txtstart->Text(), QStringLiteral("1234"));

    // The clamp and comparator tabs have no FIN x1 box, so turning to them reads nothing and
    // leaves both texts standing.
    for (int tab : {2, 3}) {
        clearLog();
        dac().tabDACS->setTab(tab);
        EXPECT_TRUE(words().empty()) << tab;
    }
    EXPECT_EQ(dac().txtFINx1->Text(), QStringLiteral("1234"));
    EXPECT_EQ(dac().txtstart->Text(), QStringLiteral("1234"));
}

// ---- answers that carry another address (or none, without a board) ----

struct StrayCase {
    int32_t answer;
    const char* offset;   // txtOFFSET
    const char* code;     // txtDaccode
    const char* finX1;    // txtFINx1 / txtstart after the tab switch
};

TEST_F(DacReadTest, AnswersOfAnotherAddress)
{
    // The offset box takes 0x0B0000 off and can show a remainder wider than 16 bits: 0x7FFFFF
    // gives 74FFFF. The FIN x1 code is held to 16 bits: 0x0C1234 less 0x080000 is 0x041234, shown
    // as 001234.
    const StrayCase cases[] = {
        {0x000000, "000000", "000000", "0000"},   // no board ever answered
        {0x05ABCD, "00ABCD", "00ABCD", "ABCD"},
        {0x0C1234, "011234", "001234", "1234"},
        {0x08ABCD, "00ABCD", "00ABCD", "ABCD"},
        {0x0B8000, "008000", "008000", "8000"},
        {0x7FFFFF, "74FFFF", "00FFFF", "FFFF"},
    };
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(c.answer);
        makeWithoutBoard(c.answer);
        rd().cmdREADDAC->click();
        EXPECT_EQ(rd().txtOFFSET->Text(), QString::fromLatin1(c.offset));
        EXPECT_EQ(rd().txtDaccode->Text(), QString::fromLatin1(c.code));
        EXPECT_EQ(w().lblREADSPI->Caption(), QStringLiteral("%1").arg(c.answer, 6, 16, QLatin1Char('0')).toUpper());
        dac().tabDACS->setTab(1);
        EXPECT_EQ(dac().txtFINx1->Text(), QString::fromLatin1(c.finX1));
        dac().tabDACS->setTab(0);
        EXPECT_EQ(dac().txtstart->Text(), QString::fromLatin1(c.finX1));
        EXPECT_TRUE(boxes().empty());
    }
}

// Needs no window, so it is a plain TEST. An answer is reduced by address << 16, and where the
// difference is negative or above widest the low 16 bits are shown: 0x0C1234 at 0x0B gives
// 0x011234, but 0x0A1234 lies below 0x0B0000 and gives 0x1234.
TEST(AnswerLessAddress, Table)
{
    struct Case { int32_t answer; int address; int32_t widest; int32_t shown; };
    const Case cases[] = {
        {0x08ABCD, 0x08, 0xFFFF, 0xABCD},   {0x080000, 0x08, 0xFFFF, 0},       {0x07FFFF, 0x08, 0xFFFF, 0xFFFF},
        {0x090001, 0x08, 0xFFFF, 0x0001},   {0x0B8000, 0x0B, 0xFFFFFF, 0x8000}, {0x0A1234, 0x0B, 0xFFFFFF, 0x1234},
        {0x0C1234, 0x0B, 0xFFFFFF, 0x011234}, {0, 0x0B, 0xFFFFFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answerLessAddress(c.answer, c.address, c.widest), c.shown) << std::hex << c.answer;
}

TEST_F(DacReadTest, ReadDisplayLabels)
{
    EXPECT_EQ(w().txtRDAC->bits().size(), 24);
    const QStringList captions = {"READ COMPARATOR DACs", "READ CLAMP DACs", "READ DAC REGISTER", "READ RAMP"};
    const forms::Button* buttons[] = {rd().cmdREADCOMPDACs, rd().cmdREADCLAMPDACs, rd().cmdREADDAC, rd().cmdREADRAMPREGS};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buttons[i]->text(), captions[i]);
    // The first entry ends in a space, and the comparison is exact.
    const QStringList items = {"x1 ", "m", "c"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rd().Combo2->itemText(i), items[i]);
    EXPECT_EQ(rd().cboCurrentRange->itemText(5), QStringLiteral("Ext1 Range"));
    EXPECT_EQ(rd().cboCurrentRange->itemText(6), QStringLiteral("Ext2 Range"));

    struct ListItems { forms::Combo* list; QStringList items; };
    const ListItems lists[] = {
        {rd().cboCOMPDACs, {"CPL", "CPH"}},
        {rd().cboCurrentRange, {"5uA", "25uA", "250uA", "2.5mA", "25mA", "Ext1 Range", "Ext2 Range", "Voltage Range"}},
        {rd().Combo2, {"x1 ", "m", "c"}},
        {rd().cboCLAMPS, {"CLL DAC x1", "CLL DAC m", "CLL DAC c", "CLH DAC x1", "CLH DAC m", "CLH DAC c"}},
        {rd().cboDAC, {"FIN DAC x1", "FIN DAC m", "FIN DAC c", "OSD DAC", "DGS DAC"}},
    };
    for (const ListItems& l : lists) {
        SCOPED_TRACE(l.list->objectName().toStdString());
        // Collecting the entries first lets one comparison cover their number, order and wording.
        QStringList shown;
        for (int i = 0; i < l.list->count(); ++i)
            shown << l.list->itemText(i);
        EXPECT_EQ(shown, l.items);
    }

    // The answer display: "R/W", the address bits under "ADDRESS", D15..D0 under "DATA BITS", as
    // the shown window has them.
    w().showModeless();
    QStringList texts;
    for (const QLabel* label : w().txtRDAC->findChildren<QLabel*>())
        texts << label->text();
    // count() matches whole strings, so D1 is not also found in D10 to D15.
    for (const QString& wanted : {QStringLiteral("R/W"), QStringLiteral("ADDRESS"), QStringLiteral("DATA BITS")})
        EXPECT_EQ(texts.count(wanted), 1) << wanted.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("REGISTER ADDRESS")));
    for (int bit = 0; bit <= 15; ++bit)
        EXPECT_EQ(texts.count(QStringLiteral("D%1").arg(bit)), 1) << bit;
}

}  // namespace
