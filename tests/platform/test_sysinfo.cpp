/*
 * Exercises an in-memory registry, file lookups and program starts through the sysinfo interfaces.
 * The registry tests fill a MemoryRegistry, open a key to get a handle, query through that handle
 * and close it, so each step depends on the one before. The file tests write real files with
 * chosen permissions into a temporary folder and compare what exists with what may be started. The
 * rest check a starter that keeps lists of successes and failures, and the bundle of services that
 * desktopSystem returns.
 */
#include "platform/sysinfo/sysinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using sysinfo::kLocalMachine;

TEST(MemoryRegistry, OpensQueriesAndClosesLikeTheSystemRegistry)
{
    sysinfo::MemoryRegistry r;
    r.setText(kLocalMachine, "SOFTWARE\\Tool", "Path", "C:\\t.exe");
    // Four different bytes make the order visible: the query below must return {4, 3, 2, 1},
    // lowest byte first.
    r.setNumber(kLocalMachine, "SOFTWARE\\Tool", "Count", 0x01020304);

    uint32_t handle = 0;
    // Key names match whatever their case, but only under the root they were stored in.
    EXPECT_EQ(r.RegOpenKeyExA(kLocalMachine, "SOFTWARE\\Missing", 0, 0x2003F, &handle), sysinfo::kFileNotFound);
    EXPECT_EQ(r.RegOpenKeyExA(sysinfo::kCurrentUser, "SOFTWARE\\Tool", 0, 0x2003F, &handle), sysinfo::kFileNotFound);
    ASSERT_EQ(r.RegOpenKeyExA(kLocalMachine, "software\\TOOL", 0, 0x2003F, &handle), sysinfo::kSuccess);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(r.openKeys(), 1);

    // The size goes in as the buffer's capacity and comes back as the value's size, so each case
    // holds both.
    struct Case { const char* name; uint32_t bufferSize; long result; uint32_t type, size; std::vector<uint8_t> bytes; };
    // The text has eight characters and a closing zero, so 9 bytes just fit, while 8 give
    // kMoreData and report the 9 needed. An unknown name leaves type and size as passed in.
    const Case cases[] = {
        {"PATH", 64, sysinfo::kSuccess, sysinfo::kTypeText, 9, {'C', ':', '\\', 't', '.', 'e', 'x', 'e', 0}},
        {"path", 9, sysinfo::kSuccess, sysinfo::kTypeText, 9, {'C', ':', '\\', 't', '.', 'e', 'x', 'e', 0}},
        {"Path", 8, sysinfo::kMoreData, sysinfo::kTypeText, 9, {}},
        {"Count", 4, sysinfo::kSuccess, sysinfo::kTypeNumber, 4, {4, 3, 2, 1}},
        {"Nothing", 64, sysinfo::kFileNotFound, 0, 64, {}},
    };
    for (const auto& c : cases) {
        // The 0xEE filling shows whether a refused query wrote anything.
        std::vector<uint8_t> buffer(c.bufferSize, 0xEE);
        uint32_t size = c.bufferSize;
        uint32_t type = 0;
        EXPECT_EQ(r.RegQueryValueExA(handle, c.name, nullptr, &type, buffer.data(), &size), c.result) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        if (c.result == sysinfo::kSuccess)
            EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + size), c.bytes) << c.name;
        else
            EXPECT_EQ(buffer, std::vector<uint8_t>(c.bufferSize, 0xEE)) << c.name << ": buffer untouched";
    }

    EXPECT_EQ(r.RegCloseKey(handle), sysinfo::kSuccess);
    EXPECT_EQ(r.openKeys(), 0);
    // A closed handle is dead for a second close and for queries alike.
    EXPECT_EQ(r.RegCloseKey(handle), sysinfo::kInvalidHandle);
    uint32_t type = 0, size = 4;
    uint8_t buffer[4];
    EXPECT_EQ(r.RegQueryValueExA(handle, "Path", nullptr, &type, buffer, &size), sysinfo::kInvalidHandle);
}

TEST(MemoryRegistry, EveryOpenGetsItsOwnHandle)
{
    sysinfo::MemoryRegistry r;
    r.addKey(kLocalMachine, "A");
    uint32_t h1 = 0, h2 = 0;
    ASSERT_EQ(r.RegOpenKeyExA(kLocalMachine, "A", 0, 0, &h1), 0);
    ASSERT_EQ(r.RegOpenKeyExA(kLocalMachine, "A", 0, 0, &h2), 0);
    EXPECT_NE(h1, h2);
    EXPECT_EQ(r.openKeys(), 2);
    r.RegCloseKey(h1);
    EXPECT_EQ(r.openKeys(), 1);
    // Two opens and one close give three entries, so index 2 is the close and carries h1.
    ASSERT_EQ(r.calls().size(), 3u);
    EXPECT_EQ(r.calls()[0].what, "open");
    EXPECT_EQ(r.calls()[2].what, "close");
    EXPECT_EQ(r.calls()[2].handle, h1);
}

class DesktopFilesAndStarts : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so nothing is written
    // without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString make(const QString& name, bool executable)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perms |= QFile::ExeOwner;
        // The permissions are replaced as a whole, so the owner's execute bit depends on the
        // argument alone.
        f.setPermissions(perms);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(DesktopFilesAndStarts, OnlyAnExistingExecutableFileMayBeStarted)
{
    const QString plain = make(QStringLiteral("plain.txt"), false);
    const QString tool = make(QStringLiteral("tool"), true);
    struct Case { const char* what; QString path; bool exists, startable; };
    // A folder counts as not existing here, and a path with arguments added is looked up
    // literally, so it names no file.
    const Case cases[] = {
        {"plain file", plain, true, false},
        {"executable file", tool, true, true},
        {"folder", dir.path(), false, false},
        {"missing", dir.filePath(QStringLiteral("gone")), false, false},
        {"empty", QString(), false, false},
        {"a command line is not a path", tool + QStringLiteral(" --help"), false, false},
        {"nor is a shell command", QStringLiteral("sh -c true"), false, false},
        {"folder and tool name with a backslash", dir.path() + QStringLiteral("\\MSINFO32.EXE"), false, false},
    };
    sysinfo::DesktopFiles files;
    sysinfo::DesktopStarter starter;
    for (const auto& c : cases) {
        EXPECT_EQ(files.exists(c.path), c.exists) << c.what;
        EXPECT_EQ(sysinfo::DesktopStarter::startable(c.path), c.startable) << c.what;
        // Only refusals are started here: nothing runs.
        if (!c.startable) {
            EXPECT_FALSE(starter.start(c.path)) << c.what;
        }
    }
}

TEST(RecordingStarter, RecordsStartsAndFailures)
{
    sysinfo::RecordingStarter s;
    EXPECT_TRUE(s.start(QStringLiteral("C:\\a.exe")));
    // An empty path is refused even while succeed is true, and is still listed as failed.
    EXPECT_FALSE(s.start(QString()));
    s.succeed = false;
    EXPECT_FALSE(s.start(QStringLiteral("C:\\b.exe")));
    EXPECT_EQ(s.started, (std::vector<QString>{QStringLiteral("C:\\a.exe")}));
    EXPECT_EQ(s.failed, (std::vector<QString>{QString(), QStringLiteral("C:\\b.exe")}));
}

TEST(DesktopSystem, HasAnEmptyRegistry)
{
    sysinfo::System system = sysinfo::desktopSystem();
    // Fatal on purpose, because the registry pointer is used next.
    ASSERT_TRUE(system.registry && system.files && system.starter);
    uint32_t handle = 0;
    EXPECT_EQ(system.registry->RegOpenKeyExA(kLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0, 0x2003F,
                                             &handle),
              sysinfo::kFileNotFound);
}

}  // namespace
