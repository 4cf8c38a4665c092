// Range-change and settling tests: the words they build, send and show, and their code boxes.
#include "measure/measure_window.h"
#include "measure/settling.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <functional>
#include <memory>

namespace {

// ---------------------------------------------------------------- pure computations

TEST(SettlingWords, RangeFieldReplacedWithTheTestsOwnMasks)
{
    // One row checks both builders on the same input, because they clear different bits before
    // putting index << 11 in bits 13..11. For 0x029950 and index 4, clearing 0x3800 gives
    // 0x028150, and adding 0x2000 gives 0x02A150.
    struct Case { int32_t pmu; int index; int32_t rangeChange, settling; };
    const std::vector<Case> table{
        {0x029950, 0, 0x028150, 0x028150},
        {0x029950, 4, 0x02A150, 0x02A150},
        {0x029950, 6, 0x02B150, 0x02B150},
        {0x029950, -1, 0x028150, 0x028150},   // no item chosen: range 0
        // Bit 14 goes in the range-change word only; bits 3..0 go in the settling word only.
        {0x02FFFF, 1, 0x028FFF, 0x02CFF0},
        {0x02FFFF, -1, 0x0287FF, 0x02C7F0},
        {0x020000, 3, 0x021800, 0x021800},
    };
    for (const Case& c : table) {
        EXPECT_EQ(settling::rangeChangeWord(c.pmu, c.index), c.rangeChange) << std::hex << c.pmu << " " << c.index;
        EXPECT_EQ(settling::settlingRangeWord(c.pmu, c.index), c.settling) << std::hex << c.pmu << " " << c.index;
    }
    // The 16-bit code fills the low half of the word under a fixed 0x08 in the top byte, so even
    // code 0 gives a non-zero word.
    EXPECT_EQ(settling::finDacWord(0), 0x080000);
    EXPECT_EQ(settling::finDacWord(0x8000), 0x088000);
    EXPECT_EQ(settling::finDacWord(0xFFFF), 0x08FFFF);
}

// ---------------------------------------------------------------- through the window

class SettlingTest : public ProgramFixture {
protected:
    // The clock has to advance on its own: the pause is timed by reading it, and with a step of
    // zero a click on either button would never come back.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        rec.clock->step = 0.01f;   // every clock read moves on, so the pause ends
        // Tab 2 holds the settling panel. Tests that look at visibility rely on it being the
        // current tab.
        w().SSTab1->setTab(2);
    }
    frmMeasure& w() { return program().frmMeasure(); }
    SettlingPanel& s() { return *w().settling; }
};

TEST_F(SettlingTest, ListsOfferTheSevenRangesAndStartWithNoneChosen)
{
    const QStringList items{QStringLiteral("±5uA"),  QStringLiteral("±25uA"),        QStringLiteral("±250uA"),
                            QStringLiteral("±2.5mA"), QStringLiteral("±25mA"),       QStringLiteral("±Ext Range 2"),
                            QStringLiteral("±Ext Range1")};
    // All three lists must hold the same items in the same order, since the item's index is itself
    // the range number that goes into the word.
    for (forms::Combo* list : {s().cboCurrent1, s().cboCurrent2, s().cboFINREG}) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        EXPECT_EQ(shown, items) << list->objectName().toStdString();
        // No item is chosen, yet the text reads as the first item. That agrees with the words
        // built for index -1, which carry range 0.
        EXPECT_EQ(list->ListIndex(), -1);
        EXPECT_EQ(list->Text(), QStringLiteral("±5uA"));
    }
    EXPECT_EQ(s().txtdin->Text(), QStringLiteral("0000"));
    EXPECT_EQ(s().txtFINSET1->Text(), QStringLiteral("0000"));
    EXPECT_EQ(s().txtFINSET2->Text(), QStringLiteral("8000"));
    EXPECT_EQ(s().cmdRangeChange->text(), QStringLiteral("UPDATE"));
    EXPECT_EQ(s().cmdWRITESET->text(), QStringLiteral("WRITE DAC CODES"));
    EXPECT_EQ(s().fraRangeChange->title(), QStringLiteral("RANGE CHANGE TRANSIENTS"));
    EXPECT_EQ(s().fraSettling->title(), QStringLiteral("SETTLING TIMES"));
}

TEST_F(SettlingTest, FramesAndLabelsStandOverTheirControls)
{
    // Visibility and positions mean something only once the window is shown on the right tab, is
    // large enough for its contents and has had its layout events processed.
    w().show();
    w().SSTab1->setTab(2);
    w().resize(w().sizeHint().expandedTo(w().size()));
    QCoreApplication::processEvents();
    EXPECT_EQ(s().fraCurrentRangeChange->title(), QStringLiteral("Current Range Change"));
    EXPECT_EQ(s().fraFinX1->title(), QStringLiteral("FIN DAC X1"));
    EXPECT_EQ(s().fraCurrentRangeChange->parentWidget(), s().fraRangeChange);
    EXPECT_EQ(s().fraFinX1->parentWidget(), s().fraSettling);
    // A null label marks a button, which carries its own caption; for those rows only the frame
    // and the visibility are checked.
    struct Case { QWidget* control; QWidget* frame; const char* label; };
    const std::vector<Case> table{
        {s().txtdin, s().fraCurrentRangeChange, "FORCE VOLTAGE DAC CODE"},
        {s().cboCurrent1, s().fraCurrentRangeChange, "1st Range"},
        {s().cboCurrent2, s().fraCurrentRangeChange, "2nd Range"},
        {s().cmdRangeChange, s().fraRangeChange, nullptr},
        {s().txtfincode, s().fraRangeChange, "FIN DAC CODE"},
        {s().txtrange1, s().fraRangeChange, "1st WRITE"},
        {s().txtrange2, s().fraRangeChange, "2nd WRITE"},
        {s().cboFINREG, s().fraFinX1, "Current Range"},
        {s().txtFINSET1, s().fraFinX1, "first code"},
        {s().txtFINSET2, s().fraFinX1, "second code"},
        {s().cmdWRITESET, s().fraSettling, nullptr},
        {s().Text7, s().fraSettling, "first code"},
        {s().Text6, s().fraSettling, "second code"},
    };
    for (const Case& c : table) {
        const std::string name = c.control->objectName().toStdString();
        EXPECT_TRUE(c.frame->isAncestorOf(c.control)) << name;
        EXPECT_TRUE(c.control->isVisible()) << name;
        if (!c.label)
            continue;
        // The label of that text nearest above the control, overlapping it sideways.
        const QRect box(c.control->mapTo(&w(), QPoint()), c.control->size());
        // Only labels that share the control's direct parent are searched. "first code" stands
        // both in the FIN DAC X1 frame and in the outer settling frame, so a deeper search could
        // match the wrong one. A match must end at or above the control's top edge, less than 30
        // pixels away, and share some of its width.
        bool found = false;
        for (QLabel* l : c.control->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect r(l->mapTo(&w(), QPoint()), l->size());
            if (l->text() == QString::fromUtf8(c.label) && r.bottom() <= box.top() && box.top() - r.bottom() < 30
                && r.left() < box.right() && r.right() > box.left())
                found = true;
        }
        EXPECT_TRUE(found) << name << " has no label \"" << c.label << "\" over it";
    }
    // Each test frame carries the note on its pause.
    for (QWidget* frame : {static_cast<QWidget*>(s().fraRangeChange), static_cast<QWidget*>(s().fraSettling)}) {
        // Each comparison adds 0 or 1, so the total shows a doubled note as well as an absent one.
        // Direct children only, so a note inside a nested frame doesn't count for the outer one.
        int notes = 0;
        for (QLabel* l : frame->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            notes += l->text() == QStringLiteral("Delay of about 200ms between writes.");
        EXPECT_EQ(notes, 1) << frame->objectName().toStdString();
    }
}

// One click on UPDATE: the state before it, the three words expected in sending order, and what
// the boxes and the range index hold afterwards.
struct UpdateCase {
    const char* what;
    int32_t pmu;       // the register window's image
    int first, second; // list items, -1 for none
    QString code;      // txtdin
    // The range index before the click. Afterwards it is the second list's item if one is chosen,
    // else the first's, else this value unchanged: lists 2 and -1 turn 5 into 2, while -1 and -1
    // leave 3.
    int16_t rangeBefore;
    std::vector<int32_t> words;
    QString fincode, range1, range2;
    int16_t rangeAfter;
};
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.what; }

class RangeChange : public SettlingTest, public ::testing::WithParamInterface<UpdateCase> {};

// The lists are picked only for indexes of 0 or more, so a -1 case runs with the list as it was at
// start-up, not with an item picked and then cleared.
TEST_P(RangeChange, WritesFirstRangeCodePauseSecondRange)
{
    const UpdateCase& c = GetParam();
    program().PmuWord = c.pmu;
    if (c.first >= 0)
        pick(s().cboCurrent1, c.first);
    if (c.second >= 0)
        pick(s().cboCurrent2, c.second);
    // This has to follow the picks, because picking in either range list sets the index itself and
    // would hide what the click does to it.
    program().RangeIndex = c.rangeBefore;
    s().txtdin->setText(c.code);
    // Cleared after the set-up, so the words and requests compared below come from the click
    // alone.
    clearLog();
    const int passes = rec.eventPass->passes;
    const float before = rec.clock->seconds;
    s().cmdRangeChange->click();
    EXPECT_EQ(words(), c.words) << c.what;
    // Three requests for three words: the click reads nothing back and sends no extra request
    // around the pause.
    EXPECT_EQ(requestCodes(), (std::vector<int32_t>{0xDD, 0xDD, 0xDD})) << c.what;
    EXPECT_EQ(s().txtfincode->Text(), c.fincode) << c.what;
    EXPECT_EQ(s().txtrange1->Text(), c.range1) << c.what;
    EXPECT_EQ(s().txtrange2->Text(), c.range2) << c.what;
    EXPECT_EQ(w().Text1->Text(), c.range2) << c.what << ": the WRITE box follows the second range";
    EXPECT_EQ(program().RangeIndex, c.rangeAfter) << c.what;
    EXPECT_EQ(program().PmuWord, c.pmu) << "the test words are not copied back";
    // The pause lets no events run and lasts about 0.2 s on the clock.
    EXPECT_EQ(rec.eventPass->passes, passes);
    // Each clock read adds 0.01 s, so a 0.2 s pause takes about 20 reads. The upper bound leaves
    // room for the reads that start and end it, but not for a second pause.
    EXPECT_GE(rec.clock->seconds - before, 0.2f);
    EXPECT_LT(rec.clock->seconds - before, 0.3f);
    EXPECT_TRUE(boxes().empty());
}

// In "two ranges" the image 0x029950 loses its own range bits and becomes 0x028150. Range 1 adds
// 0x0800 for the first word, 0x028950, and range 4 adds 0x2000 for the last, 0x02A150. Short or
// lower-case codes are accepted: "12" is sent as 0x080012 and "ffff" as 0x08FFFF. The boxes show
// six upper-case digits.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeChange,
    ::testing::Values(
        UpdateCase{"defaults", 0x029950, -1, -1, QStringLiteral("0000"), 3,
                   {0x028150, 0x080000, 0x028150}, QStringLiteral("080000"), QStringLiteral("028150"),
                   QStringLiteral("028150"), 3},
        UpdateCase{"two ranges", 0x029950, 1, 4, QStringLiteral("8000"), 0,
                   {0x028950, 0x088000, 0x02A150}, QStringLiteral("088000"), QStringLiteral("028950"),
                   QStringLiteral("02A150"), 4},
        UpdateCase{"same range twice", 0x029950, 6, 6, QStringLiteral("ffff"), 0,
                   {0x02B150, 0x08FFFF, 0x02B150}, QStringLiteral("08FFFF"), QStringLiteral("02B150"),
                   QStringLiteral("02B150"), 6},
        UpdateCase{"second unchosen keeps the first's range index", 0x029950, 2, -1, QStringLiteral("12"), 5,
                   {0x029150, 0x080012, 0x028150}, QStringLiteral("080012"), QStringLiteral("029150"),
                   QStringLiteral("028150"), 2},
        UpdateCase{"other fields from the register image", 0x02FFFF, 3, 0, QStringLiteral("1234"), 1,
                   {0x029FFF, 0x081234, 0x0287FF}, QStringLiteral("081234"), QStringLiteral("029FFF"),
                   QStringLiteral("0287FF"), 0}));


// What the window shows and has sent while the pause reads the clock.
struct PauseView {
    // Number of words sent since the log was cleared, which places the pause within the sequence:
    // 2 means that it falls after the second word and before the third.
    size_t sent;
    // The boxes depend on the button. For UPDATE they are txtfincode, txtrange1 and txtrange2; for
    // WRITE DAC CODES they are Text7 and Text6, with the third left empty. The last one is the
    // WRITE box in both cases.
    QString a, b, c, write;
    int16_t range;
    // Compares every member. Qt treats a null QString as equal to an empty one, so QString() in a
    // case matches an empty box.
    bool operator==(const PauseView&) const = default;
};

struct PauseCase {
    const char* what;
    bool update;                 // UPDATE, else WRITE DAC CODES
    std::vector<int32_t> words;  // the whole sequence
    PauseView during;            // every clock read of the pause sees this
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.what; }

class Pause : public SettlingTest, public ::testing::WithParamInterface<PauseCase> {};

// The final words alone cannot show where the pause fell, so the state is recorded at every clock
// read. A pause one write too early or too late would change the count of words sent and fail the
// comparison.
TEST_P(Pause, FallsBetweenTheWritesItSeparates)
{
    const PauseCase& c = GetParam();
    program().PmuWord = 0x029950;
    program().RangeIndex = 3;
    pick(s().cboCurrent1, 1);
    pick(s().cboCurrent2, 4);
    pick(s().cboFINREG, 6);
    // The picks in the two range lists have moved the index to 4, so it is put back to 3. Only
    // then can the test tell whether the click changes it, and by what time.
    program().RangeIndex = 3;
    // Also after the picks, which write their own word into this box. "old" survives only if the
    // click leaves the box alone.
    w().Text1->setText(QStringLiteral("old"));
    s().txtdin->setText(QStringLiteral("1234"));
    forms::ManualClock* raw = rec.clock;
    raw->seconds = 1000.0f;   // fine enough for 0.01 s steps
    raw->step = 0.01f;
    std::vector<PauseView> seen;
    // Runs inside the click, at each clock read. Reads outside the pause would be recorded too and
    // would have to match the same view, so the sequence may read the clock nowhere else.
    raw->onRead = [&] {
        SettlingPanel& p = s();
        seen.push_back(c.update ? PauseView{words().size(), p.txtfincode->Text(), p.txtrange1->Text(),
                                            p.txtrange2->Text(), w().Text1->Text(), program().RangeIndex}
                                : PauseView{words().size(), p.Text7->Text(), p.Text6->Text(), {},
                                            w().Text1->Text(), program().RangeIndex});
    };
    clearLog();
    (c.update ? s().cmdRangeChange : s().cmdWRITESET)->click();
    // The callback refers to locals of this test, so it must be removed before they go out of
    // scope.
    raw->onRead = nullptr;
    EXPECT_EQ(words(), c.words) << c.what;
    // 0.2 s in steps of 0.01 s is 20 reads; up to three more are allowed for the starting read and
    // rounding. The lower bound also keeps the loop below from passing on an empty list.
    ASSERT_GE(seen.size(), 20u) << c.what << ": about 0.2 s of clock reads";
    EXPECT_LE(seen.size(), 23u) << c.what;
    for (const PauseView& v : seen)
        ASSERT_TRUE(v == c.during) << c.what << ": sent " << v.sent << ", boxes " << v.a.toStdString() << " "
                                   << v.b.toStdString() << " " << v.c.toStdString() << ", WRITE "
                                   << v.write.toStdString() << ", range " << v.range;
}

// Both cases start from image 0x029950. UPDATE uses ranges 1 and 4 with code 1234. WRITE DAC CODES
// uses range 6, giving 0x02B150, and the codes 0000 and 8000 that its boxes hold at start-up.
INSTANTIATE_TEST_SUITE_P(
    Table, Pause,
    ::testing::Values(
        // The first range and the code are out and shown; the second range is built (WRITE box and
        // range index follow it) but neither shown in its box nor sent.
        PauseCase{"UPDATE", true, {0x028950, 0x081234, 0x02A150},
                  {2, QStringLiteral("081234"), QStringLiteral("028950"), QString(), QStringLiteral("02A150"), 4}},
        // The range and the first code are out, both codes shown; the WRITE box and range untouched.
        PauseCase{"WRITE DAC CODES", false, {0x02B150, 0x080000, 0x088000},
                  {2, QStringLiteral("00080000"), QStringLiteral("00088000"), {}, QStringLiteral("old"), 3}}));

TEST_F(SettlingTest, RangeChangeIgnoresTheMeasurementWindowsOwnSettings)
{
    pick(w().cboSweepI, 4);
    pick(w().cboMeasureVI, 1);
    // Makes sure the picks did put a range into the measurement window's own word. With range 0
    // there, the test could not tell the two sources apart.
    ASSERT_NE(w().MeasPmuWord & 0x3800, 0);
    clearLog();
    s().cmdRangeChange->click();
    // The mask 0x287FF drops the range bits and bit 14. Neither of the panel's range lists was
    // picked, so range 0 is expected in both range words.
    EXPECT_EQ(words(), (std::vector<int32_t>{(program().PmuWord & 0x287FF), 0x080000, (program().PmuWord & 0x287FF)}));
}

TEST_F(SettlingTest, RangeListsShowTheirWordAndSetTheRangeButSendNothing)
{
    program().PmuWord = 0x029950;
    struct Case { forms::Combo* list; int index; QString shown; int16_t range; };
    // Each word is built afresh from the register image, not from the previous pick: after range
    // 4, picking 1 in the other list shows 0x028950 with no bit of the 4 left over.
    for (const Case& c : std::vector<Case>{{s().cboCurrent1, 4, QStringLiteral("02A150"), 4},
                                          {s().cboCurrent2, 1, QStringLiteral("028950"), 1},
                                          {s().cboCurrent1, 5, QStringLiteral("02A950"), 5}}) {
        clearLog();
        pick(c.list, c.index);
        EXPECT_TRUE(words().empty());
        EXPECT_EQ(w().Text1->Text(), c.shown);
        EXPECT_EQ(program().RangeIndex, c.range);
    }
    // The settling test's list touches neither the range index nor the WRITE box.
    const QString shown = w().Text1->Text();
    clearLog();
    pick(s().cboFINREG, 2);
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(w().Text1->Text(), shown);
    // Still the 5 left by the last pick in the loop above.
    EXPECT_EQ(program().RangeIndex, 5);
}

// One click on WRITE DAC CODES. The words are the range word, the first code and the second code,
// in that order; a range of -1 leaves the list unpicked.
struct SettleCase {
    const char* what;
    int32_t pmu;
    int range;
    QString first, second;
    std::vector<int32_t> words;
    QString shownFirst, shownSecond;
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.what; }

class Settling : public SettlingTest, public ::testing::WithParamInterface<SettleCase> {};

// Unlike UPDATE, this sequence writes the range once and both codes after it, and it must leave
// the shared range index and the WRITE box as they were.
TEST_P(Settling, WritesRangeFirstCodePauseSecondCode)
{
    const SettleCase& c = GetParam();
    program().PmuWord = c.pmu;
    // May be set before the pick here, since the settling list does not change the range index.
    program().RangeIndex = 2;
    if (c.range >= 0)
        pick(s().cboFINREG, c.range);
    s().txtFINSET1->setText(c.first);
    s().txtFINSET2->setText(c.second);
    const QString write = w().Text1->Text();
    clearLog();
    const int passes = rec.eventPass->passes;
    const float before = rec.clock->seconds;
    s().cmdWRITESET->click();
    EXPECT_EQ(words(), c.words) << c.what;
    EXPECT_EQ(s().Text7->Text(), c.shownFirst) << c.what;
    EXPECT_EQ(s().Text6->Text(), c.shownSecond) << c.what;
    // The panel keeps the two code words it sent; the range word, words[0], is not among them.
    EXPECT_EQ(s().TestWord1, c.words[1]);
    EXPECT_EQ(s().TestWord2, c.words[2]);
    EXPECT_EQ(program().RangeIndex, 2) << c.what;
    EXPECT_EQ(w().Text1->Text(), write) << c.what;
    EXPECT_EQ(rec.eventPass->passes, passes);
    EXPECT_GE(rec.clock->seconds - before, 0.2f);
    EXPECT_LT(rec.clock->seconds - before, 0.3f);
    EXPECT_TRUE(boxes().empty());
}

// The last case shows the different mask: 0x02FFFF without 0x380F is 0x02C7F0, and range 6 adds
// 0x3000 to make 0x02F7F0. The code boxes show eight digits here, against six in the UPDATE test.
INSTANTIATE_TEST_SUITE_P(
    Table, Settling,
    ::testing::Values(
        SettleCase{"defaults", 0x029950, -1, QStringLiteral("0000"), QStringLiteral("8000"),
                   {0x028150, 0x080000, 0x088000}, QStringLiteral("00080000"), QStringLiteral("00088000")},
        SettleCase{"range and codes", 0x029950, 4, QStringLiteral("1000"), QStringLiteral("F000"),
                   {0x02A150, 0x081000, 0x08F000}, QStringLiteral("00081000"), QStringLiteral("0008F000")},
        SettleCase{"bit 14 kept, bits 3..0 cleared", 0x02FFFF, 6, QStringLiteral("ffff"), QStringLiteral("0"),
                   {0x02F7F0, 0x08FFFF, 0x080000}, QStringLiteral("0008FFFF"), QStringLiteral("00080000")}));

struct BoxCase {
    const char* box;
    QString text;
    QString message;   // empty: accepted
    // The box after Enter: an accepted code is rewritten as four upper-case digits, and a refused
    // one is cleared.
    QString after;
};
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.box << " " << ::testing::PrintToString(c.text.toStdString());
}

class CodeBox : public SettlingTest, public ::testing::WithParamInterface<BoxCase> {};

// Enter only checks and tidies the text. No request may go out, whether the code is accepted or
// refused; sending is left to the buttons.
TEST_P(CodeBox, EnterChecksTheCodeAndSendsNothing)
{
    const BoxCase& c = GetParam();
    auto* box = control<forms::Entry>(&w(), QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    clearLog();
    enter(box, c.text);
    EXPECT_TRUE(requestCodes().empty());
    if (c.message.isEmpty()) {
        EXPECT_TRUE(boxes().empty());
    } else {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, c.message);
        EXPECT_EQ(boxes()[0].title, QStringLiteral("Entry Error"));
        EXPECT_EQ(boxes()[0].icon, forms::Icon::Exclamation);
    }
    EXPECT_EQ(box->Text(), c.after);
}

const QString kTooLarge = QStringLiteral("Number too large. Please reenter code between 0 and xFFFF.");
const QString kNotValid = QStringLiteral("Not a valid number. Please reenter it.");

// The value is what counts, not the number of digits typed: 0000FFFF has eight digits and is
// accepted as FFFF, while 10000 is one above the limit and is refused. Empty text counts as not a
// number, not as zero.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeBox,
    ::testing::Values(BoxCase{"txtdin", QStringLiteral("ab"), {}, QStringLiteral("00AB")},
                      BoxCase{"txtdin", QStringLiteral("FFFF"), {}, QStringLiteral("FFFF")},
                      BoxCase{"txtdin", QStringLiteral("10000"), kTooLarge, {}},
                      BoxCase{"txtdin", QStringLiteral("xyz"), kNotValid, {}},
                      BoxCase{"txtFINSET1", QStringLiteral("7"), {}, QStringLiteral("0007")},
                      BoxCase{"txtFINSET1", QStringLiteral("1FFFF"), kTooLarge, {}},
                      BoxCase{"txtFINSET2", QStringLiteral("8000"), {}, QStringLiteral("8000")},
                      BoxCase{"txtFINSET2", QString(), kNotValid, {}},
                      BoxCase{"txtFINSET2", QStringLiteral("0000FFFF"), {}, QStringLiteral("FFFF")}));

struct BadButtonCase {
    const char* box;
    QString text;
    QString message;
};
void PrintTo(const BadButtonCase& c, std::ostream* os)
{
    *os << c.box << " " << ::testing::PrintToString(c.text.toStdString());
}

class BadCodeAtClick : public SettlingTest, public ::testing::WithParamInterface<BadButtonCase> {};

// Covers text that never went through Enter, so the click itself has to check it.
TEST_P(BadCodeAtClick, IsRefusedLikeAnEntryAndNothingIsSent)
{
    const BadButtonCase& c = GetParam();
    auto* box = control<forms::Entry>(&w(), QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    // Setting the text directly skips the check made on Enter and leaves the bad code in place for
    // the button to find.
    box->setText(c.text);
    clearLog();
    (QString::fromLatin1(c.box) == QLatin1String("txtdin") ? s().cmdRangeChange : s().cmdWRITESET)->click();
    // Not even the range word may go out, so the codes are checked before the first write. The
    // txtFINSET2 case shows that this holds for the second code too, although its word is sent
    // last.
    EXPECT_TRUE(requestCodes().empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, c.message);
    EXPECT_EQ(box->Text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Table, BadCodeAtClick,
                         ::testing::Values(BadButtonCase{"txtdin", QString(), kNotValid},
                                           BadButtonCase{"txtdin", QStringLiteral("12345"), kTooLarge},
                                           BadButtonCase{"txtFINSET1", QStringLiteral("g"), kNotValid},
                                           BadButtonCase{"txtFINSET2", QStringLiteral("10000"), kTooLarge}));

TEST_F(SettlingTest, ButtonsReadTheBoxesWithoutEnter)
{
    s().txtdin->setText(QStringLiteral("abcd"));
    s().txtFINSET1->setText(QStringLiteral("1"));
    s().txtFINSET2->setText(QStringLiteral("fffe"));
    clearLog();
    s().cmdRangeChange->click();
    s().cmdWRITESET->click();
    const std::vector<int32_t> sent = words();
    // Three words from each button, in click order: 0 to 2 belong to UPDATE and 3 to 5 to WRITE
    // DAC CODES. Items 0 and 3 are the range words, so the codes are found at 1, 4 and 5.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[1], 0x08ABCD);
    EXPECT_EQ(sent[4], 0x080001);
    EXPECT_EQ(sent[5], 0x08FFFE);
    EXPECT_EQ(s().txtdin->Text(), QStringLiteral("abcd")) << "a button does not rewrite the box";
}

TEST_F(SettlingTest, TabHidesTheRunSettingsAndShowsThemAgain)
{
    w().show();
    // The fixture already left the window on tab 2, so it goes to tab 0 first to make the return a
    // real change of tab.
    w().SSTab1->setTab(0);
    w().SSTab1->setTab(2);
    // isHidden tells whether the control itself was hidden, whatever the state of its parents, so
    // it shows that the tab change acted on these very controls.
    for (const char* name : {"fraVref", "Check1", "cmdCOPYTOCLIP"})
        EXPECT_TRUE(control<QWidget>(&w(), QString::fromLatin1(name))->isHidden()) << name;
    EXPECT_TRUE(s().fraRangeChange->isVisible());
    EXPECT_TRUE(s().fraSettling->isVisible());
    // Leaving for a different tab than the one it came from shows that the settings come back for
    // tab 1 as well.
    w().SSTab1->setTab(1);
    for (const char* name : {"fraVref", "Check1", "cmdCOPYTOCLIP"})
        EXPECT_FALSE(control<QWidget>(&w(), QString::fromLatin1(name))->isHidden()) << name;
}

}  // namespace
