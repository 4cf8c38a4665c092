// The simulated evaluation board, driven through the link as the program drives it.
#include "platform/simboard/intelhex.h"
#include "platform/simboard/simboard.h"
#include "platform/usblink/usblink.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using simboard::Alarm;
using simboard::SimBoard;
using usblink::UsbLink;

namespace {

namespace fs = std::filesystem;
namespace reg = simboard::reg;

// Formats a code for the parameter printers, so 0x43 shows as "0x43" in a failing test's output
// and not as decimal 67.
std::string hex(unsigned v)
{
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << v;
    return s.str();
}

// Each test gets a fresh board behind a link, already connected and with firmware loaded but not
// started up. Tests that need a powered, enabled output call startUp() themselves. Stimuli such as
// load and temperature go straight to the board object, while registers and pins go through link
// requests.
class SimBench : public ::testing::Test {
protected:
    SimBench()
        : board(std::make_shared<SimBoard>()),
          link(board)
    {
        // The search must come before the connect: it fills the buffer, and the first byte of it
        // identifies the board that Connect opens.
        std::array<uint8_t, 128> buffer{};
        int16_t count = 0;
        link.Search_For_Boards(usblink::boardVendorId(), usblink::boardProductId(), &count, buffer.data());
        link.Connect(usblink::boardVendorId(), usblink::boardProductId(), buffer[0], &handle);
        const std::string file = QX_FIRMWARE_FILE;
        std::vector<uint8_t> path(file.begin(), file.end());
        // Download_Firmware receives a bare pointer with no length, so the path needs its own
        // terminating zero.
        path.push_back(0);
        // GoogleTest's fatal assertions cannot be used in a constructor, so a failed download is
        // recorded here and the test body still runs.
        EXPECT_EQ(link.Download_Firmware(handle, path.data()), 0);
    }

    // Issues an outgoing request with no data stage: direction 0 and length 0. Everything the
    // request carries travels in value and index, and the one-byte buffer is there just to give
    // the call a valid pointer.
    int16_t send(int16_t code, int32_t value = 0, int32_t index = 0)
    {
        uint8_t zero = 0;
        return link.Vendor_Request(handle, code, value, index, 0, 0, &zero);
    }
    // Issues an incoming request (direction 1). The buffer starts at zero, so bytes the request
    // leaves alone come back as 0. A failing status is recorded as a test failure, but the buffer
    // is still returned.
    std::array<uint8_t, 3> fetch(int16_t code, int32_t value = 0, int32_t length = 3)
    {
        std::array<uint8_t, 3> buffer{};
        EXPECT_EQ(link.Vendor_Request(handle, code, value, 0, 1, length, buffer.data()), 0);
        return buffer;
    }
    // Splits a 24-bit word over the two request fields: the low 16 bits go in value and the top
    // byte in index. 0x029950 is sent as value 0x9950 and index 0x02.
    void spi(uint32_t word) { send(0xDD, static_cast<int32_t>(word & 0xFFFF), static_cast<int32_t>((word >> 16) & 0xFF)); }
    uint32_t answer()
    {
        // The answer arrives low byte first, so the bytes 50 99 02 make 0x029950.
        const auto b = fetch(0xDD);
        return b[0] | (b[1] << 8) | (b[2] << 16);
    }
    uint32_t read(int address)
    {
        // Bit 7 of the address byte, bit 23 of the word, marks a read: register 0x43 is asked for
        // with 0xC30000. The answer is collected by a second request. Reading 0x44 has a side
        // effect, as it clears the alarm latches.
        spi(static_cast<uint32_t>(0x80 | address) << 16);
        return answer();
    }
    uint16_t contents(int address) { return static_cast<uint16_t>(read(address) & 0xFFFF); }
    // Valid for addresses up to 0x7F; a higher one would set bit 23 and turn the write into a
    // read.
    void write(int address, uint16_t data) { spi((static_cast<uint32_t>(address) << 16) | data); }
    uint16_t adc()
    {
        // One request converts and another collects the result, so the conversion has to come
        // first or the previous code would be returned.
        send(0xE8);
        const auto b = fetch(0xE9);
        EXPECT_EQ(b[2], 0);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    // The sensor register number goes in value and one byte is asked for, so the rest of the fetch
    // buffer stays zero.
    uint8_t sensorRead(uint8_t r) { return fetch(0xEC, r, 1)[0]; }
    // Here the register number is in value and the data in index, unlike an SPI word, where the
    // address is in index.
    void sensorWrite(uint8_t r, uint8_t data) { send(0xEC, r, data); }

    // The words and pins the program's start-up leaves: powered up, MEASOUT gain 0.2, ISENSE
    // gain 20, channel enabled, range 2.5 mA, MEASOUT on VSENSE, clamps on, latches set.
    void startUp()
    {
        // 0xE0 must come first because it puts the pins back to rest: output inhibited, clamp pin
        // off, multiplexer off on channel 0. Sent later, it would undo the channel choice (0xE4),
        // the multiplexer enable (0xE5), the release of the inhibit (0xE2) and the clamp pin
        // (0xEA).
        send(0xE0);
        send(0xE4, 1);
        send(0xE5);
        send(0xE2);
        spi(0x012200);
        spi(0x029950);
        spi(0x030000);
        spi(0x06AA80);
        send(0xEA);
    }
    // The voltage spanned by the 65536 DAC codes. With a 5 V reference it is 25.625 V, so 0x4000
    // codes above the offset give 6.40625 V.
    double k() const { return 5.125 * board->vref(); }
    // The program's conversions of an ADC code back to volts and amperes.
    double measuredVolts(uint16_t code, double measoutGain)
    {
        // Undoes the MEASOUT scaling: the code becomes volts on a 5 V scale, is divided by the
        // gain, and then the shift from the offset DAC is taken off. With offset 0x8000 and gain
        // 0.2, code 33587 gives 12.8124 V less 12.8125 V, which is an output of about 0 V.
        return code / 65536.0 * 5.0 / measoutGain - k() * board->registerValue(reg::kOffsetDac) / 65536.0;
    }

    // Declared before link because members are built in declaration order and link is constructed
    // from this pointer. Both share the same board, so what a test sets here is what its requests
    // see.
    std::shared_ptr<SimBoard> board;
    UsbLink link;
    int32_t handle = 0;
};

// --- firmware image ---

struct HexCase {
    const char* name;
    const char* text;
    bool ok;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the struct. Without it a failure would print the raw bytes of the struct, pointers
// included.
void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }

class IntelHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(IntelHex, AcceptsOnlyWellFormedImages)
{
    std::istringstream in(GetParam().text);
    EXPECT_EQ(simboard::isWellFormedIntelHex(in), GetParam().ok) << GetParam().name;
}

// A record's last byte makes the sum of its bytes zero modulo 256. For 04 00 00 00 01 02 03 04 the
// sum is 0x0E, so the checksum is F2 and the case with F3 is refused. The case with count 05 has
// the matching checksum F1, which leaves the missing fifth data byte as its sole error.
INSTANTIATE_TEST_SUITE_P(
    Images, IntelHex,
    ::testing::Values(HexCase{"eof only", ":00000001FF\n", true},
                      HexCase{"data and eof", ":0400000001020304F2\n:00000001FF\n", true},
                      HexCase{"crlf lines", ":0400000001020304F2\r\n:00000001FF\r\n", true},
                      HexCase{"lower case", ":0400000001020304f2\n:00000001ff\n", true},
                      HexCase{"no final newline", ":00000001FF", true},
                      HexCase{"blank line after eof", ":00000001FF\n\n", true},
                      HexCase{"extended linear address", ":020000040800F2\n:00000001FF\n", true},
                      HexCase{"empty", "", false},
                      HexCase{"no eof", ":0400000001020304F2\n", false},
                      HexCase{"bad checksum", ":0400000001020304F3\n:00000001FF\n", false},
                      HexCase{"count too big", ":0500000001020304F1\n:00000001FF\n", false},
                      HexCase{"no colon", "0400000001020304F2\n:00000001FF\n", false},
                      HexCase{"odd digits", ":0400000001020304F2F\n:00000001FF\n", false},
                      HexCase{"not hex", ":04000000010203G4F2\n:00000001FF\n", false},
                      HexCase{"record after eof", ":00000001FF\n:0400000001020304F2\n", false},
                      HexCase{"blank line inside", ":0400000001020304F2\n\n:00000001FF\n", false},
                      HexCase{"eof with data", ":01000001AA54\n", false},
                      HexCase{"unknown type", ":00000006FA\n:00000001FF\n", false},
                      HexCase{"short address record", ":0100000408F3\n:00000001FF\n", false},
                      HexCase{"too short", ":00\n:00000001FF\n", false}),
    [](const auto& info) {
        // Test names may not contain spaces or punctuation, so "eof only" becomes eof_only. Case
        // names must still differ after this replacement, as duplicate test names are rejected.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(IntelHexFile, TheRepositoryImageIsWellFormed)
{
    std::ifstream in(QX_FIRMWARE_FILE);
    ASSERT_TRUE(in);
    EXPECT_TRUE(simboard::isWellFormedIntelHex(in));
}

TEST_F(SimBench, ARefusedImageLeavesTheRunningFirmware)
{
    // The process id in the name keeps test processes running in parallel from overwriting or
    // deleting each other's file.
    const fs::path bad = fs::temp_directory_path() / ("qx-bad-" + std::to_string(::getpid()) + ".hex");
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the board opens the file.
    std::ofstream(bad) << ":0400000001020304F3\n:00000001FF\n";
    // A malformed image and a missing file are told apart by their codes, 3003 and 3002. Neither
    // may disturb the state left by the constructor's download, which the checks after the removal
    // confirm.
    EXPECT_EQ(board->downloadFirmware(bad.string()), 3003);
    EXPECT_EQ(board->downloadFirmware((bad.parent_path() / "none-such.hex").string()), 3002);
    fs::remove(bad);
    EXPECT_TRUE(board->firmwareLoaded());
    EXPECT_EQ(board->firmwarePath(), QX_FIRMWARE_FILE);
    EXPECT_EQ(send(0xE5), 0);
}

// --- register file ---

TEST_F(SimBench, AReadAnswersAddressAndContentsWithBit23Clear)
{
    spi(0x029950);
    EXPECT_EQ(read(0x02), 0x029950u);
    // A read of 0x0B: it has not been written in this test, so the answer carries its power-on
    // value 0x8000 below the address byte.
    spi(0x8B0000);
    EXPECT_EQ(answer(), 0x0B8000u);
    // The answer stays until the next read word.
    spi(0x012200);
    EXPECT_EQ(answer(), 0x0B8000u);
}

struct Family {
    const char* name;
    std::vector<int> addresses;
};

// Gives count addresses from first, step apart: stepped(0x13, 7, 3) runs 0x13, 0x16, and so on to
// 0x25.
std::vector<int> stepped(int first, int count, int step)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(first + i * step);
    return out;
}

// Expands each x1 address to the three consecutive registers x1, m and c, so 0x08 yields 0x08,
// 0x09 and 0x0A.
std::vector<int> triples(std::vector<int> x1s)
{
    std::vector<int> out;
    for (int x1 : x1s)
        for (int k = 0; k < 3; ++k)
            out.push_back(x1 + k);
    return out;
}

TEST_F(SimBench, EveryRegisterFamilyReadsBackWhatWasWritten)
{
    // The alarm registers 0x43 and 0x44 and the ramp registers 0x41 and 0x42 are not in the list.
    // They do not behave as plain storage: writes to the first two are ignored, and words to the
    // other two start and stop a ramp.
    const std::vector<Family> families{
        {"control registers", stepped(0x01, 7, 1)},
        {"FIN, CLL, CLH triples", triples({0x08, 0x0D, 0x10})},
        {"CPL rows", triples(stepped(0x13, 7, 3))},
        {"CPH rows", triples(stepped(0x28, 7, 3))},
        {"voltage range comparators", triples({0x45, 0x48})},
        {"offset and DGS", {0x0B, 0x3D}},
        {"ramp set-up", {0x3E, 0x3F, 0x40}}};
    // Write everything first, then read: an address that aliases another shows up.
    auto data = [](int a) { return static_cast<uint16_t>(0x5A00 ^ (a * 0x0107)); };
    for (const Family& f : families)
        for (int a : f.addresses)
            write(a, data(a));
    for (const Family& f : families)
        for (int a : f.addresses)
            EXPECT_EQ(read(a), (static_cast<uint32_t>(a) << 16) | data(a)) << f.name << " at " << a;
}

struct IgnoredCase {
    int address;
    uint16_t reads;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << "address " << hex(c.address); }

class SimBenchIgnoredWrites : public SimBench, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(SimBenchIgnoredWrites, ReadOnlyAndUnassignedAddressesKeepTheirAnswer)
{
    // The answer still carries the address asked for, even where no register sits behind it; the
    // contents are then zero.
    const IgnoredCase c = GetParam();
    startUp();
    write(c.address, 0x1234);
    EXPECT_EQ(read(c.address), (static_cast<uint32_t>(c.address) << 16) | c.reads);
}

INSTANTIATE_TEST_SUITE_P(Addresses, SimBenchIgnoredWrites,
                         ::testing::Values(IgnoredCase{0x0C, simboard::kOsdTrimCode}, IgnoredCase{0x43, 0xFFF0},
                                           IgnoredCase{0x44, 0xFFF0}, IgnoredCase{0x00, 0}, IgnoredCase{0x4B, 0},
                                           IgnoredCase{0x4F, 0}, IgnoredCase{0x60, 0}, IgnoredCase{0x7F, 0}));

struct ResetCase {
    int address;
    uint16_t value;
};

TEST_F(SimBench, ResetPutsTheRegisterFileBackToPowerOn)
{
    startUp();
    // The sweep also passes through 0x41 and 0x42, which start and stop a ramp, so the reset has
    // ramp status to clear as well. The table below expects 0x41 to read zero.
    for (int a = 0x01; a <= 0x4A; ++a)
        write(a, 0x1357);
    // The sweep left an arbitrary word in the alarm set-up register. The latch bits must be set
    // again, or the guard alarm raised and removed next would leave nothing latched for the reset
    // to clear.
    write(0x06, 0xAA80);
    board->setAlarmCondition(Alarm::Guard, true);
    board->setAlarmCondition(Alarm::Guard, false);
    // Status bits are active low, so a zero here means that the latch is set.
    ASSERT_EQ(contents(0x43) & simboard::alarm::kGuardLatched, 0);
    ASSERT_EQ(send(0xDB), 0);
    EXPECT_EQ(board->resetCount(), 1);
    // The last read answer is part of what the reset clears, so this must be checked before
    // another read replaces it.
    EXPECT_EQ(answer(), 0u);
    // The power-on values leave the board neutral. Gain 0xFFFF with correction 0x8000 passes an x1
    // code through unchanged, and the low and high clamp codes sit at the two ends of the scale,
    // 0x0000 and 0xFFFF.
    const std::vector<ResetCase> expected{
        {0x01, 0x0000}, {0x02, 0x0000}, {0x03, 0x0000}, {0x04, 0x0000}, {0x05, 0x0000}, {0x06, 0x0000},
        {0x07, 0x0000}, {0x08, 0x8000}, {0x09, 0xFFFF}, {0x0A, 0x8000}, {0x0B, 0x8000}, {0x0D, 0x0000},
        {0x0E, 0xFFFF}, {0x0F, 0x8000}, {0x10, 0xFFFF}, {0x11, 0xFFFF}, {0x12, 0x8000}, {0x13, 0x0000},
        {0x1C, 0x0000}, {0x26, 0xFFFF}, {0x27, 0x8000}, {0x28, 0xFFFF}, {0x3A, 0xFFFF}, {0x3C, 0x8000},
        {0x3D, 0x8000}, {0x3E, 0x0000}, {0x3F, 0x0000}, {0x40, 0x0000}, {0x41, 0x0000}, {0x45, 0x0000},
        {0x48, 0xFFFF}, {0x4A, 0x8000}};
    for (const ResetCase& r : expected)
        EXPECT_EQ(contents(r.address), r.value) << "register " << r.address;
    // Latches gone; powered down, so the output is off.
    EXPECT_EQ(contents(0x43), 0xFFF0);
    EXPECT_EQ(board->outputVoltage(), 0.0);
    EXPECT_EQ(board->calibratedCode(0x08), 0x8000);
}

// --- alarms ---

TEST_F(SimBench, SteadyBenchStateShowsNoAlarm)
{
    startUp();
    EXPECT_EQ(read(0x43), 0x43FFF0u);
    EXPECT_EQ(read(0x44), 0x44FFF0u);
}

TEST_F(SimBench, AThermalAlarmLatchesUntilReadAndClear)
{
    startUp();
    board->setDieTemperature(135.0);
    // Both thermal bits, live and latched, are low while the die is above the 130 degree threshold
    // that startUp() selects.
    EXPECT_EQ(contents(0x43) & 0xC000, 0x0000);
    EXPECT_EQ(board->outputVoltage(), 0.0);
    board->setDieTemperature(40.0);
    // Reading 0x43 reports the latch without clearing it, which is why the following read of 0x44
    // can still find it.
    EXPECT_EQ(contents(0x43), 0xFFF0 & ~simboard::alarm::kThermalLatched);
    // The clearing read still answers the latch, then clears it.
    EXPECT_EQ(read(0x44), 0x44FFF0u & ~uint32_t{simboard::alarm::kThermalLatched});
    EXPECT_EQ(contents(0x43), 0xFFF0);
}

TEST_F(SimBench, AnAlarmStillPresentLatchesAgainAfterTheClear)
{
    startUp();
    board->setAlarmCondition(Alarm::Dut, true);
    // The read word for 0x44. The latch it clears is set again at once because the condition is
    // still present.
    spi(0xC40000);
    EXPECT_EQ(contents(0x43) & (simboard::alarm::kDut | simboard::alarm::kDutLatched), 0);
}

// The masks do double duty. In the status they are the latched and live bits, and in the set-up
// register 0x06 the same positions hold LATCH and DISABLE for that alarm.
struct AlarmCase {
    Alarm alarm;
    uint16_t latched, live;
};
void PrintTo(const AlarmCase& c, std::ostream* os)
{
    *os << "latched " << hex(c.latched) << " live " << hex(c.live);
}

class SimBenchAlarm : public SimBench, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(SimBenchAlarm, LatchDisableAndLiveBits)
{
    const AlarmCase c = GetParam();
    startUp();
    board->setAlarmCondition(c.alarm, true);
    EXPECT_EQ(contents(0x43), 0xFFF0 & ~(c.latched | c.live)) << "alarm present";
    board->setAlarmCondition(c.alarm, false);
    EXPECT_EQ(contents(0x43), 0xFFF0 & ~c.latched) << "latched after it went";
    // Clearing here is needed for the next step: a latch left over would look like an alarm that
    // had latched with LATCH off.
    spi(0xC40000);
    EXPECT_EQ(contents(0x43), 0xFFF0) << "cleared";

    // Without LATCH the latched bit follows the live one.
    write(0x06, static_cast<uint16_t>(0xAA80 & ~c.latched));
    board->setAlarmCondition(c.alarm, true);
    EXPECT_EQ(contents(0x43), 0xFFF0 & ~(c.latched | c.live)) << "no latch, present";
    board->setAlarmCondition(c.alarm, false);
    EXPECT_EQ(contents(0x43), 0xFFF0) << "no latch, gone";

    // DISABLE hides the alarm altogether.
    write(0x06, static_cast<uint16_t>(0xAA80 | c.live));
    board->setAlarmCondition(c.alarm, true);
    EXPECT_EQ(contents(0x43), 0xFFF0) << "disabled";
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, SimBenchAlarm,
    ::testing::Values(AlarmCase{Alarm::Thermal, simboard::alarm::kThermalLatched, simboard::alarm::kThermal},
                      AlarmCase{Alarm::OverStress, simboard::alarm::kOverStressLatched, simboard::alarm::kOverStress},
                      AlarmCase{Alarm::Dut, simboard::alarm::kDutLatched, simboard::alarm::kDut},
                      AlarmCase{Alarm::Clamp, simboard::alarm::kClampLatched, simboard::alarm::kClamp},
                      AlarmCase{Alarm::Guard, simboard::alarm::kGuardLatched, simboard::alarm::kGuard}));

struct ShutdownCase {
    uint16_t field;   // bits 15..14 of system control
    double die;
    bool alarm;
};
void PrintTo(const ShutdownCase& c, std::ostream* os) { *os << "field " << c.field << " die " << c.die << " C"; }

class SimBenchShutdown : public SimBench, public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(SimBenchShutdown, TheThermalAlarmFollowsTheChosenTemperature)
{
    const ShutdownCase c = GetParam();
    startUp();
    // Field 1 gives 0x016200, field 3 gives 0x01E200; the power-up and gain bits keep their
    // start-up values.
    spi(0x012200 | (c.field << 14));
    // FIN 0xC000 drives the output to a non-zero voltage, so a reading of exactly 0 V afterwards
    // can be put down to the shutdown.
    spi(0x08C000);
    board->setDieTemperature(c.die);
    EXPECT_EQ((contents(0x43) & simboard::alarm::kThermal) == 0, c.alarm);
    EXPECT_EQ(board->outputVoltage() == 0.0, c.alarm);
}

// The pairs bracket each threshold from both sides. 105 degrees appears twice, as no alarm for
// field 2 and as an alarm for field 3, which tells these two settings apart.
INSTANTIATE_TEST_SUITE_P(Thresholds, SimBenchShutdown,
                         ::testing::Values(ShutdownCase{0, 129.0, false}, ShutdownCase{0, 130.0, true},
                                           ShutdownCase{1, 119.5, false}, ShutdownCase{1, 121.0, true},
                                           ShutdownCase{2, 105.0, false}, ShutdownCase{2, 110.0, true},
                                           ShutdownCase{3, 99.0, false}, ShutdownCase{3, 105.0, true}));

// --- DACs and the output ---

struct CalibrationCase {
    uint16_t x1, m, c, x2;
};
void PrintTo(const CalibrationCase& c, std::ostream* os)
{
    *os << "x1 " << hex(c.x1) << " m " << hex(c.m) << " c " << hex(c.c);
}

class SimBenchCalibration : public SimBench, public ::testing::WithParamInterface<CalibrationCase> {};

TEST_P(SimBenchCalibration, EveryTripleTakesItsCalibratedCodeWhenX1IsWritten)
{
    const CalibrationCase c = GetParam();
    std::vector<int> x1s{0x08, 0x0D, 0x10, 0x45, 0x48};
    for (int r = 0; r < 7; ++r) {
        // The seven low and seven high comparator rows are three registers apart, one x1, m, c
        // triple for each row.
        x1s.push_back(0x13 + 3 * r);
        x1s.push_back(0x28 + 3 * r);
    }
    for (int x1 : x1s) {
        // Writing x1 first gives a known calibrated code to compare with. New m and c values are
        // stored but do not move it until x1 is written again, so callers that change a gain or
        // correction must rewrite x1.
        write(x1, 0x1000);
        const uint16_t before = board->calibratedCode(x1);
        write(x1 + 1, c.m);
        write(x1 + 2, c.c);
        EXPECT_EQ(board->calibratedCode(x1), before) << "m and c wait for x1, at " << x1;
        write(x1, c.x1);
        EXPECT_EQ(board->calibratedCode(x1), c.x2) << "at " << x1;
        EXPECT_EQ(contents(x1), c.x1) << "x1 reads as written, at " << x1;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, SimBenchCalibration,
                         ::testing::Values(CalibrationCase{0x8000, 0xFFFF, 0x8000, 0x8000},
                                           CalibrationCase{0x8000, 0x7FFF, 0x8000, 16384},
                                           CalibrationCase{0x4000, 0xFFFF, 0x9000, 20480},
                                           CalibrationCase{0xFFFF, 0xFFFF, 0xFFFF, 65535},
                                           CalibrationCase{0x0000, 0xFFFF, 0x0000, 0},
                                           CalibrationCase{0x1234, 0xFFFF, 0x8000, 0x1234},
                                           CalibrationCase{0xFFFF, 0x0000, 0x8000, 0}));

// The output is k() * (x2 - offset) / 65536, with x2 the calibrated FIN code. For x1 0x4000 and c
// 0x9000, x2 is 20480, and 20480 - 32768 = -12288 codes of a 25.625 V span make -4.8046875 V.
struct ForceCase {
    double vref;
    uint16_t x1, m, c, offset;
    double volts;
};
void PrintTo(const ForceCase& c, std::ostream* os)
{
    *os << "vref " << c.vref << " x1 " << hex(c.x1) << " m " << hex(c.m) << " c " << hex(c.c) << " offset "
        << hex(c.offset);
}

class SimBenchForce : public SimBench, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(SimBenchForce, OutputFollowsTheFinAndOffsetCodes)
{
    const ForceCase c = GetParam();
    startUp();
    board->setVref(c.vref);
    // With 1 MOhm the current stays below 13 uA even at 12.8 V, so the clamps play no part in this
    // test.
    board->setLoad(1e6);
    write(0x09, c.m);
    write(0x0A, c.c);
    write(0x0B, c.offset);
    // Last of the writes, because m and c take effect when x1 is written.
    write(0x08, c.x1);
    EXPECT_NEAR(board->outputVoltage(), c.volts, 1e-3);
    EXPECT_NEAR(board->outputCurrent(), c.volts / 1e6, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Codes, SimBenchForce,
                         ::testing::Values(ForceCase{5.0, 0x8000, 0xFFFF, 0x8000, 0x8000, 0.0},
                                           ForceCase{5.0, 0xC000, 0xFFFF, 0x8000, 0x8000, 6.40625},
                                           ForceCase{5.0, 0xFFFF, 0xFFFF, 0x8000, 0x8000, 12.812},
                                           ForceCase{2.5, 0xFFFF, 0xFFFF, 0x8000, 0x8000, 6.406},
                                           ForceCase{5.0, 0x8000, 0x7FFF, 0x8000, 0x0000, 6.40625},
                                           ForceCase{5.0, 0x4000, 0xFFFF, 0x9000, 0x8000, -4.8046875},
                                           ForceCase{5.0, 0x0000, 0xFFFF, 0x0000, 0x4000, -6.40625}));

// Each case departs from the running state in one respect: bit 9 of system control (power), bit 15
// of the channel word (enable), the inhibit pin, bit 11 of system control (FIN to ground), or the
// die temperature.
struct OffCase {
    const char* name;
    uint32_t sys, dps1;
    bool inhibitPin;
    double die;
};
void PrintTo(const OffCase& c, std::ostream* os) { *os << c.name; }

class SimBenchOutputOff : public SimBench, public ::testing::WithParamInterface<OffCase> {};

TEST_P(SimBenchOutputOff, PutsTheOutputAtZero)
{
    const OffCase c = GetParam();
    startUp();
    spi(0x08C000);
    // Proves that the output was on beforehand; without this a zero later on would show nothing.
    ASSERT_NEAR(board->outputVoltage(), 6.40625, 1e-6);
    spi(c.sys);
    spi(c.dps1);
    if (c.inhibitPin)
        send(0xE3);
    board->setDieTemperature(c.die);
    EXPECT_EQ(board->outputVoltage(), 0.0) << c.name;
    EXPECT_EQ(board->outputCurrent(), 0.0) << c.name;
    // Back to the running state: the output returns.
    spi(0x012200);
    spi(0x029950);
    send(0xE2);
    board->setDieTemperature(35.0);
    EXPECT_NEAR(board->outputVoltage(), 6.40625, 1e-6) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Conditions, SimBenchOutputOff,
                         ::testing::Values(OffCase{"power down", 0x012000, 0x029950, false, 35.0},
                                           OffCase{"channel disabled", 0x012200, 0x021950, false, 35.0},
                                           OffCase{"hardware inhibit", 0x012200, 0x029950, true, 35.0},
                                           OffCase{"FIN to ground", 0x012A00, 0x029950, false, 35.0},
                                           OffCase{"thermal shutdown", 0x012200, 0x029950, false, 131.0}));

// The soft bit is bit 4 of the channel word and the pin is set by 0xEA and 0xEB. Either of them
// turns the clamps on; both must be off for the load to draw its full current.
struct ClampCase {
    bool softBit, pin;
    uint16_t fin, cll, clh;
    double amps;      // expected current
    bool clamped;
};
void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << "soft bit " << c.softBit << " pin " << c.pin << " fin " << hex(c.fin) << " cll " << hex(c.cll) << " clh "
        << hex(c.clh);
}

class SimBenchClamp : public SimBench, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SimBenchClamp, ClampsHoldTheLoadCurrent)
{
    const ClampCase c = GetParam();
    startUp();
    board->setLoad(1000.0);
    spi(c.softBit ? 0x029950 : 0x029940);
    send(c.pin ? 0xEA : 0xEB);
    // A clamp code stands for a voltage across the sense resistor times the ISENSE gain. 0xCFEC is
    // 20460 codes above middle, which is 8 V; divided by 20 and 200 Ohm that is 2 mA.
    write(0x0D, c.cll);
    write(0x10, c.clh);
    write(0x08, c.fin);
    EXPECT_NEAR(board->outputCurrent(), c.amps, 2e-6);
    // While clamped, the output voltage follows from the held current: FIN asks for 6.4 V, but 2
    // mA into 1 kOhm leaves 2 V.
    EXPECT_NEAR(board->outputVoltage(), c.amps * 1000.0, 2e-3);
    EXPECT_EQ((contents(0x43) & simboard::alarm::kClamp) == 0, c.clamped);
}

// Clamp codes for 2.5 mA range, 5 V reference, gain 20: 0xCFEC is +2 mA, 0x580A is -1 mA.
INSTANTIATE_TEST_SUITE_P(Levels, SimBenchClamp,
                         ::testing::Values(ClampCase{true, true, 0xC000, 0x580A, 0xCFEC, 2.0e-3, true},
                                           ClampCase{true, false, 0xC000, 0x580A, 0xCFEC, 2.0e-3, true},
                                           ClampCase{false, true, 0xC000, 0x580A, 0xCFEC, 2.0e-3, true},
                                           ClampCase{false, false, 0xC000, 0x580A, 0xCFEC, 6.40625e-3, false},
                                           ClampCase{true, true, 0x4000, 0x580A, 0xCFEC, -1.0e-3, true},
                                           ClampCase{true, true, 0x8800, 0x580A, 0xCFEC, 0.80078e-3, false}));

// --- MEASOUT through the ADC ---

class SimBenchVsense : public SimBench, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(SimBenchVsense, TheProgramsConversionGivesBackTheOutputVoltage)
{
    startUp();
    write(0x08, GetParam());
    const double vout = board->outputVoltage();
    EXPECT_NEAR(vout, k() * (GetParam() - 0x8000) / 65536.0, 1e-9);
    // One ADC code is about 0.38 mV at the output for gain 0.2, so the 3 mV tolerance allows
    // nearly eight codes for rounding, noise and bow.
    EXPECT_NEAR(measuredVolts(adc(), 0.2), vout, 3e-3);
    // The Kelvin sense sees the same node.
    spi(0x029970);
    EXPECT_NEAR(measuredVolts(adc(), 0.2), vout, 3e-3);
}

INSTANTIATE_TEST_SUITE_P(FinCodes, SimBenchVsense,
                         ::testing::Values(0x0000, 0x1000, 0x4000, 0x7FFF, 0x8000, 0x9234, 0xC000, 0xF000));

class SimBenchVsenseGainOne : public SimBench, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(SimBenchVsenseGainOne, AtGainOneMeasoutIsTheVoltageItself)
{
    startUp();
    spi(0x010200);   // MEASOUT gain 1
    // The offset DAC shifts both the output and MEASOUT. At code 0 the MEASOUT shift vanishes and
    // no negative output is possible, so the voltage can be compared directly.
    write(0x0B, 0x0000);
    write(0x08, GetParam());
    const double vout = board->outputVoltage();
    EXPECT_NEAR(board->measout(), vout, 1e-9);
    EXPECT_NEAR(measuredVolts(adc(), 1.0), vout, 1e-3);
}

// The codes stay low because at gain 1 the output itself has to fit the ADC's 5 V scale: 0x3000
// gives about 4.8 V.
INSTANTIATE_TEST_SUITE_P(FinCodes, SimBenchVsenseGainOne, ::testing::Values(0x0400, 0x1000, 0x2000, 0x3000));

struct IsenseCase {
    int range;
    double rsense;
    bool gainTen;
    uint16_t fin;
};
void PrintTo(const IsenseCase& c, std::ostream* os)
{
    *os << "range " << c.range << (c.gainTen ? " gain 10" : "") << " fin " << hex(c.fin);
}

class SimBenchIsense : public SimBench, public ::testing::WithParamInterface<IsenseCase> {};

TEST_P(SimBenchIsense, TheProgramsConversionGivesBackTheCurrent)
{
    const IsenseCase c = GetParam();
    startUp();
    const double gain = c.gainTen ? 10.0 : 20.0;
    spi(c.gainTen ? 0x013200 : 0x012200);
    // Range field, MEASOUT on ISENSE, channel and clamps enabled.
    spi(0x028130 | (static_cast<uint32_t>(c.range) << 11));
    // Scaling the load with the sense resistor drops an eighth of the output across the resistor
    // in every range. FIN 0xA000 gives 3.2 V out, 0.4 V across it and 8 V after gain 20, which at
    // MEASOUT gain 0.2 still fits the ADC.
    board->setLoad(8.0 * c.rsense);
    write(0x08, c.fin);
    const double amps = board->outputCurrent();
    EXPECT_NEAR(amps, board->outputVoltage() / (8.0 * c.rsense), 1e-12);
    // Guards against a pass on a near-zero current, which would agree with any scaling.
    EXPECT_GT(std::abs(amps), 0.3 / c.rsense);
    const double measured = measuredVolts(adc(), 0.2) / (gain * c.rsense);
    // The 3 mV voltage tolerance is carried through the same divisor as the reading, so it is
    // equally strict in each range.
    EXPECT_NEAR(measured, amps, 3e-3 / (gain * c.rsense));
}

INSTANTIATE_TEST_SUITE_P(Ranges, SimBenchIsense,
                         ::testing::Values(IsenseCase{0, 100000, false, 0xA000}, IsenseCase{1, 20000, false, 0x6000},
                                           IsenseCase{2, 2000, false, 0xA000}, IsenseCase{3, 200, false, 0xA000},
                                           IsenseCase{3, 200, true, 0x6000}, IsenseCase{4, 20, false, 0xA000},
                                           IsenseCase{4, 20, true, 0xA000}, IsenseCase{5, 10, false, 0x6000},
                                           IsenseCase{6, 5, false, 0xA000}));

struct QuietCase {
    const char* name;
    uint32_t sys, dps1;
};
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class SimBenchMeasoutQuiet : public SimBench, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(SimBenchMeasoutQuiet, ReadsGround)
{
    const QuietCase c = GetParam();
    startUp();
    // With this FIN code the working path would put about 3.8 V on MEASOUT, so a reading of ground
    // can only come from the setting under test.
    write(0x08, 0xC000);
    spi(c.sys);
    spi(c.dps1);
    EXPECT_EQ(board->measout(), 0.0) << c.name;
    // The ADC still adds its noise at ground, so up to two codes are accepted.
    EXPECT_LE(adc(), 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Paths, SimBenchMeasoutQuiet,
                         ::testing::Values(QuietCase{"MEASOUT disabled", 0x012200, 0x029850},
                                           QuietCase{"source Hi-Z", 0x012200, 0x029910},
                                           QuietCase{"powered down", 0x012000, 0x029950}));

TEST_F(SimBench, TsenseFollowsTheDieTemperature)
{
    startUp();
    spi(0x029990);   // MEASOUT on TSENSE
    board->setDieTemperature(30.0);
    const double cool = board->measout();
    board->setDieTemperature(80.0);
    // Just the direction is checked: a warmer die must raise the voltage, whatever the slope.
    EXPECT_GT(board->measout(), cool);
}

// --- the ADC itself ---

TEST(Qx2716, EndsAreExactAndMidScaleBowsByTheSetAmount)
{
    // Noise is off and the bow is set by hand, so the results here are exact. The full scale of 5
    // V would be code 65536, which is held at 65535.
    simboard::Qx2716 adc;
    adc.setNoiseCodes(0);
    adc.setBowCodes(3.0);
    adc.convert(0.0);
    EXPECT_EQ(adc.result(), 0);
    adc.convert(5.0);
    EXPECT_EQ(adc.result(), 65535);
    adc.convert(2.5);
    EXPECT_EQ(adc.result(), 32768 + 3);
    adc.convert(1.25);
    // The bow follows a parabola that is zero at both ends: at a quarter of the scale it is 4 *
    // 0.25 * 0.75 = 0.75 of its peak, so 3 codes become 2.25.
    EXPECT_NEAR(adc.result(), 16384 + 2.25, 0.5);
    // Inputs outside the scale are held at the nearest end and do not wrap around.
    adc.convert(-1.0);
    EXPECT_EQ(adc.result(), 0);
    adc.convert(7.0);
    EXPECT_EQ(adc.result(), 65535);
}

TEST(Qx2716, NoiseStaysWithinItsPeakAndRepeatsFromRunToRun)
{
    // Two converters built alike must give the same noise sequence, which is what makes readings
    // repeatable between runs.
    simboard::Qx2716 first;
    simboard::Qx2716 second;
    first.setBowCodes(0.0);
    second.setBowCodes(0.0);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        first.convert(1.0);
        second.convert(1.0);
        const int deviation = first.result() - simboard::Qx2716::idealCode(1.0);
        EXPECT_LE(std::abs(deviation), first.noiseCodes());
        EXPECT_EQ(first.result(), second.result());
        seen.insert(deviation);
    }
    // Five different deviations is what a peak of two codes gives: -2, -1, 0, 1 and 2. Fewer would
    // mean that the noise does not use its whole span.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(SimBench, TheAdcKeepsItsResultUntilTheNextConversion)
{
    startUp();
    write(0x08, 0xC000);
    const uint16_t code = adc();
    // The six codes of tolerance take in the noise and bow that are on by default.
    EXPECT_NEAR(code, simboard::Qx2716::idealCode(board->measout()), 6);
    write(0x08, 0x4000);
    // FIN has moved far away by now, but no conversion was requested, so the old code must still
    // be there.
    const auto again = fetch(0xE9);
    EXPECT_EQ(again[0] | (again[1] << 8), code);
}

// --- temperature sensor ---

struct RemoteCase {
    double die;
    uint8_t high, fraction;
};
void PrintTo(const RemoteCase& c, std::ostream* os) { *os << "die " << c.die << " C"; }

class SimBenchRemote : public SimBench, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(SimBenchRemote, IntegerAndQuarterDegreeFraction)
{
    const RemoteCase c = GetParam();
    // The point number sits in bits 11 to 7, so point 16 is 0x0800. This point reads the die
    // temperature without an offset, which the expected bytes rely on.
    spi(0x070800);   // thermal-array point 16, the first force-amplifier PNP
    board->setDieTemperature(c.die);
    // A status below 0x40 means that the sensor is not busy.
    EXPECT_LT(sensorRead(0x02), 0x40);
    EXPECT_EQ(sensorRead(0x01), c.high);
    EXPECT_EQ(sensorRead(0x10), c.fraction);
}

INSTANTIATE_TEST_SUITE_P(Temperatures, SimBenchRemote,
                         ::testing::Values(RemoteCase{27.0, 0x1B, 0x00}, RemoteCase{27.25, 0x1B, 0x40},
                                           RemoteCase{27.5, 0x1B, 0x80}, RemoteCase{27.75, 0x1B, 0xC0},
                                           RemoteCase{27.9, 0x1B, 0xC0}, RemoteCase{100.5, 0x64, 0x80},
                                           RemoteCase{-3.25, 0xFC, 0xC0}));

TEST_F(SimBench, TheRemoteChannelDependsOnTheThermalArrayPoint)
{
    board->setDieTemperature(50.0);
    // The die is the same for both points; the difference comes from where they sit, one reading
    // below the die temperature and the other above it.
    spi(0x070400);   // point 8, cool block
    const int cool = sensorRead(0x01);
    spi(0x070F80);   // point 31, force-amplifier NPN
    const int hot = sensorRead(0x01);
    EXPECT_LT(cool, 50);
    EXPECT_GT(hot, 50);
    spi(0x070000);   // no point on GPO: the remote pins are open
    EXPECT_EQ(sensorRead(0x02) & simboard::Qxt3802::kRemoteOpen, simboard::Qxt3802::kRemoteOpen);
    // An open remote input sets its own flag but does not count as busy, so a caller that waits
    // for the busy bits to clear will not hang.
    EXPECT_LT(sensorRead(0x02), 0x40);
}

TEST_F(SimBench, LocalTemperatureAndBusyStatus)
{
    EXPECT_EQ(sensorRead(0x00), 27);
    board->setLocalTemperature(41);
    EXPECT_EQ(sensorRead(0x00), 41);
    spi(0x070800);
    // The next two status reads report busy and the third is clear. Each read uses one up, so
    // their number and order matter here.
    board->sensor().setBusyReads(2);
    EXPECT_GE(sensorRead(0x02), 0x40);
    EXPECT_GE(sensorRead(0x02), 0x40);
    EXPECT_LT(sensorRead(0x02), 0x40);
}

class SimBenchSensorConfig : public SimBench, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(SimBenchSensorConfig, ConfigurationRegistersKeepWhatIsWritten)
{
    const uint8_t r = GetParam();
    // Two different values are written so that a register stuck at its default, or one that
    // accepts just the first write, is noticed.
    sensorWrite(r, 0x82);
    EXPECT_EQ(sensorRead(r), 0x82);
    sensorWrite(r, 0x0A);
    EXPECT_EQ(sensorRead(r), 0x0A);
}

INSTANTIATE_TEST_SUITE_P(Registers, SimBenchSensorConfig, ::testing::Values(0x09, 0x0A, 0x0C, 0x0D, 0x19));

TEST_F(SimBench, SensorReadingsIgnoreWritesAndFillOneByte)
{
    board->setLocalTemperature(30);
    sensorWrite(0x00, 0x55);
    // The filler shows that a one-byte request leaves the rest of the caller's buffer alone; 30 in
    // the first byte shows that the write of 0x55 was ignored.
    std::array<uint8_t, 3> buffer{0xEE, 0xEE, 0xEE};
    ASSERT_EQ(link.Vendor_Request(handle, 0xEC, 0x00, 0, 1, 1, buffer.data()), 0);
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{30, 0xEE, 0xEE}));
}

// --- pins and multiplexer ---

struct PinStep {
    int16_t code;
    int32_t value;
    bool hwInhibit, clampPin;
    int channel;
    bool muxOn;
};

TEST_F(SimBench, PinsAndMultiplexerFollowTheirRequests)
{
    EXPECT_TRUE(board->hwInhibit());
    EXPECT_FALSE(board->clampEnablePin());
    // Channel 6 selects channel 2, as its low two bits say. Choosing a channel does not switch the
    // multiplexer on or off, and the final 0xE0 brings every pin back to rest from wherever it
    // was.
    const std::vector<PinStep> steps{
        {0xE0, 0, true, false, 0, false}, {0xE4, 1, true, false, 1, false}, {0xE5, 0, true, false, 1, true},
        {0xE2, 0, false, false, 1, true}, {0xEA, 0, false, true, 1, true},  {0xE4, 3, false, true, 3, true},
        {0xE6, 0, false, true, 3, false}, {0xEB, 0, false, false, 3, false}, {0xE3, 0, true, false, 3, false},
        {0xE4, 6, true, false, 2, false}, {0xE2, 0, false, false, 2, false}, {0xE0, 0, true, false, 0, false}};
    for (const PinStep& s : steps) {
        ASSERT_EQ(send(s.code, s.value), 0);
        EXPECT_EQ(board->hwInhibit(), s.hwInhibit) << std::hex << s.code;
        EXPECT_EQ(board->clampEnablePin(), s.clampPin) << std::hex << s.code;
        EXPECT_EQ(board->muxChannel(), s.channel) << std::hex << s.code;
        EXPECT_EQ(board->muxEnabled(), s.muxOn) << std::hex << s.code;
    }
    // Counts the two 0xE0 steps in the list; loading the firmware in the fixture does not add to
    // it.
    EXPECT_EQ(board->initCount(), 2);
}

// --- test registers and silicon revision ---

struct RevisionCase {
    uint16_t accessCode;
    bool closeFirst;
    uint8_t revision;
};
void PrintTo(const RevisionCase& c, std::ostream* os)
{
    *os << "access code " << hex(c.accessCode) << (c.closeFirst ? " closed first" : "");
}

class SimBenchRevision : public SimBench, public ::testing::WithParamInterface<RevisionCase> {};

TEST_P(SimBenchRevision, TheTestRegistersOpenOnlyForTheAccessCode)
{
    const RevisionCase c = GetParam();
    // The order is fixed: the access code first, then 0x56E0F4 to open the test registers, then
    // 0x520050 to select what 0x53 shows. 0x56E0F6 closes them again, after which 0x53 reads zero.
    write(0x56, c.accessCode);
    spi(0x56E0F4);
    if (c.closeFirst)
        spi(0x56E0F6);
    spi(0x520050);
    EXPECT_EQ(read(0x53) & 0xFF, c.revision);
    spi(0x56E0F6);
    EXPECT_EQ(read(0x53) & 0xFF, 0u);
}

// The third case differs from the right code in one bit, so a check that compares loosely would be
// caught.
INSTANTIATE_TEST_SUITE_P(Codes, SimBenchRevision,
                         ::testing::Values(RevisionCase{simboard::kTestModeAccessCode, false, simboard::kSiliconRevision},
                                           RevisionCase{simboard::kTestModeAccessCode, true, 0},
                                           RevisionCase{static_cast<uint16_t>(simboard::kTestModeAccessCode ^ 1), false, 0},
                                           RevisionCase{0x0000, false, 0}));

// --- ramp ---

struct RampCase {
    uint16_t from, end, step;
};
void PrintTo(const RampCase& c, std::ostream* os)
{
    *os << "from " << hex(c.from) << " to " << hex(c.end) << " step " << hex(c.step);
}

class SimBenchRamp : public SimBench, public ::testing::WithParamInterface<RampCase> {};

TEST_P(SimBenchRamp, TheFinCodeStepsToTheEndCode)
{
    const RampCase c = GetParam();
    // This write sets the starting point, because the ramp moves the FIN code itself. End and step
    // must be in place before 0x41FFFF starts it.
    write(0x08, c.from);
    write(0x3E, c.end);
    write(0x3F, c.step);
    write(0x40, 0x10);
    spi(0x41FFFF);
    EXPECT_EQ(contents(0x41) & simboard::ramp::kRunning, simboard::ramp::kRunning);
    int last = c.from;
    // The limit of 100 turns a ramp that never finishes into a failed check below and not an
    // endless loop.
    for (int i = 0; i < 100 && board->device().rampRunning(); ++i) {
        const int now = contents(0x08);
        EXPECT_TRUE(std::abs(now - c.from) % c.step == 0 || now == c.end) << now;
        // The distance to the end may stay the same between two reads but must not grow, so
        // overshoot and a wrong direction both fail.
        EXPECT_LE(std::abs(c.end - now), std::abs(c.end - last));
        last = now;
    }
    EXPECT_EQ(contents(0x08), c.end);
    EXPECT_EQ(contents(0x41), simboard::ramp::kReachedEnd);
    // The calibrated code has to follow the ramp too, since it is what the output is computed
    // from.
    EXPECT_EQ(board->calibratedCode(0x08), c.end);
    EXPECT_EQ(contents(0x40), 0x10);
}

INSTANTIATE_TEST_SUITE_P(Ramps, SimBenchRamp,
                         ::testing::Values(RampCase{0x8000, 0x8400, 0x40}, RampCase{0x8000, 0x7C10, 0x7F},
                                           RampCase{0x1000, 0x1003, 0x01}));

TEST_F(SimBench, AnInterruptedRampStaysWhereItStopped)
{
    write(0x08, 0x8000);
    // The longest upward ramp from here in the smallest steps, 32767 of them, so it is still far
    // from its end when the stop word arrives.
    write(0x3E, 0xFFFF);
    write(0x3F, 0x01);
    spi(0x41FFFF);
    spi(0x420000);
    const uint16_t stopped = contents(0x08);
    // At least one step is taken between the start and stop words. The second read then shows that
    // nothing moves after the stop.
    EXPECT_GT(stopped, 0x8000);
    EXPECT_EQ(contents(0x08), stopped);
    EXPECT_EQ(contents(0x41), simboard::ramp::kInterrupted);
}

TEST_F(SimBench, ARampWithStepZeroMakesNoProgress)
{
    write(0x08, 0x8000);
    write(0x3E, 0x9000);
    write(0x3F, 0x00);
    spi(0x41FFFF);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(contents(0x08), 0x8000);
    // A zero step never reaches the end code, so the ramp stays marked as running until something
    // stops it.
    EXPECT_EQ(contents(0x41), simboard::ramp::kRunning);
}

// --- comparators ---

struct CompareCase {
    uint32_t sys;
    uint16_t fin;
    // Active low: bit 4 drops when the value is above the high threshold, bit 5 when it is below
    // the low one, and 0x30 means inside the window. With bit 10 of system control set, bit 4
    // drops on either side and bit 5 stays high.
    uint16_t bits;   // comparator bits 5 and 4 of the status
};
void PrintTo(const CompareCase& c, std::ostream* os) { *os << "system " << hex(c.sys) << " fin " << hex(c.fin); }

class SimBenchCompare : public SimBench, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(SimBenchCompare, VoltageWindow)
{
    const CompareCase c = GetParam();
    startUp();
    spi(c.sys);
    spi(0x029F50);                // compare voltage
    write(0x45, 0x7000);          // low threshold about -1.6 V
    write(0x48, 0x9000);          // high threshold about +1.6 V
    write(0x08, c.fin);
    EXPECT_EQ(contents(0x43) & 0x0030, c.bits);
}

INSTANTIATE_TEST_SUITE_P(Levels, SimBenchCompare,
                         ::testing::Values(CompareCase{0x012200, 0x8000, 0x30}, CompareCase{0x012200, 0xA000, 0x20},
                                           CompareCase{0x012200, 0x6000, 0x10}, CompareCase{0x012600, 0x8000, 0x30},
                                           CompareCase{0x012600, 0xA000, 0x20}, CompareCase{0x012600, 0x6000, 0x20}));

TEST_F(SimBench, CurrentCompareUsesTheRangeRow)
{
    startUp();
    board->setLoad(1000.0);
    spi(0x029D50);                // compare current, range 2.5 mA
    // The threshold is the voltage across the sense resistor times gain 20: 0x1000 codes are 1.6
    // V, and over 20 * 200 Ohm that makes 0.4 mA.
    write(0x28 + 3 * 3, 0x8000 + 0x1000);   // high threshold of row 3 at 0.4 mA
    write(0x08, 0x8800);          // 0.8 V into 1 kOhm
    EXPECT_EQ(contents(0x43) & 0x0030, 0x20);
    write(0x08, 0x8100);          // 0.1 mA
    EXPECT_EQ(contents(0x43) & 0x0030, 0x30);
}

// The rows follow the range numbers except for the last two, which are crossed: range 5 is judged
// by row 6 and range 6 by row 5.
struct RowCase {
    int range;
    double rsense;
    int row;   // comparator row the range is judged by
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << "range " << c.range; }

class SimBenchCompareRow : public SimBench, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SimBenchCompareRow, CurrentCompareTakesTheRangesOwnRow)
{
    const RowCase c = GetParam();
    startUp();
    // A fifth of 0.8 V falls across the sense resistor, 0.16 V in every range, so the same
    // threshold codes serve all the cases.
    board->setLoad(5.0 * c.rsense);
    spi(0x028500 | (static_cast<uint32_t>(c.range) << 11));   // enabled, compare current, MEASOUT on
    write(0x08, 0x8800);          // 0.8 V: twice the threshold below
    // With own true, the range's row gets the threshold that is exceeded and the others get full
    // scale; with own false it is the reverse. Together the two settings show that this row
    // decides and that no other row does.
    auto setRows = [&](bool own) {
        for (int row = 0; row < 7; ++row) {
            const bool low = (row == c.row) == own;
            write(0x28 + 3 * row, low ? 0x9000 : 0xFFFF);   // 0x9000: 0.08 V over Rsense x 20
        }
    };
    setRows(true);
    EXPECT_EQ(contents(0x43) & simboard::alarm::kComparatorHigh, 0) << "own row's threshold passed";
    setRows(false);
    EXPECT_EQ(contents(0x43) & simboard::alarm::kComparatorHigh, simboard::alarm::kComparatorHigh)
        << "other rows do not count";
}

INSTANTIATE_TEST_SUITE_P(Ranges, SimBenchCompareRow,
                         ::testing::Values(RowCase{0, 100000, 0}, RowCase{1, 20000, 1}, RowCase{2, 2000, 2},
                                           RowCase{3, 200, 3}, RowCase{4, 20, 4}, RowCase{5, 10, 6},
                                           RowCase{6, 5, 5}));

// --- requests the firmware does not serve ---

struct UnservedCase {
    int16_t code;
    int32_t direction;
};
void PrintTo(const UnservedCase& c, std::ostream* os)
{
    *os << "request " << hex(static_cast<uint16_t>(c.code)) << " direction " << c.direction;
}

class SimBenchUnserved : public SimBench, public ::testing::WithParamInterface<UnservedCase> {};

TEST_P(SimBenchUnserved, SucceedAndChangeNothing)
{
    const UnservedCase c = GetParam();
    startUp();
    write(0x08, 0xC000);
    const uint16_t code = adc();
    // Leaves a known answer and, with the conversion before it, a known ADC code, so that a
    // disturbance of either would show.
    const uint32_t answerBefore = read(0x02);
    std::array<uint8_t, 3> buffer{0x12, 0x34, 0x56};
    EXPECT_EQ(link.Vendor_Request(handle, c.code, 0x1234, 0x0056, c.direction, c.direction ? 3 : 0, buffer.data()), 0);
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
    // Checked before the register read at the end, because that read replaces the answer.
    EXPECT_EQ(answer(), answerBefore);
    // Catches the incoming 0xDB being taken for the reset; startUp() does not count as one.
    EXPECT_EQ(board->resetCount(), 0);
    const auto result = fetch(0xE9);
    EXPECT_EQ(result[0] | (result[1] << 8), code);
    EXPECT_EQ(contents(0x08), 0xC000);
}

INSTANTIATE_TEST_SUITE_P(Codes, SimBenchUnserved,
                         ::testing::Values(UnservedCase{0xD0, 0}, UnservedCase{0xD0, 1}, UnservedCase{0xE1, 0},
                                           UnservedCase{0xE7, 1}, UnservedCase{0xDB, 1}, UnservedCase{0xE9, 0},
                                           UnservedCase{0xE8, 1}));

}
