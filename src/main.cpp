#include "platform/usblink/usblink.h"
#include "top/app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends itself when its last visible window closes, as EXIT does; Qt's own quit
    // would also end it when a start-up message box closes before any window is shown.
    app.setQuitOnLastWindowClosed(false);
    App program(forms::desktopServices(), usblink::UsbLink::fromEnvironment(),
                QCoreApplication::applicationDirPath());
    program.start();
    return app.exec();
}
