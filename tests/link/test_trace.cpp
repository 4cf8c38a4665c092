/*
 * Starts the whole program with its link chosen by environment variables: once with the simulated
 * board, comparing the trace file line by line, and once with no board, expecting one message box.
 * The variables have to be set before UsbLink::fromEnvironment runs, and both are removed again
 * because they would outlast the test in the same process.
 */
#include "platform/usblink/usblink.h"
#include "support/fixture.h"
#include "top/app.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty list, which the size check in the test catches. The
// empty piece after the last line break is dropped.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The environment picks the backend and the trace, as on a bench PC.
TEST(Trace, StartUpIsLoggedLineByLine)
{
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("bus.log"));
    qputenv("QX7310_TRACE", trace.toLocal8Bit());
    qputenv("QX7310_LINK", "sim");
    {
        App program(forms::recordingServices(nullptr), usblink::UsbLink::fromEnvironment(), firmwareFolder());
        program.start();
        const QStringList lines = readLines(trace);
        ASSERT_EQ(lines.size(), 15);
        // Raising the case for the hex digits also raises the two names, so these are put back
        // afterwards.
        const QString ids = QStringLiteral("vid=%1 pid=%2")
                                .arg(usblink::boardVendorId(), 4, 16, QLatin1Char('0'))
                                .arg(usblink::boardProductId(), 4, 16, QLatin1Char('0'))
                                .toUpper()
                                .replace(QStringLiteral("VID"), QStringLiteral("vid"))
                                .replace(QStringLiteral("PID"), QStringLiteral("pid"));
        EXPECT_EQ(lines[0], QStringLiteral("SEARCH %1 status=0 count=1").arg(ids));
        EXPECT_EQ(lines[1], QStringLiteral("CONNECT status=0"));
        EXPECT_EQ(lines[2], QStringLiteral("FIRMWARE status=0 path=%1/QX7310SPI.hex").arg(firmwareFolder()));
        EXPECT_EQ(lines[3], QStringLiteral("REQ E0 0 0000 0000 0 status=0"));
        EXPECT_EQ(lines[4], QStringLiteral("REQ E4 0 0001 0000 0 status=0"));
        // The word 0x012200: low 16 bits first, then the address byte.
        EXPECT_EQ(lines[7], QStringLiteral("REQ DD 0 2200 0001 0 status=0"));
        EXPECT_EQ(lines[14], QStringLiteral("REQ DD 0 9950 0002 0 status=0"));

        // A read shows the bytes it returned, index 0 first.
        program.board().USBWrite24(24, 0x820000);
        program.board().USBRead24();
        const QStringList after = readLines(trace);
        EXPECT_EQ(after.last(), QStringLiteral("REQ DD 1 0000 0000 3 status=0 data=50 99 02"));
    }
    qunsetenv("QX7310_TRACE");

    qputenv("QX7310_LINK", "absent");
    {
        forms::RecordingServices rec{};
        App program(forms::recordingServices(&rec), usblink::UsbLink::fromEnvironment(), firmwareFolder());
        program.start();
        ASSERT_EQ(rec.boxes->shown.size(), 1u);
        EXPECT_EQ(rec.boxes->shown[0].text, QStringLiteral("No Evaluation Board Found"));
    }
    qunsetenv("QX7310_LINK");
}

}  // namespace
