/*
 * Implements the desktop side of each service interface on top of Qt and the standard library, and
 * bundles them into one Services value that owns them. Most are thin forwards; the clock alone
 * keeps state, combining one reading of the local time with a monotonic count.
 */
#include "platform/forms/services.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMessageBox>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace forms {
namespace {

class DesktopMessageBoxes : public MessageBoxes {
public:
    int show(const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        }
        // exec runs its own event loop until the user answers, so other handlers can run
        // meanwhile. Ok, the one button without a case, comes through the default.
        switch (box.exec()) {
        case QMessageBox::Cancel: return AnswerCancel;
        case QMessageBox::Yes: return AnswerYes;
        case QMessageBox::No: return AnswerNo;
        default: return AnswerOk;
        }
    }
};

class DesktopClipboard : public Clipboard {
public:
    void clear() override { QGuiApplication::clipboard()->clear(); }
    void setText(const QString& t) override { QGuiApplication::clipboard()->setText(t); }
    QString text() const override { return QGuiApplication::clipboard()->text(); }
};

class DesktopEventPass : public EventPass {
public:
    void doEvents() override { QCoreApplication::processEvents(); }
};

// Later changes to the system time or time zone do not move this clock, since the time of day is
// read in the constructor alone.
class DesktopClock : public Clock {
public:
    DesktopClock(const SecondsSource& timeOfDay, SecondsSource monotonic)
        : monotonic_(std::move(monotonic)), anchor_(timeOfDay()), start_(monotonic_())
    {
    }
    double timer() override
    {
        // Anchored at 86390, a read 15 s later gives 86405 mod 86400 = 5. A plain difference of
        // two reads across midnight is therefore negative.
        return std::fmod(anchor_ + (monotonic_() - start_), kSecondsPerDay);
    }

private:
    // Must stay declared before start_: members are initialised in this order, and start_ calls
    // monotonic_, the parameter having been moved from by then.
    SecondsSource monotonic_;
    double anchor_;   // the time of day when the clock was made
    double start_;    // the monotonic clock then
};

double localTimeOfDay()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

double steadySeconds()
{
    // The epoch of this count is arbitrary; the clock uses differences between two reads only.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Destructors and atexit handlers are skipped too, so whatever must outlast the process has to be
// written out before end is called.
class DesktopProcessEnd : public ProcessEnd {
public:
    // Ends at once: no window gets to run its close handling, the link stays as it is.
    void end() override { std::_Exit(0); }
};

}  // namespace

std::unique_ptr<Clock> desktopClock(SecondsSource timeOfDay, SecondsSource monotonic)
{
    // An empty function selects the default, each source on its own, so a caller can fix the hour
    // and still count real seconds.
    return std::make_unique<DesktopClock>(timeOfDay ? timeOfDay : localTimeOfDay,
                                          monotonic ? std::move(monotonic) : steadySeconds);
}

Services desktopServices()
{
    Services s;
    s.messageBoxes = std::make_unique<DesktopMessageBoxes>();
    s.clipboard = std::make_unique<DesktopClipboard>();
    s.eventPass = std::make_unique<DesktopEventPass>();
    s.clock = desktopClock();
    s.processEnd = std::make_unique<DesktopProcessEnd>();
    return s;
}

}  // namespace forms
