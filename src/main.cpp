#include "platform/usblink/usblink.h"
#include "top/app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Closing the visible windows leaves the hidden register window loaded, so the process lives on
    // until EXIT, as a bench program of this kind does.
    app.setQuitOnLastWindowClosed(false);
    App program(forms::desktopServices(), usblink::UsbLink::fromEnvironment(),
                QCoreApplication::applicationDirPath());
    program.start();
    return app.exec();
}
