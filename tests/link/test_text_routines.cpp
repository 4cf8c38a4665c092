#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "platform/forms/controls.h"
#include "support/recording_services.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* in;
    const char* out;
};

TEST(NormaliseHex, RewritesByLength)
{
    // The length decides, not the content: one to three characters are padded to four, eight are
    // cut to the last four, so 12345678 becomes 5678, and the other lengths here keep their
    // characters. There is no digit check, hence x becomes 000X.
    const TextCase cases[] = {
        {"", ""},         {"a", "000A"},         {"ab", "00AB"},      {"abc", "0ABC"},
        {"abcd", "ABCD"}, {"0ffff", "0FFFF"},    {"123456", "123456"}, {"1234567", "1234567"},
        {"0000abcd", "ABCD"}, {"12345678", "5678"}, {"123456789", "123456789"}, {"x", "000X"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.in);
        const QString returned = text::NormaliseHex(text);
        EXPECT_EQ(text, QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(returned, text) << c.in;
    }
}

TEST(HexPad, PadsAndKeepsWideValues)
{
    // The width is a minimum: 0xABC at 4 gives 0ABC, while 0x12345 at 4 keeps its five digits. A
    // negative value gives an empty text.
    struct Case { int32_t value; int16_t width; const char* out; };
    const Case cases[] = {
        {0x29950, 6, "029950"}, {0, 6, "000000"}, {0xABC, 4, "0ABC"}, {0xFFFF, 4, "FFFF"},
        {0x820000, 6, "820000"}, {-1, 6, ""}, {-0x7FFFFFFF, 4, ""}, {0x1234567, 6, "1234567"},
        {0x12345, 4, "12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::HexPad(c.value, c.width), QString::fromLatin1(c.out)) << c.value;
}

TEST(NumberToHex, PadsToLengthAndKeepsAllDigits)
{
    struct Case { int32_t value; int16_t length; const char* out; };
    const Case cases[] = {
        {0x029950, 6, "029950"}, {0xABC, 4, "0ABC"}, {0, 6, "000000"},
        {0x810000, 6, "810000"}, {0xFFFFFF, 6, "FFFFFF"}, {0x1000000, 6, "1000000"},
        {0x12345, 4, "12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::NumberToHex(c.value, c.length), QString::fromLatin1(c.out)) << c.value;
}

TEST(ListTextBlock, JoinsItemsEachEndedByCrLf)
{
    forms::ListBox list(nullptr, QStringLiteral("List1"));
    EXPECT_EQ(text::ListTextBlock(list), QString());
    list.AddItem(QStringLiteral("a\tb"));
    list.AddItem(QStringLiteral("c"));
    EXPECT_EQ(text::ListTextBlock(list), QStringLiteral("a\tb\r\nc\r\n"));
}

TEST(ParseDecimal, ReadsAFiniteNumberOrNothing)
{
    // 1e999 has the form of a number but overflows to infinity, so it is refused like inf.
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = {
        {"5", 5.0}, {" -2.5 ", -2.5}, {"1e3", 1000.0}, {"0.4", 0.4}, {"", std::nullopt}, {"abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::parseDecimal(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ParseSingle, ReadsANumberThatSinglePrecisionHolds)
{
    struct Case { const char* text; std::optional<float> value; };
    const Case cases[] = {
        {"5", 5.0f}, {" -2.5 ", -2.5f}, {"0.4", 0.4f}, {"-12.8125", -12.8125f}, {"3e38", 3e38f},
        {"1e39", std::nullopt}, {"-1e60", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::parseSingle(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ParseHex, ReadsTheWholeTextAsAnUnsigned32BitNumber)
{
    EXPECT_EQ(text::parseHex(QStringLiteral("fFf")), 0xFFFu);
    EXPECT_EQ(text::parseHex(QStringLiteral("FFFFFFFF")), 0xFFFFFFFFu);
    // The limit is on the value, not the length: twelve digits pass when the leading ones are
    // zero, while 100000000 needs 33 bits and fails.
    EXPECT_EQ(text::parseHex(QStringLiteral("00000000FFFF")), 0xFFFFu);
    EXPECT_FALSE(text::parseHex(QStringLiteral("")));
    EXPECT_FALSE(text::parseHex(QStringLiteral("100000000")));
    EXPECT_FALSE(text::parseHex(QStringLiteral("12 3")));
    EXPECT_FALSE(text::parseHex(QStringLiteral("0x12")));
    EXPECT_FALSE(text::parseHex(QStringLiteral("-1")));
}

// The code entry procedure on a box with maximum 0xFFFF.
class HexEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 50);
        box = new forms::Entry(&window, QStringLiteral("txtCode"));
        other = new forms::Entry(&window, QStringLiteral("txtOther"));
        other->move(0, 25);
        // The handler goes through this, so a test may replace range after SetUp and the next key
        // press uses the new one.
        box->KeyPress = [this](int& key) {
            entry::hexEntryKeyPress(*box, key, boxes, range, [this](uint32_t v) { accepted.push_back(v); });
        };
    }
    // setText sends no key event; the procedure sees the text when Return arrives.
    void type(const QString& text, bool enter = true)
    {
        box->setText(text);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
    }

    // Parent of both entries, so Qt deletes them with it.
    QWidget window;
    forms::Entry* box;
    forms::Entry* other;
    forms::RecordingMessageBoxes boxes;
    entry::HexRange range{0xFFFF, std::nullopt, QStringLiteral("Number too large. Please reenter code between 0 and xFFFF.")};
    std::vector<uint32_t> accepted;
};

TEST_F(HexEntry, AcceptsNormalisesOrRefuses)
{
    // A null message marks an accepted text, and value counts only then; -1 fills the refused
    // rows. FFFFFFFF has to be judged as it was typed: cut to its last four digits first, it would
    // be FFFF and pass.
    struct Case { const char* typed; const char* message; const char* textAfter; int64_t value; };
    const Case cases[] = {
        {"fff", nullptr, "0FFF", 0xFFF},
        {"0000ABCD", nullptr, "ABCD", 0xABCD},
        {"ffff", nullptr, "FFFF", 0xFFFF},
        {"0", nullptr, "0000", 0},
        {"", "Not a valid number. Please reenter it.", "", -1},
        {"12g", "Not a valid number. Please reenter it.", "", -1},
        {"123456789", "Not a valid number. Please reenter it.", "", -1},
        {"10000", "Number too large. Please reenter code between 0 and xFFFF.", "", -1},
        {"FFFFFFFF", "Number too large. Please reenter code between 0 and xFFFF.", "", -1},
        {"80000000", "Number too large. Please reenter code between 0 and xFFFF.", "", -1},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        accepted.clear();
        other->setFocus();
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.textAfter)) << c.typed;
        if (c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
            EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Entry Error"));
            EXPECT_EQ(boxes.shown[0].icon, forms::Icon::Exclamation);
            EXPECT_TRUE(accepted.empty()) << c.typed;
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.typed;
            ASSERT_EQ(accepted.size(), 1u) << c.typed;
            EXPECT_EQ(accepted[0], static_cast<uint32_t>(c.value)) << c.typed;
        }
    }
}

TEST_F(HexEntry, RefusedBoxGetsTheFocusBack)
{
    window.show();
    other->setFocus();
    // Without this, a focus that had not left the box would pass the last check.
    ASSERT_EQ(window.focusWidget(), other);
    type(QStringLiteral("zz"));
    EXPECT_EQ(window.focusWidget(), box);
}

TEST_F(HexEntry, TextWithoutEnterIsNeitherCheckedNorActedOn)
{
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("zz1"));
    EXPECT_EQ(box->Text(), QStringLiteral("zz1"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(accepted.empty());
}

TEST_F(HexEntry, MinimumRefusesBelowIt)
{
    range = {0xFF, 0x10, QStringLiteral("Number too small.")};
    // 0xF is 15, below the minimum of 16; the 10 typed later is 16 itself, so the minimum is
    // accepted.
    type(QStringLiteral("f"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Number too small."));
    type(QStringLiteral("10"));
    EXPECT_EQ(accepted, (std::vector<uint32_t>{0x10}));
}

}  // namespace
