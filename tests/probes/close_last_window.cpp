// The program with the desktop's own services, whose front panel the user closes as soon as the
// start-up has shown it. Run as a process of its own by the test of that close, which ends it.
#include "platform/usblink/usblink.h"
#include "front_panel/front_panel.h"
#include "top/app.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    App program(forms::desktopServices(), usblink::UsbLink::fromEnvironment(),
                QFileInfo(QStringLiteral(QX_FIRMWARE_FILE)).absolutePath());
    program.start();
    QTimer::singleShot(0, [&program] {
        if (!program.frmMain().isVisible()) {
            std::fputs("the front panel is not shown\n", stderr);
            QCoreApplication::exit(4);
            return;
        }
        program.frmMain().close();   // as its close box does
        std::fputs("still running after the last window closed\n", stderr);
        QCoreApplication::exit(3);
    });
    return app.exec();
}
