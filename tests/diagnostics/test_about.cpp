#include "diagnostics/about_box.h"
#include "platform/sysinfo/sysinfo.h"
#include "support/fixture.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The two places of the lookup differ in what they hold: the first gives the full path of the tool
// in its PATH value, the second only a folder in its MSINFO value, to which the file name is
// added.
const std::string kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const QString kMessage = QStringLiteral("System Information Is Unavailable At This Time");

// The parts are joined as plain decimal numbers, without padding: 10, 12 and 345 give 10.12.345.
TEST(AboutVersion, MajorMinorRevisionInDecimal)
{
    struct Case { int major, minor, revision; const char* text; };
    const Case cases[] = {
        {2, 3, 1, "Version 2.3.1"},
        {0, 0, 0, "Version 0.0.0"},
        {10, 12, 345, "Version 10.12.345"},
        {1, 0, 7, "Version 1.0.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(about::versionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text));
}

class About : public ProgramFixture {
protected:
    // The base setup comes first, because fresh() reaches the box through the program.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        fresh();
    }
    // A new set of stand-ins, handed to the box as it stands now.
    void fresh()
    {
        // New objects rather than cleared ones: stored keys, recorded calls and started tools all
        // begin empty, and the box gets the same instances that the test holds.
        reg = std::make_shared<sysinfo::MemoryRegistry>();
        files = std::make_shared<sysinfo::KnownFiles>();
        starter = std::make_shared<sysinfo::RecordingStarter>();
        box().setSystem({reg, files, starter});
    }
    frmAbout& box() { return program().frmAbout(); }
    // Counts only boxes with this text, so another message shown by the program does not disturb
    // the result.
    int messages() const
    {
        int n = 0;
        for (const auto& b : rec.boxes->shown)
            if (b.text == kMessage)
                ++n;
        return n;
    }

    // Shared with the box: the test fills these before a click and reads them after it.
    std::shared_ptr<sysinfo::MemoryRegistry> reg;
    std::shared_ptr<sysinfo::KnownFiles> files;
    std::shared_ptr<sysinfo::RecordingStarter> starter;
};

// The form carries placeholder captions from its design. Loading must put the program's title and
// version in their place, which is why the old texts are also checked to be gone.
TEST_F(About, LoadReplacesTheDesignCaptions)
{
    frmAbout& a = box();
    const QString& title = program().services().applicationTitle;
    EXPECT_EQ(a.windowTitle(), QStringLiteral("About ") + title);
    EXPECT_EQ(a.lblTitle->Caption(), title);
    EXPECT_EQ(a.lblVersion->Caption(), about::versionText(about::kMajor, about::kMinor, about::kRevision));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+$")).match(a.lblVersion->Caption()).hasMatch());
    for (const QString& design : {QStringLiteral("About MyApp"), QStringLiteral("QX7310 Evaluation Software"),
                                  QStringLiteral("Preliminary Version")}) {
        EXPECT_NE(a.windowTitle(), design);
        EXPECT_NE(a.lblTitle->Caption(), design);
        EXPECT_NE(a.lblVersion->Caption(), design);
    }
    // The disclaimer is emptied on load, while the description must keep some text and stay on one
    // line.
    EXPECT_TRUE(a.lblDisclaimer->Caption().isEmpty());
    EXPECT_FALSE(a.lblDescription->Caption().isEmpty());
    EXPECT_FALSE(a.lblDescription->Caption().contains(QLatin1Char('\n')));
    EXPECT_EQ(a.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(a.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    EXPECT_FALSE(a.picIcon->pixmap().isNull());
    // Loading alone must not run the lookup, so its message cannot be the last one shown.
    EXPECT_TRUE(rec.boxes->shown.empty() || rec.boxes->shown.back().text != kMessage);
}

TEST_F(About, OkUnloadsTheBoxAndTheNextUseLoadsItAgain)
{
    box().showModeless();
    box().cmdOK->click();
    // Asked of the registry, not through box(), because reaching for the box would load it again
    // and hide the result.
    EXPECT_FALSE(program().registry().isLoaded<frmAbout>());
    flushDeletes();
    // Using the box loads it with its captions set but does not show it; showing remains a
    // separate step.
    frmAbout& again = box();
    EXPECT_EQ(again.windowTitle(), QStringLiteral("About ") + program().services().applicationTitle);
    EXPECT_FALSE(again.isVisible());
}

// Every road through the lookup: what starts, and when the one message appears.
TEST_F(About, SystemInfoStartsTheToolOrShowsTheMessage)
{
    // One road: what the registry and the file list hold, whether the starter refuses, and then
    // the expected tool paths and number of messages. A road ends either in one started tool or in
    // one message.
    struct Case {
        const char* what;
        std::function<void(sysinfo::MemoryRegistry&, std::set<QString>&)> setup;
        bool startFails;
        std::vector<QString> started;
        int messages;
    };
    const std::vector<Case> cases = {
        {"PATH present, second key absent",
         [](auto& r, auto& f) {
             // The path must be in the registry and the file must be known as well; one without
             // the other starts nothing.
             r.setText(sysinfo::kLocalMachine, kToolKey, "PATH", "C:\\Program Files\\Common Files\\msinfo32.exe");
             f.insert("C:\\Program Files\\Common Files\\msinfo32.exe");
         },
         false, {"C:\\Program Files\\Common Files\\msinfo32.exe"}, 0},
        {"PATH wins over the second key",
         [](auto& r, auto& f) {
             // Both places are valid here, so the started path shows which one was preferred.
             r.setText(sysinfo::kLocalMachine, kToolKey, "PATH", "C:\\A\\msinfo32.exe");
             r.setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "C:\\B");
             f.insert("C:\\A\\msinfo32.exe");
             f.insert("C:\\B\\MSINFO32.EXE");
         },
         false, {"C:\\A\\msinfo32.exe"}, 0},
        {"PATH stored without its closing zero",
         [](auto& r, auto& f) {
             // The last argument leaves out the closing zero. The reader must drop a zero only if
             // there is one, or the path would lose its final letter.
             r.setText(sysinfo::kLocalMachine, kToolKey, "PATH", "C:\\T\\msinfo32.exe", false);
             f.insert("C:\\T\\msinfo32.exe");
         },
         false, {"C:\\T\\msinfo32.exe"}, 0},
        {"key and value names in other letter case",
         [](auto& r, auto& f) {
             // Registry key and value names are matched without regard to letter case.
             r.setText(sysinfo::kLocalMachine, "software\\microsoft\\shared tools\\msinfo", "Path", "C:\\L\\m.exe");
             f.insert("C:\\L\\m.exe");
         },
         false, {"C:\\L\\m.exe"}, 0},
        {"PATH present but the start fails; the second key is not tried",
         [](auto& r, auto& f) {
             // Once PATH has been read, the choice is made: a failed start leads to the message
             // although the second place holds a usable tool.
             r.setText(sysinfo::kLocalMachine, kToolKey, "PATH", "C:\\A\\msinfo32.exe");
             r.setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "C:\\B");
             f.insert("C:\\A\\msinfo32.exe");
             f.insert("C:\\B\\MSINFO32.EXE");
         },
         true, {}, 1},
        {"PATH names no file",
         [](auto& r, auto&) { r.setText(sysinfo::kLocalMachine, kToolKey, "PATH", "C:\\Gone\\msinfo32.exe"); },
         false, {}, 1},
        {"only the folder key, tool in it",
         [](auto& r, auto& f) {
             // The value is a folder, so the expected path is that folder, a backslash and
             // MSINFO32.EXE.
             r.setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "C:\\Program Files\\Common Files\\MSInfo");
             f.insert("C:\\Program Files\\Common Files\\MSInfo\\MSINFO32.EXE");
         },
         false, {"C:\\Program Files\\Common Files\\MSInfo\\MSINFO32.EXE"}, 0},
        {"only the folder key, no tool in it",
         [](auto& r, auto& f) {
             // The folder holds another file, which is not enough: the tool is looked for by its
             // own name.
             r.setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "C:\\Empty");
             f.insert("C:\\Empty\\other.exe");
         },
         false, {}, 1},
        {"first key without a PATH value falls to the folder key",
         [](auto& r, auto& f) {
             // The first key opens but its PATH query fails. That counts as not found, just like a
             // missing key, and the lookup moves on.
             r.setText(sysinfo::kLocalMachine, kToolKey, "Other", "C:\\X\\x.exe");
             r.setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "D:\\Tools");
             f.insert("D:\\Tools\\MSINFO32.EXE");
         },
         false, {"D:\\Tools\\MSINFO32.EXE"}, 0},
        {"keys under another root are not the machine's",
         [](auto& r, auto& f) {
             // The same key under the user's root must be passed over, since the lookup opens keys
             // of the local machine only.
             r.setText(sysinfo::kCurrentUser, kToolKey, "PATH", "C:\\U\\msinfo32.exe");
             f.insert("C:\\U\\msinfo32.exe");
         },
         false, {}, 1},
        {"PATH of another type reads as found with an empty path",
         [](auto& r, auto& f) {
             // The query succeeds but this type is not turned into text, so the path stays empty.
             // Because the value counts as found, the second key is not tried and the message
             // appears, even though a tool is there.
             r.setText(sysinfo::kLocalMachine, kToolKey, "PATH", "%ProgramFiles%\\msinfo32.exe", true,
                       sysinfo::kTypeExpandText);
             r.setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "C:\\B");
             f.insert("C:\\B\\MSINFO32.EXE");
         },
         false, {}, 1},
        {"PATH stored as a number",
         [](auto& r, auto&) { r.setNumber(sysinfo::kLocalMachine, kToolKey, "PATH", 0x12345678); }, false, {}, 1},
        {"PATH longer than the buffer is not read",
         [](auto& r, auto& f) {
             // 1100 characters do not fit the buffer of 1024 bytes, so the query fails. Unlike a
             // value of the wrong type this is not found, and the second key gets its turn.
             r.setText(sysinfo::kLocalMachine, kToolKey, "PATH", std::string(1100, 'a'));
             r.setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "C:\\B");
             f.insert("C:\\B\\MSINFO32.EXE");
         },
         false, {"C:\\B\\MSINFO32.EXE"}, 0},
        {"neither key", [](auto&, auto&) {}, false, {}, 1},
    };
    for (const auto& c : cases) {
        make({});
        fresh();
        c.setup(*reg, files->paths);
        starter->succeed = !c.startFails;
        box().cmdSysInfo->click();
        EXPECT_EQ(starter->started, c.started) << c.what;
        EXPECT_EQ(messages(), c.messages) << c.what;
        // Each opened key must be closed again on every road, including those where a query or the
        // start fails.
        EXPECT_EQ(reg->openKeys(), 0) << c.what;
        // The root, options and access must be the same for each key that is opened, whichever
        // road the case takes.
        for (const auto& call : reg->calls()) {
            if (call.what == "open") {
                EXPECT_EQ(call.root, sysinfo::kLocalMachine) << c.what;
                EXPECT_EQ(call.options, 0u) << c.what;
                EXPECT_EQ(call.access, 0x2003Fu) << c.what;
            }
        }
        // The look of the box is checked only where a message is expected; the last box shown is
        // then that message.
        if (c.messages) {
            const forms::ShownBox& shown = rec.boxes->shown.back();
            EXPECT_EQ(shown.title, program().services().applicationTitle) << c.what;
            EXPECT_EQ(shown.icon, forms::Icon::None) << c.what;
            EXPECT_EQ(shown.buttons, forms::Buttons::Ok) << c.what;
        }
    }
}

TEST_F(About, TheLookupAsksTheTwoKeysInOrder)
{
    reg->setText(sysinfo::kLocalMachine, kLocationKey, "MSINFO", "C:\\B");
    files->paths.insert("C:\\B\\MSINFO32.EXE");
    box().cmdSysInfo->click();
    std::vector<std::string> asked;
    // Closing calls are left out, so the list compares only the order of opens and queries.
    for (const auto& call : reg->calls())
        if (call.what != "close")
            asked.push_back(call.what + " " + call.name);
    // The first key is missing, so its open fails and no PATH query follows; the second is opened
    // and queried once.
    EXPECT_EQ(asked, (std::vector<std::string>{"open " + kToolKey, "open " + kLocationKey, "query MSINFO"}));
    for (const auto& call : reg->calls()) {
        if (call.what == "query") {
            // The size offered to the query sets the longest text that can be read: 1023
            // characters and a closing zero.
            EXPECT_EQ(call.bufferSize, 1024u);
        }
    }
}

TEST_F(About, NeitherKeyGivesTheMessageOncePerClick)
{
    // The lookup runs anew on each click: after three clicks there are three messages, not one
    // remembered failure.
    for (int click = 1; click <= 3; ++click) {
        box().cmdSysInfo->click();
        EXPECT_EQ(messages(), click);
    }
    EXPECT_TRUE(starter->started.empty());
}

// On this machine there is no such registry or tool: the real services take the failure road.
TEST_F(About, TheDesktopSystemFindsNoToolAndSaysSo)
{
    make({});
    box().setSystem(sysinfo::desktopSystem());
    box().cmdSysInfo->click();
    EXPECT_EQ(messages(), 1);
}

// Goes to the read of one value directly, without the choice between two keys. The result tells
// whether the query worked, and the text is handed back through the last argument.
TEST_F(About, GetKeyValueReadsTextAndNumbers)
{
    // The text starts as "keep" to tell three outcomes apart: replaced by the value, emptied by a
    // failure, or left alone because the type is not converted.
    struct Case {
        const char* what;
        std::function<void(sysinfo::MemoryRegistry&)> store;
        bool found;
        QString text;             // value text afterwards; the caller passed "keep"
    };
    // The limits of the buffer: 1023 characters and a zero make 1024 bytes and fit, 1024 and a
    // zero make 1025 and fail. A number is stored lowest byte first and written from the last byte
    // back, two digits each. 0x00ABCDEF is stored as EF CD AB 00; its last byte is dropped like a
    // closing zero, which leaves ABCDEF.
    const std::vector<Case> cases = {
        {"text with its closing zero",
         [](auto& r) { r.setText(sysinfo::kLocalMachine, "K", "V", "C:\\dir\\tool.exe", true); }, true,
         "C:\\dir\\tool.exe"},
        {"text without a closing zero", [](auto& r) { r.setText(sysinfo::kLocalMachine, "K", "V", "abc", false); },
         true, "abc"},
        {"empty text", [](auto& r) { r.setText(sysinfo::kLocalMachine, "K", "V", "", true); }, true, ""},
        {"text of 1023 characters and its zero fills the buffer",
         [](auto& r) { r.setText(sysinfo::kLocalMachine, "K", "V", std::string(1023, 'x'), true); }, true,
         QString(1023, QLatin1Char('x'))},
        {"text one byte too long for the buffer",
         [](auto& r) { r.setText(sysinfo::kLocalMachine, "K", "V", std::string(1024, 'x'), true); }, false, ""},
        {"number", [](auto& r) { r.setNumber(sysinfo::kLocalMachine, "K", "V", 0x12345678); }, true, "&h12345678"},
        {"number with small bytes", [](auto& r) { r.setNumber(sysinfo::kLocalMachine, "K", "V", 0x0A0B0C0D); },
         true, "&h0A0B0C0D"},
        {"number whose top byte is zero loses it with the closing-zero rule",
         [](auto& r) { r.setNumber(sysinfo::kLocalMachine, "K", "V", 0x00ABCDEF); }, true, "&hABCDEF"},
        {"binary leaves the caller's text",
         [](auto& r) { r.setBytes(sysinfo::kLocalMachine, "K", "V", sysinfo::kTypeBinary, {1, 2, 3}); }, true,
         "keep"},
        {"missing key", [](auto&) {}, false, ""},
        {"missing value", [](auto& r) { r.setText(sysinfo::kLocalMachine, "K", "Other", "x"); }, false, ""},
        {"key without values", [](auto& r) { r.addKey(sysinfo::kLocalMachine, "K"); }, false, ""},
    };
    for (const auto& c : cases) {
        // A new registry for each case, so that key K of the case before cannot be found by the
        // ones that expect it missing.
        fresh();
        c.store(*reg);
        QString text = QStringLiteral("keep");
        const bool found = box().GetKeyValue(sysinfo::kLocalMachine, QStringLiteral("K"), QStringLiteral("V"), text);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        // The key must be closed whether or not the value was found.
        EXPECT_EQ(reg->openKeys(), 0) << c.what;
    }
}

// Tests the conversion alone, on raw bytes. At most one zero at the end is removed, and before the
// type is looked at: the number 0x100 is 00 01 00 00, becomes 00 01 00 and reads backwards as
// 000100. Zeros inside a text stay.
TEST(AboutValueText, ByType)
{
    // No text at all means that the type is not converted, which differs from an empty text.
    // GetKeyValue then leaves the caller's string as it was.
    struct Case { const char* what; uint32_t type; QByteArray bytes; std::optional<QString> text; };
    const Case cases[] = {
        {"text and zero", sysinfo::kTypeText, QByteArray("ab\0", 3), QStringLiteral("ab")},
        {"text", sysinfo::kTypeText, QByteArray("ab"), QStringLiteral("ab")},
        {"only a zero", sysinfo::kTypeText, QByteArray("\0", 1), QString()},
        {"nothing", sysinfo::kTypeText, QByteArray(), QString()},
        {"inner zero kept", sysinfo::kTypeText, QByteArray("a\0b", 3), QString::fromLatin1("a\0b", 3)},
        {"number", sysinfo::kTypeNumber, QByteArray("\x78\x56\x34\x12", 4), QStringLiteral("&h12345678")},
        {"number 0x100", sysinfo::kTypeNumber, QByteArray("\x00\x01\x00\x00", 4), QStringLiteral("&h000100")},
        {"expand text", sysinfo::kTypeExpandText, QByteArray("ab"), std::nullopt},
        {"binary", sysinfo::kTypeBinary, QByteArray("ab"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(about::valueText(c.type, c.bytes), c.text) << c.what;
}

}  // namespace
