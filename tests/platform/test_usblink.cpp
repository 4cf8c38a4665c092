// The link library's four calls: argument rules, statuses, log, trace and fault injection.
#include "platform/simboard/simboard.h"
#include "platform/usblink/trace.h"
#include "platform/usblink/usblink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using usblink::Call;
using usblink::Record;
using usblink::UsbLink;

namespace {

namespace fs = std::filesystem;

// A fresh folder for files a test writes, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place with a unique ending, so it needs a
        // writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "qx-link-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // Removes the folder with all its contents. Tests that trace into it declare the folder before
    // the link, so the link is destroyed first and has finished with its file by then.
    ~TempFolder() { fs::remove_all(path_); }
    fs::path file(const std::string& name, const std::string& text) const
    {
        const fs::path p = path_ / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the line endings as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    fs::path path() const { return path_; }

private:
    fs::path path_;
};

// Reads a file as lines without their newlines. A file that can't be opened gives an empty list,
// so a missing trace shows up as a failed comparison.
std::vector<std::string> linesOf(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Download_Firmware takes a bare byte pointer with no length, so the path must carry its own
// closing zero. An empty path becomes a single zero byte.
std::vector<uint8_t> pathBytes(const std::string& path)
{
    std::vector<uint8_t> bytes(path.begin(), path.end());
    bytes.push_back(0);
    return bytes;
}

// Formats as the trace does, in upper case and padded to at least four digits: 0xB becomes 000B.
std::string hex4(int32_t n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(n));
    return text;
}

// Sets or removes an environment variable for one test and puts it back afterwards.
class EnvSetting {
public:
    EnvSetting(const char* name, std::optional<std::string> value)
        : name_(name)
    {
        // The old value is copied before the variable changes, because setenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Restores the state found at construction. A variable that was unset is removed again, not
    // left behind as an empty one.
    ~EnvSetting()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set at all, which differs from being set to an empty text.
    std::optional<std::string> old_;
};

// A link on a simulated board, searched, connected and with the firmware loaded.
struct Connected {
    // Makes the three calls in the order the link demands: the search supplies the board name,
    // connecting with that name supplies the handle, and the download needs the handle. The
    // statuses are not checked here; the log test confirms that all three are 0. Each call also
    // leaves a record, so a test that counts records starts from three.
    explicit Connected(std::string trace = {})
        : board(std::make_shared<simboard::SimBoard>()),
          link(board, std::move(trace))
    {
        int16_t count = 0;
        link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data());
        link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle);
        const auto path = pathBytes(QX_FIRMWARE_FILE);
        link.Download_Firmware(handle, path.data());
    }
    // Declared before the link because members are built in this order and the link is given the
    // board. Keeping it here lets tests look at the board's state behind the link's back.
    std::shared_ptr<simboard::SimBoard> board;
    UsbLink link;
    // Filled by the search; its first byte is the board name that Connect asks for.
    std::array<uint8_t, 128> buffer{};
    int32_t handle = 0;
};

// --- no board attached ---

TEST(UsbLinkAbsent, SearchFindsNoBoardAndLeavesTheBufferAlone)
{
    UsbLink link(nullptr);
    // Both start values differ from the expected outcome: the count must be written as 0, while
    // the buffer must keep its 0xAA.
    int16_t count = 7;
    std::array<uint8_t, 128> buffer{};
    buffer.fill(0xAA);
    EXPECT_EQ(link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data()), 1001);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(link.device(), nullptr);
    EXPECT_EQ(link.simBoard(), nullptr);
}

TEST(UsbLinkAbsent, ConnectFailsAndLeavesTheHandle)
{
    UsbLink link(nullptr);
    // The 77 is arbitrary and must survive, as a failed connect does not touch the caller's
    // handle.
    int32_t handle = 77;
    EXPECT_EQ(link.Connect(usblink::boardVendorId(), usblink::boardProductId(), 0, &handle), 3001);
    EXPECT_EQ(handle, 77);
    const auto path = pathBytes(QX_FIRMWARE_FILE);
    EXPECT_EQ(link.Download_Firmware(handle, path.data()), 3001);
    // Even the handle value a real connection uses is refused, so the link checks that it is
    // connected and does not just compare numbers.
    EXPECT_EQ(link.Download_Firmware(usblink::kBoardHandle, path.data()), 3001);
}

// One vendor request as the caller passes it. A direction of 1 reads from the board into the
// buffer, and 0 moves no data.
struct RequestCase {
    int16_t code;
    int32_t value, index, direction, length;
};
void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << "request " << hex4(c.code) << " value " << hex4(c.value) << " index " << hex4(c.index) << " direction "
        << c.direction << " length " << c.length;
}

class UsbLinkAbsentRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(UsbLinkAbsentRequest, FailsWithTheBufferUntouched)
{
    const RequestCase c = GetParam();
    UsbLink link(nullptr);
    // Tries both the handle of a caller who never connected and the value a connected caller would
    // hold. Neither may get through without a board.
    for (int32_t handle : {0, usblink::kBoardHandle}) {
        // Three distinct bytes, as long as the longest read in the table, so a write to any
        // position would show.
        std::array<uint8_t, 3> buffer{0x11, 0x22, 0x33};
        EXPECT_EQ(link.Vendor_Request(handle, c.code, c.value, c.index, c.direction, c.length, buffer.data()), 3001);
        EXPECT_EQ(buffer, (std::array<uint8_t, 3>{0x11, 0x22, 0x33}));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBoardRequest, UsbLinkAbsentRequest,
                         ::testing::Values(RequestCase{0xDB, 0, 0, 0, 0}, RequestCase{0xDD, 0x9950, 0x02, 0, 0},
                                           RequestCase{0xDD, 0, 0, 1, 3}, RequestCase{0xE0, 0, 0, 0, 0},
                                           RequestCase{0xE2, 0, 0, 0, 0}, RequestCase{0xE3, 0, 0, 0, 0},
                                           RequestCase{0xE4, 1, 0, 0, 0}, RequestCase{0xE5, 0, 0, 0, 0},
                                           RequestCase{0xE6, 0, 0, 0, 0}, RequestCase{0xE8, 0, 0, 0, 0},
                                           RequestCase{0xE9, 0, 0, 1, 3}, RequestCase{0xEA, 0, 0, 0, 0},
                                           RequestCase{0xEB, 0, 0, 0, 0}, RequestCase{0xEC, 0, 0, 1, 1},
                                           RequestCase{0xEC, 0x09, 0x00, 0, 0}));

// --- search and connect ---

struct SearchCase {
    // Offsets from the true identifiers, so the table stays valid whatever those identifiers are.
    int32_t vidDelta, pidDelta;
    int16_t count, status;
};
void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << std::showpos << "vid " << c.vidDelta << " pid " << c.pidDelta << std::noshowpos << " -> status " << c.status;
}

class UsbLinkSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(UsbLinkSearch, FindsTheBoardOnlyByItsIdentifiers)
{
    const SearchCase c = GetParam();
    UsbLink link(std::make_shared<simboard::SimBoard>());
    // Starts at -1, so a search that finds nothing must be seen to write 0.
    int16_t count = -1;
    std::array<uint8_t, 128> buffer{};
    const int16_t status = link.Search_For_Boards(usblink::boardVendorId() + c.vidDelta,
                                                  usblink::boardProductId() + c.pidDelta, &count, buffer.data());
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(count, c.count);
    if (c.count > 0)
        EXPECT_NE(buffer[0], 0);
    else
        EXPECT_EQ(buffer[0], 0);
}

// The offset 0x10000 leaves the low sixteen bits unchanged, so that case finds the board if
// identifiers are cut to sixteen bits before comparing. It expects 1001, which means they are
// compared in full.
INSTANTIATE_TEST_SUITE_P(Identifiers, UsbLinkSearch,
                         ::testing::Values(SearchCase{0, 0, 1, 0}, SearchCase{1, 0, 0, 1001},
                                           SearchCase{0, -1, 0, 1001}, SearchCase{0x10000, 0, 0, 1001}));

// The name comes from the search result and is not a constant, so this also shows that what the
// search writes is what Connect accepts.
TEST(UsbLinkConnect, WritesANonZeroHandleForTheBoardNamed)
{
    UsbLink link(std::make_shared<simboard::SimBoard>());
    int16_t count = 0;
    std::array<uint8_t, 128> buffer{};
    link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data());
    int32_t handle = 0;
    EXPECT_EQ(link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle), 0);
    EXPECT_NE(handle, 0);
}

// Each case in the table spoils exactly one of the three things Connect matches: vendor, product
// or name.
struct ConnectCase {
    int32_t vidDelta, pidDelta;
    bool otherName;
};
void PrintTo(const ConnectCase& c, std::ostream* os)
{
    *os << std::showpos << "vid " << c.vidDelta << " pid " << c.pidDelta << std::noshowpos
        << (c.otherName ? " other name" : "");
}

class UsbLinkConnectMismatch : public ::testing::TestWithParam<ConnectCase> {};

TEST_P(UsbLinkConnectMismatch, RefusesAndLeavesTheHandle)
{
    const ConnectCase c = GetParam();
    UsbLink link(std::make_shared<simboard::SimBoard>());
    // Adding 1 yields an int, hence the cast back to a byte.
    const uint8_t name = c.otherName ? static_cast<uint8_t>(usblink::kBoardName + 1) : usblink::kBoardName;
    int32_t handle = 5;
    EXPECT_EQ(link.Connect(usblink::boardVendorId() + c.vidDelta, usblink::boardProductId() + c.pidDelta, name, &handle),
              2001);
    EXPECT_EQ(handle, 5);
    uint8_t zero = 0;
    // After a refused connect the link must still be unconnected, so a request with the proper
    // handle value gets 3001 and not the 3010 of a connected board without firmware.
    EXPECT_EQ(link.Vendor_Request(usblink::kBoardHandle, 0xE0, 0, 0, 0, 0, &zero), 3001);
}

INSTANTIATE_TEST_SUITE_P(Mismatches, UsbLinkConnectMismatch,
                         ::testing::Values(ConnectCase{1, 0, false}, ConnectCase{0, 1, false}, ConnectCase{0, 0, true}));

TEST(UsbLinkConnect, NothingReachesTheBoardBeforeConnect)
{
    auto board = std::make_shared<simboard::SimBoard>();
    UsbLink link(board);
    const auto path = pathBytes(QX_FIRMWARE_FILE);
    EXPECT_EQ(link.Download_Firmware(usblink::kBoardHandle, path.data()), 3001);
    // The status alone would not show whether the image had been passed on, so the board itself is
    // asked.
    EXPECT_FALSE(board->firmwareLoaded());
}

TEST(UsbLinkConnect, AWrongHandleIsRefusedWithTheBufferUntouched)
{
    Connected c;
    std::array<uint8_t, 3> buffer{1, 2, 3};
    // The arguments are those of a valid read on a board that is ready, so only the handle, one
    // too high, can be the cause of the refusal.
    EXPECT_EQ(c.link.Vendor_Request(c.handle + 1, 0xE9, 0, 0, 1, 3, buffer.data()), 3001);
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{1, 2, 3}));
    const auto path = pathBytes(QX_FIRMWARE_FILE);
    EXPECT_EQ(c.link.Download_Firmware(0, path.data()), 3001);
}

// --- firmware ---

TEST(UsbLinkFirmware, TheRepositoryImageLoads)
{
    auto board = std::make_shared<simboard::SimBoard>();
    UsbLink link(board);
    std::array<uint8_t, 128> buffer{};
    int16_t count = 0;
    int32_t handle = 0;
    link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data());
    link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle);
    uint8_t zero = 0;
    // The same request is sent before and after the download. Its status goes from 3010 to 0,
    // which shows that the firmware is what the board was waiting for.
    EXPECT_EQ(link.Vendor_Request(handle, 0xE0, 0, 0, 0, 0, &zero), 3010);
    const auto path = pathBytes(QX_FIRMWARE_FILE);
    EXPECT_EQ(link.Download_Firmware(handle, path.data()), 0);
    EXPECT_TRUE(board->firmwareLoaded());
    EXPECT_EQ(link.Vendor_Request(handle, 0xE0, 0, 0, 0, 0, &zero), 0);
}

TEST(UsbLinkFirmware, AMissingFileIs3002)
{
    TempFolder folder;
    auto board = std::make_shared<simboard::SimBoard>();
    UsbLink link(board);
    std::array<uint8_t, 128> buffer{};
    int16_t count = 0;
    int32_t handle = 0;
    link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data());
    link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle);
    // The second path is the folder itself: it exists but is no file, and counts as missing all
    // the same.
    for (const fs::path& p : {folder.path() / "QX7310SPI.hex", folder.path()}) {
        const auto bytes = pathBytes(p.string());
        EXPECT_EQ(link.Download_Firmware(handle, bytes.data()), 3002) << p;
    }
    // An empty path is also a missing file, 3002, whereas an existing file with no content is a
    // corrupt one, 3003.
    const auto empty = pathBytes("");
    EXPECT_EQ(link.Download_Firmware(handle, empty.data()), 3002);
    EXPECT_FALSE(board->firmwareLoaded());
}

class UsbLinkCorruptFirmware : public ::testing::TestWithParam<const char*> {};

// The parameter is the text of the firmware file. The request at the end checks that a rejected
// image leaves the board waiting for firmware, not half loaded.
TEST_P(UsbLinkCorruptFirmware, Is3003AndLeavesNoFirmware)
{
    TempFolder folder;
    auto board = std::make_shared<simboard::SimBoard>();
    UsbLink link(board);
    std::array<uint8_t, 128> buffer{};
    int16_t count = 0;
    int32_t handle = 0;
    link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data());
    link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle);
    const auto bytes = pathBytes(folder.file("bad.hex", GetParam()).string());
    EXPECT_EQ(link.Download_Firmware(handle, bytes.data()), 3003);
    uint8_t zero = 0;
    EXPECT_EQ(link.Vendor_Request(handle, 0xE0, 0, 0, 0, 0, &zero), 3010);
}

// Intel HEX texts, each broken in one way: empty, no records at all, no end record, a wrong
// checksum, and a first record without its colon. The checksum makes a record's bytes add up to
// zero in eight bits: 04+01+02+03+04 is 0E, so F2 is right and F5 is wrong.
INSTANTIATE_TEST_SUITE_P(Files, UsbLinkCorruptFirmware,
                         ::testing::Values("", "hello world\n", ":0400000001020304F2\n",
                                           ":0400000001020304F5\n:00000001FF\n", "0400000001020304F2\n:00000001FF\n"));

// --- request arguments ---

TEST(UsbLinkRequest, BeforeTheFirmwareTheBoardAnswers3010AndLeavesTheBuffer)
{
    auto board = std::make_shared<simboard::SimBoard>();
    UsbLink link(board);
    std::array<uint8_t, 128> search{};
    int16_t count = 0;
    int32_t handle = 0;
    link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, search.data());
    link.Connect(usblink::boardVendorId(), usblink::boardProductId(), search[0], &handle);
    std::array<uint8_t, 3> buffer{9, 8, 7};
    // This read would be valid once firmware is loaded. Until then it must fail without putting
    // anything into the caller's buffer.
    EXPECT_EQ(link.Vendor_Request(handle, 0xDD, 0, 0, 1, 3, buffer.data()), 3010);
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{9, 8, 7}));
}

// The parts of a request that are judged before any data moves, with the status they should give.
struct ArgumentCase {
    int32_t direction, length;
    bool nullBuffer;
    int16_t status;
};
void PrintTo(const ArgumentCase& c, std::ostream* os)
{
    *os << "direction " << c.direction << " length " << c.length << (c.nullBuffer ? " null buffer" : "") << " -> status "
        << c.status;
}

class UsbLinkArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(UsbLinkArguments, StatusOfTheTransfer)
{
    const ArgumentCase c = GetParam();
    Connected link;
    // Holds 64 bytes, so the case with length 65 would overrun it if the link filled the buffer
    // before checking the length.
    std::array<uint8_t, 64> buffer{};
    EXPECT_EQ(link.link.Vendor_Request(link.handle, 0xE9, 0, 0, c.direction, c.length,
                                       c.nullBuffer ? nullptr : buffer.data()),
              c.status);
}

// A bad direction gives 3008, and a bad length or a missing buffer gives 3005. A null buffer is
// accepted when direction and length are both 0, since nothing is to be stored, but refused for a
// read of 3 bytes.
INSTANTIATE_TEST_SUITE_P(Transfers, UsbLinkArguments,
                         ::testing::Values(ArgumentCase{1, 3, false, 0}, ArgumentCase{1, 1, false, 0},
                                           ArgumentCase{0, 0, false, 0}, ArgumentCase{0, 0, true, 0},
                                           ArgumentCase{2, 0, false, 3008}, ArgumentCase{-1, 3, false, 3008},
                                           ArgumentCase{1, -1, false, 3005}, ArgumentCase{1, 65, false, 3005},
                                           ArgumentCase{1, 3, true, 3005}));

class UsbLinkFill : public ::testing::TestWithParam<int32_t> {};

TEST_P(UsbLinkFill, DirectionOneFillsExactlyTheLengthAsked)
{
    const int32_t length = GetParam();
    Connected c;
    uint8_t zero = 0;
    // Stores 0x9950 at index 0x02. The next request uses 0x82, which is 0x02 with the top bit of
    // the byte set, and its value of 0 does not overwrite what was stored: the read still returns
    // 0x9950.
    c.link.Vendor_Request(c.handle, 0xDD, 0x9950, 0x02, 0, 0, &zero);
    c.link.Vendor_Request(c.handle, 0xDD, 0x0000, 0x82, 0, 0, &zero);
    // One byte longer than the longest read, so the last 0xEE guards against writing past the
    // length asked.
    std::array<uint8_t, 4> buffer{0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_EQ(c.link.Vendor_Request(c.handle, 0xDD, 0, 0, 1, length, buffer.data()), 0);
    // The stored value comes back low byte first, 50 then 99, followed by 02. With length 1 the
    // buffer must end up as 50 EE EE EE.
    const std::array<uint8_t, 4> answer{0x50, 0x99, 0x02, 0xEE};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(buffer[i], i < length ? answer[i] : 0xEE) << "byte " << i;
}

// Length 0 is a valid read that succeeds and changes nothing.
INSTANTIATE_TEST_SUITE_P(Lengths, UsbLinkFill, ::testing::Values(0, 1, 3));

TEST(UsbLinkRequest, DirectionZeroMovesNoData)
{
    Connected c;
    std::array<uint8_t, 3> buffer{0x44, 0x55, 0x66};
    // A length of 3 is accepted with direction 0, yet the buffer keeps its contents: the direction
    // decides whether data moves, not the length.
    EXPECT_EQ(c.link.Vendor_Request(c.handle, 0xDD, 0x0000, 0x82, 0, 3, buffer.data()), 0);
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{0x44, 0x55, 0x66}));
}

TEST(UsbLinkRequest, ValueAndIndexTravelAsSixteenBitFields)
{
    Connected c;
    uint8_t zero = 0;
    // Both arguments have a bit above the sixteenth: 0x19950 is cut to 0x9950 and 0x10002 to
    // 0x0002. The board and the log both see the cut values, unlike the identifiers in a search,
    // which are compared in full.
    c.link.Vendor_Request(c.handle, 0xDD, 0x19950, 0x10002, 0, 0, &zero);
    EXPECT_EQ(c.board->registerValue(0x02), 0x9950);
    EXPECT_EQ(c.link.log().back().value, 0x9950);
    EXPECT_EQ(c.link.log().back().index, 0x0002);
}

// --- log ---

TEST(UsbLinkLog, RecordsEveryCallInOrder)
{
    Connected c;
    uint8_t zero = 0;
    std::array<uint8_t, 3> buffer{};
    c.link.Vendor_Request(c.handle, 0xE4, 2, 0, 0, 0, &zero);
    c.link.Vendor_Request(c.handle, 0xE9, 0, 0, 1, 3, buffer.data());
    const auto& log = c.link.log();
    // Three records come from building Connected and two from the requests above. The size check
    // is fatal because fixed positions are read next.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].call, Call::Search);
    EXPECT_EQ(log[0].count, 1);
    // A search record has no fields of its own for the identifiers: the vendor is kept in value
    // and the product in index.
    EXPECT_EQ(log[0].value, usblink::boardVendorId());
    EXPECT_EQ(log[0].index, usblink::boardProductId());
    EXPECT_EQ(log[1].call, Call::Connect);
    EXPECT_EQ(log[2].call, Call::Firmware);
    EXPECT_EQ(log[2].path, QX_FIRMWARE_FILE);
    EXPECT_EQ(log[3].call, Call::Request);
    EXPECT_EQ(log[3].request, 0xE4);
    EXPECT_EQ(log[3].value, 2);
    // Only a read carries data in its record; there it is a copy of the bytes the caller received.
    EXPECT_TRUE(log[3].data.empty());
    EXPECT_EQ(log[4].request, 0xE9);
    EXPECT_EQ(log[4].direction, 1);
    EXPECT_EQ(log[4].length, 3);
    EXPECT_EQ(log[4].data, std::vector<uint8_t>(buffer.begin(), buffer.end()));
    for (const Record& r : log)
        EXPECT_EQ(r.status, 0);
    c.link.clearLog();
    EXPECT_TRUE(c.link.log().empty());
}

// --- trace ---

struct TraceCase {
    // The record is built by hand, so the formatting is tested without a link or a board.
    Record record;
    const char* line;
};
void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.line; }

Record traceRecord(Call call, int16_t status, int32_t request, int32_t value, int32_t index, int32_t direction,
                   int32_t length, std::vector<uint8_t> data = {}, std::string path = {}, int16_t count = 0)
{
    // Starts with each field zeroed, so the record holds nothing but what is assigned below.
    Record r{};
    r.call = call;
    r.status = status;
    r.request = request;
    r.value = value;
    r.index = index;
    r.direction = direction;
    r.length = length;
    r.data = std::move(data);
    r.path = std::move(path);
    r.count = count;
    return r;
}

class TraceFormat : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceFormat, OneLinePerCall)
{
    EXPECT_EQ(usblink::traceLine(GetParam().record), GetParam().line);
}

// Identifiers, value and index are padded to four hex digits and the request code is shown in two,
// while status, count and length are decimal, so a status of -5 keeps its sign. A request line
// runs code, direction, value, index, length. The data part appears only on the reads.
INSTANTIATE_TEST_SUITE_P(
    Lines, TraceFormat,
    ::testing::Values(
        TraceCase{traceRecord(Call::Search, 0, 0, 0x2a17, 0x7310, 0, 0, {}, {}, 1), "SEARCH vid=2A17 pid=7310 status=0 count=1"},
        TraceCase{traceRecord(Call::Search, 1001, 0, 0x12, 0xB, 0, 0), "SEARCH vid=0012 pid=000B status=1001 count=0"},
        TraceCase{traceRecord(Call::Connect, 3001, 0, 0, 0, 0, 0), "CONNECT status=3001"},
        TraceCase{traceRecord(Call::Firmware, 3002, 0, 0, 0, 0, 0, {}, "/opt/x y/QX7310SPI.hex"),
                  "FIRMWARE status=3002 path=/opt/x y/QX7310SPI.hex"},
        TraceCase{traceRecord(Call::Request, 0, 0xDD, 0x9950, 0x02, 0, 0), "REQ DD 0 9950 0002 0 status=0"},
        TraceCase{traceRecord(Call::Request, 0, 0xDD, 0, 0, 1, 3, {0x50, 0x99, 0x02}),
                  "REQ DD 1 0000 0000 3 status=0 data=50 99 02"},
        TraceCase{traceRecord(Call::Request, 0, 0xEC, 0x10, 0, 1, 1, {0xc0}), "REQ EC 1 0010 0000 1 status=0 data=C0"},
        TraceCase{traceRecord(Call::Request, -5, 0xE4, 3, 0, 0, 0), "REQ E4 0 0003 0000 0 status=-5"}));

TEST(UsbLinkTrace, AppendsOneFlushedLinePerCall)
{
    TempFolder folder;
    // The file already has a line, which must still come first at the end: the link appends and
    // does not start the file afresh.
    const fs::path trace = folder.file("trace.txt", "earlier line\n");
    Connected c(trace.string());
    uint8_t zero = 0;
    std::array<uint8_t, 3> buffer{};
    c.link.Vendor_Request(c.handle, 0xDD, 0x9950, 0x02, 0, 0, &zero);
    c.link.Vendor_Request(c.handle, 0xDD, 0x0000, 0x82, 0, 0, &zero);
    c.link.Vendor_Request(c.handle, 0xDD, 0, 0, 1, 3, buffer.data());
    // Read while the link is still open: every line must already be on disk.
    const std::vector<std::string> expected{
        "earlier line",
        "SEARCH vid=" + hex4(usblink::boardVendorId()) + " pid=" + hex4(usblink::boardProductId()) + " status=0 count=1",
        "CONNECT status=0",
        std::string("FIRMWARE status=0 path=") + QX_FIRMWARE_FILE,
        "REQ DD 0 9950 0002 0 status=0",
        "REQ DD 0 0000 0082 0 status=0",
        "REQ DD 1 0000 0000 3 status=0 data=50 99 02"};
    // The link c is still alive here, so lines held back in a stream buffer would be missing from
    // the comparison.
    EXPECT_EQ(linesOf(trace), expected);
}

TEST(UsbLinkTrace, AFailedReadShowsTheBufferAsItStands)
{
    TempFolder folder;
    const fs::path trace = folder.path() / "trace.txt";
    UsbLink link(nullptr, trace.string());
    // Values below 0x10 check that each byte is padded to two digits, as in 0A.
    std::array<uint8_t, 3> buffer{0x0A, 0xB0, 0x0C};
    int16_t count = 0;
    // The search gets no buffer at all, which is fine here because no board is found and there is
    // no name to write.
    link.Search_For_Boards(0x1234, 0xABCD, &count, nullptr);
    // The read fails with 3001 and fills nothing, so the traced bytes are the ones the caller had
    // put there.
    link.Vendor_Request(0, 0xE9, 0, 0, 1, 3, buffer.data());
    const std::vector<std::string> expected{"SEARCH vid=1234 pid=ABCD status=1001 count=0",
                                            "REQ E9 1 0000 0000 3 status=3001 data=0A B0 0C"};
    EXPECT_EQ(linesOf(trace), expected);
}

TEST(UsbLinkTrace, AFileThatCannotBeOpenedLeavesTheLinkWorking)
{
    TempFolder folder;
    // The parent folder does not exist, so the file cannot be created.
    const fs::path trace = folder.path() / "no such folder" / "trace.txt";
    // Capturing starts before the link is built, because the complaint is written while it is
    // constructed.
    testing::internal::CaptureStderr();
    auto board = std::make_shared<simboard::SimBoard>();
    UsbLink link(board, trace.string());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(trace.string()), std::string::npos) << err;
    // One newline means one line of complaint, which must also name the path.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    int16_t count = 0;
    std::array<uint8_t, 128> buffer{};
    EXPECT_EQ(link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data()), 0);
    // The log in memory does not depend on the trace file and records the call as usual.
    EXPECT_EQ(link.log().size(), 1u);
    EXPECT_FALSE(fs::exists(trace));
}

// --- fault injection ---

TEST(UsbLinkFault, SearchReturnsTheFaultButStillCountsTheBoard)
{
    UsbLink link(std::make_shared<simboard::SimBoard>());
    // The fault replaces only the returned status: the search still runs and counts the board. It
    // stays in force for later calls until a status of 0 removes it, which is why the second
    // search also gets 1003.
    link.injectFault(Call::Search, 1003);
    int16_t count = 0;
    std::array<uint8_t, 128> buffer{};
    EXPECT_EQ(link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data()), 1003);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data()), 1003);
    link.injectFault(Call::Search, 0);
    EXPECT_EQ(link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data()), 0);
    // The log holds the injected status, as the caller saw it, and clearing the fault does not
    // alter earlier records.
    EXPECT_EQ(link.log().front().status, 1003);
}

TEST(UsbLinkFault, ConnectFaultConnectsNothing)
{
    UsbLink link(std::make_shared<simboard::SimBoard>());
    link.injectFault(Call::Connect, 1002);
    int32_t handle = 0;
    // All the arguments are right, so the injected status is the only cause of failure. Unlike a
    // search fault, this one prevents the work: no handle is written and the link stays
    // unconnected.
    EXPECT_EQ(link.Connect(usblink::boardVendorId(), usblink::boardProductId(), usblink::kBoardName, &handle), 1002);
    EXPECT_EQ(handle, 0);
    const auto path = pathBytes(QX_FIRMWARE_FILE);
    EXPECT_EQ(link.Download_Firmware(usblink::kBoardHandle, path.data()), 3001);
}

TEST(UsbLinkFault, FirmwareFaultLeavesTheBoardWithoutFirmware)
{
    Connected c;
    // Makes sure the board has firmware first; otherwise the later check for none would prove
    // nothing.
    ASSERT_TRUE(c.board->firmwareLoaded());
    c.link.injectFault(Call::Firmware, 3004);
    const auto path = pathBytes(QX_FIRMWARE_FILE);
    EXPECT_EQ(c.link.Download_Firmware(c.handle, path.data()), 3004);
    // A failed download also drops the firmware that was loaded before, so the board refuses
    // requests with 3010 until a download succeeds.
    EXPECT_FALSE(c.board->firmwareLoaded());
    uint8_t zero = 0;
    EXPECT_EQ(c.link.Vendor_Request(c.handle, 0xE5, 0, 0, 0, 0, &zero), 3010);
    c.link.injectFault(Call::Firmware, 0);
    EXPECT_EQ(c.link.Download_Firmware(c.handle, path.data()), 0);
    EXPECT_EQ(c.link.Vendor_Request(c.handle, 0xE5, 0, 0, 0, 0, &zero), 0);
}

TEST(UsbLinkFault, RequestFaultHitsOnlyTheInitRequestWhichStillRuns)
{
    Connected c;
    c.link.injectFault(Call::Request, 3009);
    uint8_t zero = 0;
    // The caller sees a failure, yet the board counts the init, so a retry after this fault runs
    // it a second time.
    EXPECT_EQ(c.link.Vendor_Request(c.handle, 0xE0, 0, 0, 0, 0, &zero), 3009);
    EXPECT_EQ(c.board->initCount(), 1);
    // Other requests are not hit while the fault is set: 0xE5 returns 0 and has its effect on the
    // board.
    EXPECT_EQ(c.link.Vendor_Request(c.handle, 0xE5, 0, 0, 0, 0, &zero), 0);
    EXPECT_TRUE(c.board->muxEnabled());
    EXPECT_EQ(c.link.Vendor_Request(c.handle, 0xE0, 0, 0, 0, 0, &zero), 3009);
    EXPECT_EQ(c.board->initCount(), 2);
    c.link.injectFault(Call::Request, 0);
    EXPECT_EQ(c.link.Vendor_Request(c.handle, 0xE0, 0, 0, 0, 0, &zero), 0);
    EXPECT_EQ(c.link.log().back().status, 0);
}

// --- backend from the environment ---

struct BackendCase {
    // No value stands for a variable that is not set.
    std::optional<std::string> link;
    bool board;
    bool complains;
};
void PrintTo(const BackendCase& c, std::ostream* os) { *os << "QX7310_LINK=" << c.link.value_or("(unset)"); }

class UsbLinkEnvironment : public ::testing::TestWithParam<BackendCase> {};

TEST_P(UsbLinkEnvironment, ChoosesTheBackend)
{
    const BackendCase c = GetParam();
    // Both variables must be in place before fromEnvironment reads them. The trace is removed so
    // that a setting in the developer's own shell neither collects lines from this test nor adds
    // messages to the captured output.
    EnvSetting link("QX7310_LINK", c.link);
    EnvSetting trace("QX7310_TRACE", std::nullopt);
    testing::internal::CaptureStderr();
    auto usb = UsbLink::fromEnvironment();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(usb->simBoard() != nullptr, c.board);
    EXPECT_EQ(usb->device() != nullptr, c.board);
    if (c.complains) {
        // Reading the optional is fine here because the one case that complains has a value.
        EXPECT_NE(err.find(*c.link), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    } else {
        EXPECT_TRUE(err.empty()) << err;
    }
    // Uses the link once as well, so the choice is confirmed by what a search finds and not only
    // by the accessors.
    int16_t count = -1;
    std::array<uint8_t, 128> buffer{};
    usb->Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data());
    EXPECT_EQ(count, c.board ? 1 : 0);
}

// An unset variable means the same as sim. An unknown word does not fall back to the simulated
// board: it gives a link without a board and one line naming the word, while absent gives the same
// link silently.
INSTANTIATE_TEST_SUITE_P(Backends, UsbLinkEnvironment,
                         ::testing::Values(BackendCase{std::nullopt, true, false}, BackendCase{"sim", true, false},
                                           BackendCase{"absent", false, false}, BackendCase{"usb3", false, true}));

TEST(UsbLinkEnvironmentTrace, TracesToTheNamedFile)
{
    TempFolder folder;
    const fs::path trace = folder.path() / "env-trace.txt";
    // Without a board the connect fails with 3001, which is enough for a trace line: failed calls
    // are written too, and the file is created if it does not exist.
    EnvSetting link("QX7310_LINK", std::string("absent"));
    EnvSetting file("QX7310_TRACE", trace.string());
    auto usb = UsbLink::fromEnvironment();
    int32_t handle = 0;
    usb->Connect(usblink::boardVendorId(), usblink::boardProductId(), 0, &handle);
    EXPECT_EQ(linesOf(trace), std::vector<std::string>{"CONNECT status=3001"});
}

}
