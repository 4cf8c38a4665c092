// Closing the program's last visible window ends the process itself, as EXIT does: the board link
// goes with it and nothing more reaches the board.
#include "platform/usblink/trace.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList traceLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ProcessEnd, ClosingTheLastVisibleWindowEndsTheRealProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString trace = dir.filePath(QStringLiteral("bus.trace"));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QX7310_LINK"), QStringLiteral("sim"));
    env.insert(QStringLiteral("QX7310_TRACE"), trace);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(QX_CLOSE_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(10000));
    ASSERT_TRUE(probe.waitForFinished(60000)) << "the process lived on after its last window closed";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    // The start-up's calls and nothing after: its last word is the front panel's DPS 1 word.
    const QStringList lines = traceLines(trace);
    ASSERT_FALSE(lines.isEmpty());
    usblink::Record last{};
    last.call = usblink::Call::Request;
    last.request = 0xDD;
    last.value = 0x9950;
    last.index = 0x02;
    EXPECT_EQ(lines.last().toStdString(), usblink::traceLine(last));
}

}  // namespace
