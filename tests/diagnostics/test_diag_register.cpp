/*
 * Opens the DIAG window against a simulated board, operates its controls and checks the requests
 * in the board's log, the words the program keeps and what the displays show. An option click
 * rewrites one field of DiagWord, or of PmuWord for the MEASOUT path, and sends at once, so the
 * log and the stored word are checked together. The window loads on first use and that load itself
 * sends requests, which is why tests open it and clear the log before the action they measure.
 * Tables of cases drive the parameterised tests, while the rest cover buttons, layout, and closing
 * and reopening windows.
 */
#include "diagnostics/compensation_window.h"
#include "diagnostics/diag_window.h"
#include "diagnostics/temp_sensor.h"
#include "front_panel/front_panel.h"
#include "front_panel/system_dps1_twins.h"
#include "platform/chart/strip_chart.h"
#include "platform/forms/controls.h"
#include "platform/simboard/simboard.h"
#include "registers/dps1.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace {

// One board request as the log holds it: code, direction, value, index.
using Req = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// The window is loaded by the first diag() call and again by the first one after it was closed.
// References taken before a close must therefore not be used afterwards.
class DiagRegister : public ProgramFixture {
protected:
    frmDIAG& diag() { return program().frmDIAG(); }

    // Keeps log order and drops entries that are not board requests. Comparing the whole vector
    // thus checks the sequence and also that no further request was made.
    std::vector<Req> requests() const
    {
        std::vector<Req> out;
        for (const auto& r : calls())
            if (r.call == usblink::Call::Request)
                out.emplace_back(r.request, r.direction, r.value, r.index);
        return out;
    }

    // The lookup goes through diag(), so asking for a group loads the window if it is not open.
    // The name must be one of the five below; any other records a test failure and yields null.
    forms::OptionGroup* group(const std::string& name)
    {
        frmDIAG& w = diag();
        if (name == "optDIAGA") return w.optDIAGA;
        if (name == "optDIAGB") return w.optDIAGB;
        if (name == "optTSENSE") return w.optTSENSE;
        if (name == "optTESTFORCE") return w.optTESTFORCE;
        if (name == "optMEASAB") return w.optMEASAB;
        ADD_FAILURE() << "no option array " << name;
        return nullptr;
    }

    // A click on one option, as the user makes it.
    void clickOption(const std::string& name, int index) { group(name)->at(index)->click(); }
};

// Sensor requests carry the register in the value slot and the data in the index slot. A read
// differs by direction 1 and a zero index.
Req sensorWrite(int reg, int data) { return {0xEC, 0, reg, data}; }
Req sensorRead(int reg) { return {0xEC, 1, reg, 0}; }
// Splits a 24-bit word as the board takes it: the low 16 bits go in the value and the top byte in
// the index. 0x070800 becomes value 0x0800 with index 0x07.
Req spiWrite(int32_t word) { return {0xDD, 0, word & 0xFFFF, (word >> 16) & 0xFF}; }

TEST_F(DiagRegister, OpeningSetsUpTheSensorAndSendsTheStartTsensePointOnce)
{
    // Must be set before the window opens, because the load itself reads the temperature.
    board()->setLocalTemperature(31);
    clearLog();
    frmDIAG& w = diag();
    // Exact equality proves that the start word goes out once only, between the sensor set-up and
    // the temperature read, although the load also selects options that send when clicked.
    EXPECT_EQ(requests(), (std::vector<Req>{sensorWrite(0x09, 0x00), sensorWrite(0x0D, 0x82), sensorWrite(0x0A, 0x0A),
                                            sensorWrite(0x19, 0x82), spiWrite(0x070800), sensorWrite(0x0C, 0x00),
                                            sensorRead(0x00)}));
    EXPECT_EQ(program().DiagWord, 0x070800);
    EXPECT_EQ(program().frmMAINQX7310().Text1->Text(), QStringLiteral("070800"));
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("070800"));
    EXPECT_EQ(w.txtCP1->bits(), bitsOf(0x070800));
    EXPECT_EQ(w.txtRD1->bits(), bitsOf(0));
    EXPECT_EQ(w.tempSensor->txtLocal->Text(), QStringLiteral("31"));
    // The sensor answer is shown here in hexadecimal: 31 is 0x1F. The sensor panel shows the same
    // reading in decimal.
    EXPECT_EQ(w.lblREADSPI->Caption(), QStringLiteral("1F"));
    EXPECT_FLOAT_EQ(program().RestDelay, 0.1f);
    EXPECT_EQ(w.SSTab2->Tab(), 2);
    EXPECT_TRUE(w.frmwrite->isHidden());
    EXPECT_FALSE(w.frmDiagREG->isHidden());
    EXPECT_FALSE(w.frmDIAGA->isHidden());
    // Item 11 on both DIAG frames stands for a zero field, and item 9 of optTSENSE gives the
    // 0x0800 part of the start word.
    EXPECT_EQ(w.optDIAGA->selected(), 11);
    EXPECT_EQ(w.optDIAGB->selected(), 11);
    EXPECT_EQ(w.optTSENSE->selected(), 9);
    EXPECT_EQ(w.optTESTFORCE->selected(), 0);
    // No path is selected at load, so opening the window leaves the MEASOUT field alone until the
    // user clicks.
    EXPECT_EQ(w.optMEASAB->selected(), -1);
    // The chart at load: no markers, 200 points from X = 0.
    EXPECT_FALSE(w.tempSensor->Strip1->markers());
    EXPECT_EQ(w.tempSensor->Strip1->pointCount(), 200);
    EXPECT_EQ(w.tempSensor->Strip1->xMin(), 0);
    EXPECT_EQ(w.tempSensor->Strip1->xMax(), 200);
    EXPECT_EQ(w.tempSensor->Check1->text(), QStringLiteral("STOP"));
    EXPECT_EQ(w.tempSensor->Check2->Value(), 1);
    // The delay text is present without a list item being selected, so the text, not the index,
    // tells the delay in force.
    EXPECT_EQ(w.tempSensor->cboDelay->ListIndex(), -1);
    EXPECT_EQ(w.tempSensor->cboDelay->Text(), QStringLiteral("100ms"));
    EXPECT_EQ(w.tempSensor->txtcount->Text(), QStringLiteral("0"));
    EXPECT_EQ(w.tempSensor->txtdata->Text(), QStringLiteral("0"));
    EXPECT_TRUE(w.tempSensor->txtAddrPtr->Text().isEmpty());
    EXPECT_TRUE(w.tempSensor->txtPTR->Text().isEmpty());
    EXPECT_EQ(board()->sensor().read(0x19), 0x82);
}

// ---- option changes ----

struct OptionCase {
    const char* name;
    int32_t preset;            // DiagWord before the click (the load leaves 0x070800)
    const char* options;
    int index;
    std::vector<int32_t> sent;
    int32_t word;              // DiagWord afterwards
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then print the row's name instead of raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// Expected words follow from the field positions. DIAG A and B share bits 15 to 12: items 0 to 10
// give index + 5 and item 11 gives 0, so item 3 gives 8 and 0x078800. optTSENSE uses bits 11 to 7:
// item 0 gives 0, others index + 7, so item 24 gives 31, or 0xF80. optTESTFORCE uses bits 6 and 5
// with the index modulo 4, so items 3 and 7 both give 0x60.
const OptionCase kOptionCases[] = {
    {"DiagAVptatLo", 0x070800, "optDIAGA", 3, {0x078800}, 0x078800},
    {"DiagAExtforce1A", 0x070800, "optDIAGA", 0, {0x075800}, 0x075800},
    {"DiagAOsdDac", 0x070800, "optDIAGA", 10, {0x07F800}, 0x07F800},
    {"DiagBVMidCode", 0x070800, "optDIAGB", 5, {0x07A800}, 0x07A800},
    {"DiagBDgsDac", 0x070800, "optDIAGB", 10, {0x07F800}, 0x07F800},
    // A click on the option selected since the load still sets its field and sends.
    {"DiagBDisabledAlreadySelectedSendsAgain", 0x078800, "optDIAGB", 11, {0x070800}, 0x070800},
    {"DiagADisabledAlreadySelectedSendsAgain", 0x07F800, "optDIAGA", 11, {0x070800}, 0x070800},
    {"DiagClearsTheUnusedBits", 0x07081F, "optDIAGA", 3, {0x078800}, 0x078800},
    {"DiagKeepsTheOtherFields", 0x070FE0, "optDIAGB", 1, {0x076FE0}, 0x076FE0},
    {"TsenseDisabled", 0x070800, "optTSENSE", 0, {0x070000}, 0x070000},
    {"TsenseNpn1C2", 0x070000, "optTSENSE", 24, {0x070F80}, 0x070F80},
    {"TsenseFirstCoolPoint", 0x070800, "optTSENSE", 1, {0x070400}, 0x070400},
    {"TsenseLastPnp", 0x070800, "optTSENSE", 16, {0x070B80}, 0x070B80},
    {"TsenseFirstNpn", 0x070800, "optTSENSE", 17, {0x070C00}, 0x070C00},
    {"TsenseClearsBits3To0KeepsTest", 0x07F87F, "optTSENSE", 24, {0x07FFF0}, 0x07FFF0},
    {"TsenseStartPointAlreadySelectedSendsAgain", 0x070000, "optTSENSE", 9, {0x070800}, 0x070800},
    {"TestExtforce1C", 0x070800, "optTESTFORCE", 1, {0x070820}, 0x070820},
    {"TestExtforce1B", 0x070800, "optTESTFORCE", 2, {0x070840}, 0x070840},
    {"TestExtforce1A", 0x070800, "optTESTFORCE", 3, {0x070860}, 0x070860},
    {"TestSecondAllStages", 0x070860, "optTESTFORCE", 4, {0x070800}, 0x070800},
    {"TestExtforce2A", 0x070800, "optTESTFORCE", 6, {0x070840}, 0x070840},
    {"TestExtforce2B", 0x070800, "optTESTFORCE", 7, {0x070860}, 0x070860},
    {"TestClearsBits6To0KeepsTheRest", 0x07F87F, "optTESTFORCE", 3, {0x07F860}, 0x07F860},
    {"TestAllStagesAlreadySelectedSendsAgain", 0x070860, "optTESTFORCE", 0, {0x070800}, 0x070800},
};

class DiagOptions : public DiagRegister, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DiagOptions, ClickSetsItsFieldAndSendsAtOnce)
{
    const OptionCase& c = GetParam();
    frmDIAG& w = diag();
    // Set after the window is open, since the load writes 0x070800 into DiagWord. Only the word
    // changes here; the options shown as selected stay as loaded, which lets a row click an item
    // that is already selected.
    program().DiagWord = c.preset;
    clearLog();
    clickOption(c.options, c.index);
    // One click must send exactly one word. A second one would mean that changing the selection
    // and handling the click both sent.
    EXPECT_EQ(words(), c.sent);
    EXPECT_EQ(program().DiagWord, c.word);
    if (!c.sent.empty()) {
        EXPECT_EQ(w.Text1->Text(), hex6(c.word));
        EXPECT_EQ(program().frmMAINQX7310().Text1->Text(), hex6(c.word));
        EXPECT_EQ(w.txtCP1->bits(), bitsOf(c.word));
    }
    EXPECT_TRUE(group(c.options)->Value(c.index));
    // Checks the raw request codes too, so that sensor traffic caused by an option click would be
    // noticed.
    EXPECT_EQ(requestCodes(), std::vector<int32_t>(c.sent.size(), 0xDD));
}

// The row name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, DiagOptions, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SequenceCase {
    const char* name;
    std::vector<std::pair<const char*, int>> clicks;
    std::vector<int32_t> sent;
    std::vector<std::pair<const char*, int>> selected;   // options shown selected at the end
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// Clicks build on each other's word. In EveryFieldTogether, 0x078800 gains 0x60 from the test
// force item, then 0x780 more from sense item 24. Sense item 0 clears bits 11 to 7 and leaves
// 0x078060, and DIAG B item 10 replaces the 8 of DIAG A with F.
const SequenceCase kSequences[] = {
    {"DiagBDisabledAfterDiagA",
     {{"optDIAGA", 3}, {"optDIAGB", 11}},
     {0x078800, 0x070800},   // DIAG B "DISABLED", selected since the load, clears the field
     {{"optDIAGA", 3}, {"optDIAGB", 11}}},
    {"DiagBNodeThenDisabledClearsTheFieldButFrameAKeepsItsChoice",
     {{"optDIAGA", 3}, {"optDIAGB", 2}, {"optDIAGB", 11}},
     {0x078800, 0x077800, 0x070800},
     {{"optDIAGA", 3}, {"optDIAGB", 11}}},
    {"EveryFieldTogether",
     {{"optDIAGA", 3}, {"optTESTFORCE", 7}, {"optTSENSE", 24}, {"optTSENSE", 0}, {"optDIAGB", 10}},
     {0x078800, 0x078860, 0x078FE0, 0x078060, 0x07F060},
     {{"optDIAGA", 3}, {"optDIAGB", 10}, {"optTESTFORCE", 7}, {"optTSENSE", 0}}},
    {"BothAllStagesGiveZero",
     {{"optTESTFORCE", 6}, {"optTESTFORCE", 4}, {"optTESTFORCE", 0}},
     {0x070840, 0x070800, 0x070800},
     {{"optTESTFORCE", 0}}},
};

class DiagSequences : public DiagRegister, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(DiagSequences, EachFrameKeepsItsChoiceAndTheRegisterTheLastClick)
{
    const SequenceCase& c = GetParam();
    diag();
    clearLog();
    for (const auto& [options, index] : c.clicks)
        clickOption(options, index);
    EXPECT_EQ(words(), c.sent);
    // Frames A and B write the same field but do not deselect each other, so the selections alone
    // do not tell the register's content; the last click does.
    for (const auto& [options, index] : c.selected)
        EXPECT_EQ(group(options)->selected(), index) << options;
    EXPECT_EQ(diag().txtCP1->bits(), bitsOf(program().DiagWord));
}

INSTANTIATE_TEST_SUITE_P(Table, DiagSequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- MEASOUT path ----

struct MeasoutCase {
    const char* name;
    int32_t pmuBefore;    // 0: the start value the fixture's start-up left
    int index;
    int32_t pmuAfter;
};
void PrintTo(const MeasoutCase& c, std::ostream* os) { *os << c.name; }

// The path sits in bits 7 to 5: 6 for DIAG A and 7 for DIAG B. Bit 4 is kept and bits 3 to 0 are
// cleared, so 0x02FFFF with DIAG A becomes 0x02FFD0.
const MeasoutCase kMeasoutCases[] = {
    {"DiagA", 0, 0, 0x0299D0},
    {"DiagB", 0, 1, 0x0299F0},
    {"ClearsBits3To0KeepsBit4AndHighBits", 0x02FFFF, 0, 0x02FFD0},
    {"DiagBOverAnotherSource", 0x029910, 1, 0x0299F0},
};

class DiagMeasout : public DiagRegister, public ::testing::WithParamInterface<MeasoutCase> {};

TEST_P(DiagMeasout, SetsTheMeasoutFieldAndSendsBothWordsButTheListsKeepTheirItem)
{
    const MeasoutCase& c = GetParam();
    frmDIAG& w = diag();
    auto* registerList = program().frmMAINQX7310().dps1->cboMEASURE;
    auto* panelList = program().frmMain().sysTwins->cboMEASURE;
    pick(panelList, 2);   // the user's MEASOUT choice, mirrored into the register window
    const int registerItem = registerList->ListIndex();
    const int panelItem = panelList->ListIndex();
    // Both lists must really stand on item 2 first; otherwise the later check that they did not
    // move would prove little.
    ASSERT_EQ(registerItem, 2);
    ASSERT_EQ(panelItem, 2);
    // Comes after the pick, which writes PmuWord itself. A zero row goes on with the word as the
    // pick left it.
    if (c.pmuBefore != 0)
        program().PmuWord = c.pmuBefore;
    clearLog();
    clickOption("optMEASAB", c.index);
    // The unchanged diag word goes first and the changed PmuWord second. This order also decides
    // which word the register window shows last.
    EXPECT_EQ(words(), (std::vector<int32_t>{0x070800, c.pmuAfter}));
    EXPECT_EQ(program().PmuWord, c.pmuAfter);
    EXPECT_EQ(program().DiagWord, 0x070800);
    // The two windows differ here: this one shows the diag word, while the register window shows
    // the last word sent.
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("070800"));
    EXPECT_EQ(program().frmMAINQX7310().Text1->Text(), hex6(c.pmuAfter));
    EXPECT_EQ(registerList->ListIndex(), registerItem);
    EXPECT_EQ(panelList->ListIndex(), panelItem);
    // The top byte, 0x02, selects the register, so the device stores only the low 16 bits.
    EXPECT_EQ(board()->registerValue(0x02), c.pmuAfter & 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(Table, DiagMeasout, ::testing::ValuesIn(kMeasoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The MEASOUT list of the front panel changed the field since: a click on the path option still
// shown selected routes DIAG A again.
TEST_F(DiagRegister, MeasoutPathClickedAgainRoutesItsPathAgain)
{
    // This click also opens the window, so the load's requests are in the log until it is cleared
    // below.
    clickOption("optMEASAB", 0);
    ASSERT_EQ(program().PmuWord, 0x0299D0);
    // The list rewrites bits 7 to 5 from 6 to 1, turning 0xD0 into 0x30, while the path option
    // stays selected.
    pick(program().frmMain().sysTwins->cboMEASURE, 1);
    ASSERT_EQ(program().PmuWord, 0x029930);
    clearLog();
    clickOption("optMEASAB", 0);
    EXPECT_EQ(words(), (std::vector<int32_t>{0x070800, 0x0299D0}));
    EXPECT_EQ(program().PmuWord, 0x0299D0);
    EXPECT_EQ(diag().optMEASAB->selected(), 0);
    EXPECT_EQ(board()->registerValue(0x02), 0x99D0);
}

// ---- buttons ----

TEST_F(DiagRegister, WriteSendsTheDiagWordThenDpsRegisterOne)
{
    frmDIAG& w = diag();
    clickOption("optTSENSE", 24);
    // Written behind the window's back, so the button passes only if it sends the current PmuWord
    // and not a copy taken earlier.
    program().PmuWord = 0x0299B0;
    // Emptied so that the text checked below can come only from the button.
    w.Text1->setText(QString());
    clearLog();
    w.cmdWRITEDIAGREG->click();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x070F80, 0x0299B0}));
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("070F80"));
    EXPECT_EQ(w.txtCP1->bits(), bitsOf(0x070F80));
    EXPECT_EQ(program().DiagWord, 0x070F80);
}

TEST_F(DiagRegister, ReadShowsTheAnswerAndLeavesTheWriteDisplayAndTheWord)
{
    frmDIAG& w = diag();
    clickOption("optDIAGA", 3);   // the device now holds 0x8800
    clickOption("optTESTFORCE", 1);
    const QString writeBits = w.txtCP1->bits();
    clearLog();
    w.cmdREADDIAG->click();
    // A read takes two steps: a word with bit 7 set in the register byte, 0x07 becoming 0x87, and
    // then a direction 1 request that fetches the answer.
    EXPECT_EQ(requests(), (std::vector<Req>{spiWrite(0x870000), {0xDD, 1, 0, 0}}));
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("870000"));
    EXPECT_EQ(w.lblREADSPI->Caption(), QStringLiteral("078820"));
    EXPECT_EQ(w.txtRD1->bits(), bitsOf(0x078820));
    // The read fills its own bit display. The write display and DiagWord still describe what was
    // last written.
    EXPECT_EQ(w.txtCP1->bits(), writeBits);
    EXPECT_EQ(program().DiagWord, 0x078820);
    EXPECT_EQ(w.optDIAGA->selected(), 3);
}

TEST_F(DiagRegister, WithoutABoardReadShowsWhatTheFetchYields)
{
    // Starts the program anew without a board, so the window has to be fetched after this line.
    make({.board = false, .start = true, .folder = {}});
    frmDIAG& w = diag();
    w.txtRD1->setBit(5, true);
    // Filled after the load, with the low byte first: 0x20, 0x88, 0x07 reads as 0x078820.
    program().board().IoBuffer = {0x20, 0x88, 0x07};   // what the last direction-1 request left
    clearLog();
    w.cmdREADDIAG->click();
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("870000"));
    // The failed fetch leaves the buffer as it stood.
    EXPECT_EQ(w.lblREADSPI->Caption(), QStringLiteral("078820"));
    EXPECT_EQ(w.txtRD1->bits(), bitsOf(0x078820));
    EXPECT_EQ(program().DiagWord, 0x070800);
}

TEST_F(DiagRegister, ResetSendsTheDeviceResetThenTheAlarmReadAndClearWord)
{
    frmDIAG& w = diag();
    clickOption("optDIAGA", 3);
    const int resets = board()->resetCount();
    clearLog();
    w.cmdRESET->click();
    // The device reset has to come before the alarm word, since the log is compared in order.
    EXPECT_EQ(requests(), (std::vector<Req>{{0xDB, 0, 0, 0}, spiWrite(0xC40000)}));
    EXPECT_EQ(board()->resetCount(), resets + 1);
    // The reset leaves the program's side alone: DiagWord, the selected option and the write
    // display keep their values.
    EXPECT_EQ(program().DiagWord, 0x078800);
    EXPECT_EQ(w.optDIAGA->selected(), 3);
    EXPECT_EQ(w.txtCP1->bits(), bitsOf(0x078800));
}

// ---- tabs ----

struct TabCase {
    int tab;
    // Expected visibility of frmDiagREG, frmDIAGA and frmwrite, in that order.
    bool writeBits, tsense, wordBoxes;
};
void PrintTo(const TabCase& c, std::ostream* os) { *os << "tab " << c.tab; }

class DiagTabFrames : public DiagRegister, public ::testing::WithParamInterface<std::vector<TabCase>> {};

// Each parameter is a whole walk through the tabs in one window, starting from tab 2 as loaded. A
// frame that one tab hid and the next failed to bring back would show up here.
TEST_P(DiagTabFrames, TheCurrentTabShowsAndHidesTheFramesOutside)
{
    frmDIAG& w = diag();
    for (const TabCase& c : GetParam()) {
        w.SSTab2->setCurrentIndex(c.tab);
        // isHidden() tells the frame's own state even while its window is not on screen, where
        // isVisible() would be false for each of them.
        EXPECT_EQ(!w.frmDiagREG->isHidden(), c.writeBits) << "tab " << c.tab;
        EXPECT_EQ(!w.frmDIAGA->isHidden(), c.tsense) << "tab " << c.tab;
        EXPECT_EQ(!w.frmwrite->isHidden(), c.wordBoxes) << "tab " << c.tab;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DiagTabFrames,
                         ::testing::Values(std::vector<TabCase>{{1, false, false, true}, {2, true, true, false}},
                                           std::vector<TabCase>{{0, true, true, true}, {1, false, false, true},
                                                                {0, true, true, true}},
                                           std::vector<TabCase>{{1, false, false, true}, {0, true, true, true},
                                                                {2, true, true, false}}));

// A frame that a tab hides keeps its room: on every tab, whatever is shown stands where it stood
// on the others, the tab bar first.
TEST_F(DiagRegister, ATabChangeMovesNothingThatStaysShown)
{
    frmDIAG& w = diag();
    // The window has to be on screen, since isVisible() is false for children of a window that is
    // not shown and the loop would then skip all parts.
    w.showModeless();
    const std::pair<const char*, QWidget*> parts[] = {
        {"tab bar", w.SSTab2->tabBar()}, {"tab control", w.SSTab2}, {"frmDiagREG", w.frmDiagREG},
        {"frmDIAGA", w.frmDIAGA},        {"frmwrite", w.frmwrite},  {"cmdRESET", w.cmdRESET},
        {"cmdEXIT", w.cmdEXIT}};
    std::map<std::string, QRect> seen;
    // This order makes each of the six possible moves between two different tabs once.
    for (int tab : {2, 0, 1, 2, 1, 0, 2}) {
        w.SSTab2->setTab(tab);
        // Lets pending layout work finish, so that the positions read below are the settled ones.
        QApplication::processEvents();
        for (const auto& [name, part] : parts) {
            if (!part->isVisible())
                continue;
            const QRect place(part->mapTo(&w, QPoint(0, 0)), part->size());
            // The first sighting stores the place and later ones leave it as it is, so each tab is
            // compared with the first position seen and slow drift cannot pass.
            const auto [known, first] = seen.try_emplace(name, place);
            EXPECT_EQ(place, known->second) << name << " on tab " << tab;
        }
    }
    // Guards against an empty pass: a part that was never visible would have been skipped without
    // any comparison.
    EXPECT_EQ(seen.size(), std::size(parts)) << "each part shown on some tab";
}

// ---- bit displays ----

struct PaintCase {
    const char* name;
    int32_t word;
    bool painted;
};
void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

// Words from 0 to 0x20000000 inclusive are painted. The rows stand on both sides of each limit.
const PaintCase kPaintCases[] = {
    {"Negative", -1, false},
    {"Zero", 0, true},
    {"ReadAnswer", 0x078820, true},
    {"BoundInclusive", 0x20000000, true},
    {"AboveBound", 0x20000001, false},
};

class DiagPaint : public DiagRegister, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(DiagPaint, DisplaysPaintWithinTheirBoundAndConsumeTheArgument)
{
    const PaintCase& c = GetParam();
    frmDIAG& w = diag();
    for (auto [display, routine] : {std::pair{w.txtRD1, &frmDIAG::DecToBinRDIAG}, std::pair{w.txtCP1, &frmDIAG::DecToBinDIAG}}) {
        // Paints a known pattern first, so that a refused word, which leaves the pattern, can be
        // told from a painted zero.
        int32_t before = 0xABCDEF;
        (w.*routine)(before);
        int32_t word = c.word;
        (w.*routine)(word);
        EXPECT_EQ(display->bits(), c.painted ? bitsOf(c.word & 0xFFFFFF) : bitsOf(0xABCDEF));
        // The routines take the word by reference and use up its low 24 bits. 0x20000000 therefore
        // paints all zeros and leaves 0x20, while a refused word comes back unchanged.
        EXPECT_EQ(word, c.painted ? c.word >> 24 : c.word);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DiagPaint, ::testing::ValuesIn(kPaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- life cycle ----

TEST_F(DiagRegister, ReopeningRepeatsTheLoadFromTheStartState)
{
    diag();
    clickOption("optDIAGA", 3);
    clickOption("optTSENSE", 24);
    // Moved off its start value, as are the options and DiagWord above, so the checks after
    // reopening can pass only if the load sets them again.
    program().RestDelay = 2.0f;
    diag().mnuClose->trigger();
    // Closing leaves the deletion pending; it must be carried out before the registry reports the
    // window as unloaded.
    flushDeletes();
    EXPECT_FALSE(program().registry().isLoaded<frmDIAG>());
    clearLog();
    frmDIAG& again = diag();
    EXPECT_EQ(words(), (std::vector<int32_t>{0x070800}));
    EXPECT_EQ(again.optDIAGA->selected(), 11);
    EXPECT_EQ(again.optTSENSE->selected(), 9);
    EXPECT_FLOAT_EQ(program().RestDelay, 0.1f);
    EXPECT_EQ(program().DiagWord, 0x070800);
}

TEST_F(DiagRegister, AnOptionWithTheRegisterWindowClosedSendsAfterItsStartUp)
{
    diag();
    // With the register window gone, the next option click has to load it again, and that start-up
    // sends words of its own.
    program().frmMAINQX7310().mnuClose->trigger();
    flushDeletes();
    clearLog();
    clickOption("optDIAGA", 3);
    const auto sent = words();
    // Stops here if too little was sent, because front() and back() on an empty vector are
    // undefined.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent.front(), 0x012200);   // the start-up's first word
    // The clicked word must follow the start-up's words, so that the register ends with the user's
    // choice and not with a start value.
    EXPECT_EQ(sent.back(), 0x078800);
    EXPECT_EQ(program().frmMAINQX7310().Text1->Text(), QStringLiteral("078800"));
    EXPECT_EQ(diag().Text1->Text(), QStringLiteral("078800"));
}

TEST_F(DiagRegister, TheMeasoutPathWithTheRegisterWindowClosedSendsTheChosenPath)
{
    struct Case { int index; int32_t pmu; };
    // The second pass closes the register window again while the DIAG window stays open with the
    // first path selected, so a change of path is covered as well.
    for (const Case c : {Case{0, 0x0299D0}, Case{1, 0x0299F0}}) {
        diag();
        program().frmMAINQX7310().mnuClose->trigger();
        flushDeletes();
        clearLog();
        clickOption("optMEASAB", c.index);
        const auto sent = words();
        ASSERT_GE(sent.size(), 3u) << c.index;
        EXPECT_EQ(sent.front(), 0x012200) << c.index;   // the start-up ran first
        // Only the last two words belong to the click. The length check above keeps end() - 2 in
        // range and leaves at least one start-up word before them.
        EXPECT_EQ((std::vector<int32_t>(sent.end() - 2, sent.end())), (std::vector<int32_t>{0x070800, c.pmu}))
            << c.index;
        EXPECT_EQ(program().PmuWord, c.pmu) << c.index;
        EXPECT_EQ(board()->registerValue(0x02), c.pmu & 0xFFFF) << c.index;
        EXPECT_EQ(diag().Text1->Text(), QStringLiteral("070800")) << c.index;
    }
}

TEST_F(DiagRegister, ExitEndsTheProcessAndTheViewMenuOpensTheOtherWindows)
{
    frmDIAG& w = diag();
    w.cmdEXIT->click();
    // The fixture counts the request to end instead of ending the process, so the same window can
    // go on to be used for the menu checks.
    EXPECT_EQ(rec.processEnd->ends, 1);
    w.menuExit->trigger();
    EXPECT_EQ(rec.processEnd->ends, 2);
    w.mnuComp->trigger();
    EXPECT_TRUE(program().registry().isLoaded<frmCompensation>());
    w.mnuMain->trigger();
    EXPECT_TRUE(program().frmMAINQX7310().isVisible());
}

}  // namespace
