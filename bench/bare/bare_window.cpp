// The empty Qt program the start-up figure is measured against: one bare window, shown and
// painted, then the exit, with nothing but Qt Widgets linked.
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class BareWindow : public QWidget {
public:
    bool painted = false;

protected:
    bool event(QEvent* e) override
    {
        const bool done = QWidget::event(e);
        if (e->type() == QEvent::Paint)
            painted = true;
        return done;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.show();
    const QDeadlineTimer deadline(10000);
    while (!window.painted) {
        if (deadline.hasExpired())
            return 1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
