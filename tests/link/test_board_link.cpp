#include "link/board_link.h"
#include "support/recording_services.h"
#include "platform/simboard/simboard.h"
#include "platform/usblink/usblink.h"
#include "support/fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BoardLinkTest : public ::testing::Test {
protected:
    // The library is made first because the link is built on it. A null board stands for nothing
    // plugged in. Both objects are new after the call, so an injected fault, the log and
    // NoBoardFlag start over, while boxes keeps what it has recorded.
    void attach(bool board)
    {
        library = std::make_unique<usblink::UsbLink>(board ? std::make_shared<simboard::SimBoard>() : nullptr);
        link = std::make_unique<boardlink::BoardLink>(*library, boxes, QStringLiteral("QX7310"));
    }
    std::vector<usblink::Call> callKinds() const
    {
        std::vector<usblink::Call> out;
        for (const auto& r : library->log())
            out.push_back(r.call);
        return out;
    }

    // Declared before the link so that it is destroyed after it: members go in reverse order, and
    // the link was given the boxes and the library.
    forms::RecordingMessageBoxes boxes;
    std::unique_ptr<usblink::UsbLink> library;
    std::unique_ptr<boardlink::BoardLink> link;
};

TEST_F(BoardLinkTest, ConnectsAndStartsTheBoardQuietly)
{
    attach(true);
    link->LoadUSB(firmwareFolder());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(link->NoBoardFlag);
    EXPECT_NE(link->BoardHandle, 0);
    const auto& log = library->log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].call, usblink::Call::Search);
    EXPECT_EQ(log[1].call, usblink::Call::Connect);
    EXPECT_EQ(log[2].call, usblink::Call::Firmware);
    EXPECT_EQ(log[2].path, (firmwareFolder() + QStringLiteral("/QX7310SPI.hex")).toStdString());
    EXPECT_EQ(log[3].request, 0xE0);
    EXPECT_EQ(log[3].direction, 0);
    EXPECT_EQ(link->FirmwarePath, firmwareFolder() + QStringLiteral("/QX7310SPI.hex"));
}

TEST_F(BoardLinkTest, NoBoardShowsOneBoxAndMutesTheRestForGood)
{
    attach(false);
    link->LoadUSB(firmwareFolder());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("No Evaluation Board Found"));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(": 1001"));
    EXPECT_EQ(boxes.shown[0].icon, forms::Icon::Exclamation);
    EXPECT_TRUE(link->NoBoardFlag);
    // All six steps still ran.
    EXPECT_EQ(callKinds(), (std::vector<usblink::Call>{usblink::Call::Search, usblink::Call::Connect,
                                                       usblink::Call::Firmware, usblink::Call::Request}));

    // A later run with a board attached: no search box, the flag keeps the link messages muted.
    boxes.shown.clear();
    library = std::make_unique<usblink::UsbLink>(std::make_shared<simboard::SimBoard>());
    boardlink::BoardLink again(*library, boxes, QStringLiteral("QX7310"));
    again.NoBoardFlag = true;
    // With the flag clear this fault would show 1002 - CONNECTION ERROR, as the next test proves,
    // so an empty record means that the flag did the muting.
    library->injectFault(usblink::Call::Connect, 1002);
    again.LoadUSB(firmwareFolder());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(again.NoBoardFlag);
}

TEST_F(BoardLinkTest, AFailingStepShowsItsMessageAndTheNextStepRuns)
{
    struct Case { usblink::Call call; int16_t status; const char* message; };
    const Case cases[] = {
        {usblink::Call::Search, 1003, "1003 - GET_STRING_DESC_FAILED"},
        {usblink::Call::Connect, 1002, "1002 - CONNECTION ERROR"},
        {usblink::Call::Connect, 2001, "2001 - NO MATCHING DEVICE"},
        {usblink::Call::Firmware, 3004, "3004 - FIRMWARE DL FAILED"},
        {usblink::Call::Firmware, 3003, "3003 - FIRMWARE FILE CORRUPTED"},
        {usblink::Call::Request, 3005, "3005 - XFER INCOMPLETE"},
        {usblink::Call::Request, 3010, "3010 - NO FIRMWARE PRESENT"},
    };
    for (const auto& c : cases) {
        attach(true);
        boxes.shown.clear();
        library->injectFault(c.call, c.status);
        link->LoadUSB(firmwareFolder());
        // A failed connection or download fails the steps after it too, honestly; each shows its own box.
        ASSERT_FALSE(boxes.shown.empty()) << c.message;
        // These two faults stand alone: a failed search does not stop the connection, and nothing
        // follows the request.
        if (c.call == usblink::Call::Search || c.call == usblink::Call::Request) {
            EXPECT_EQ(boxes.shown.size(), 1u) << c.message;
        }
        EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("QX7310"));
        EXPECT_EQ(boxes.shown[0].icon, forms::Icon::None);
        EXPECT_EQ(library->log().size(), 4u) << c.message;
    }
}

TEST_F(BoardLinkTest, KnowsExactlyTheSixteenBoardErrors)
{
    struct Case { int16_t status; const char* message; };
    const Case known[] = {
        {1001, "1001 - NO DEVICES FOUND"},
        {1002, "1002 - CONNECTION ERROR"},
        {1003, "1003 - GET_STRING_DESC_FAILED"},
        {1004, "1004 - INVALID PATH"},
        {1005, "1005 - PATH NOT MATCHING"},
        {2001, "2001 - NO MATCHING DEVICE"},
        {3001, "3001 - NO DEVICE CONNECTED TO DRIVER"},
        {3002, "3002 - FIRMWARE FILE NOT FOUND"},
        {3003, "3003 - FIRMWARE FILE CORRUPTED"},
        {3004, "3004 - FIRMWARE DL FAILED"},
        {3005, "3005 - XFER INCOMPLETE"},
        {3006, "3006 - UNEXPECTED ENDPOINT ERROR"},
        {3007, "3007 - RESET FAILED"},
        {3008, "3008 - INVALID EP ADDRESS"},
        {3009, "3009 - BULK TRANSFER"},
        {3010, "3010 - NO FIRMWARE PRESENT"},
    };
    attach(true);
    for (const Case& c : known) {
        EXPECT_EQ(boardlink::boardErrorMessage(c.status), QString::fromLatin1(c.message)) << c.status;
        // The box the user sees: that text alone, no icon, the program's own title.
        boxes.shown.clear();
        link->ShowUSBError(c.status);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.status;
        EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("QX7310")) << c.status;
        EXPECT_EQ(boxes.shown[0].icon, forms::Icon::None) << c.status;
    }
    boxes.shown.clear();
    // 1000 and 1006, 2002 and 3011 lie just outside the runs of known numbers, so a test by range
    // with a wrong bound would be caught. Numbers without a message make ShowUSBError show no box
    // at all.
    for (int16_t s : {int16_t(0), int16_t(1), int16_t(1000), int16_t(1006), int16_t(2002), int16_t(3011), int16_t(-1),
                      int16_t(4242)}) {
        EXPECT_FALSE(boardlink::boardErrorMessage(s)) << s;
        link->ShowUSBError(s);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BoardLinkTest, MissingFirmwareFileIsReported)
{
    attach(true);
    QTemporaryDir empty;
    link->LoadUSB(empty.path());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("3002 - FIRMWARE FILE NOT FOUND"));
}

TEST_F(BoardLinkTest, APathLongerThanTheBufferIsPassedWhole)
{
    attach(true);
    QTemporaryDir root;
    QString folder = root.path();
    // Long in sum, not in one name: the path passes 700 characters, more than the 513 bytes the
    // next test gives PathBytes, while each added folder name stays short enough to create.
    while (folder.size() < 700)
        folder += QStringLiteral("/a_rather_long_folder_name_for_the_bench_pc");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(firmwareFolder() + QStringLiteral("/QX7310SPI.hex"), folder + QStringLiteral("/QX7310SPI.hex")));
    link->LoadUSB(folder);
    // The text after << is evaluated only when the check fails, so boxes.shown[0] is not read
    // while the list is empty.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
    const std::string expected = (folder + QStringLiteral("/QX7310SPI.hex")).toStdString();
    EXPECT_EQ(library->log()[2].path, expected);
    EXPECT_GE(link->PathBytes.size(), expected.size() + 1);
    EXPECT_EQ(link->PathBytes[expected.size()], 0);
}

TEST_F(BoardLinkTest, PathToBytesEndsWithAZeroByte)
{
    attach(true);
    // Filled with a value other than zero, so a missing end byte would let the string run on into
    // 0xAA. The size check below shows that a short path does not shrink the buffer.
    link->PathBytes.assign(513, 0xAA);
    link->PathToBytes(QStringLiteral("/x/QX7310SPI.hex"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(link->PathBytes.data())), "/x/QX7310SPI.hex");
    EXPECT_EQ(link->PathBytes.size(), 513u);
}

TEST_F(BoardLinkTest, WordsAndAnswersTravelAsTheBoardExpects)
{
    attach(true);
    link->LoadUSB(firmwareFolder());
    library->clearLog();
    // A 24-bit word travels split: its low 16 bits as the request's value, its high 8 as the
    // index, so 0x029950 becomes 0x9950 and 0x02. The next word has the same address byte with its
    // top bit set, 0x82, which makes the board answer the following read with what was just
    // written.
    link->USBWrite24(24, 0x029950);
    link->USBWrite24(24, 0x820000);
    const int32_t answer = link->USBRead24();
    const auto& log = library->log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].request, 0xDD);
    EXPECT_EQ(log[0].value, 0x9950);
    EXPECT_EQ(log[0].index, 0x02);
    EXPECT_EQ(log[1].value, 0);
    EXPECT_EQ(log[1].index, 0x82);
    EXPECT_EQ(log[2].direction, 1);
    EXPECT_EQ(log[2].length, 3);
    EXPECT_EQ(answer, 0x029950);
}

TEST_F(BoardLinkTest, AnswersAreBuiltFromTheBufferAsItStands)
{
    attach(false);   // every request fails and leaves the buffer alone
    link->IoBuffer = {0x50, 0x99, 0x02};
    // Low byte first: 0x50 + (0x99 << 8) + (0x02 << 16) gives 0x029950. The ADC read below takes
    // two bytes in the same order and ignores 0x77, and the sensor read takes the first one.
    EXPECT_EQ(link->USBRead24(), 0x029950);
    link->IoBuffer = {0x34, 0x12, 0x77};
    EXPECT_EQ(link->USBReadADC(), 0x1234);
    EXPECT_EQ(link->I2CRead(0x01), 0x34);
    EXPECT_EQ(link->UsbStatus, 3001);   // the ADC read's status; the sensor read leaves it
}

TEST_F(BoardLinkTest, SensorAccessCarriesRegisterAndDataAndLeavesTheStatus)
{
    attach(true);
    link->LoadUSB(firmwareFolder());
    // Set by hand, so that a status stored by the sensor calls would show.
    link->UsbStatus = 77;
    library->clearLog();
    // Data comes first, register second: 0x82 goes out as the index and 0x0D as the value. The
    // read names the register alone and gets the 0x82 back.
    link->I2CWrite(0x82, 0x0D);
    EXPECT_EQ(link->I2CRead(0x0D), 0x82);
    EXPECT_EQ(link->UsbStatus, 77);
    const auto& log = library->log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].request, 0xEC);
    EXPECT_EQ(log[0].value, 0x0D);
    EXPECT_EQ(log[0].index, 0x82);
    EXPECT_EQ(log[0].direction, 0);
    EXPECT_EQ(log[1].direction, 1);
    EXPECT_EQ(log[1].length, 1);
}

}  // namespace
