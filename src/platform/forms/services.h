#pragma once
// Services a running program reaches the desktop through. The program gets the real ones;
// tests and the bench get recording ones (tests/support/recording_services.h) that answer at
// once and run on their own clock.
#include <QString>
#include <functional>
#include <memory>

namespace forms {

enum class Icon { None, Exclamation, Critical, Question, Information };
enum class Buttons { Ok, OkCancel, YesNo };
enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Modal: returns when the user has answered.
    virtual int show(const QString& text, const QString& title, Icon icon, Buttons buttons = Buttons::Ok) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// Lets pending events run once.
class EventPass {
public:
    virtual ~EventPass() = default;
    virtual void doEvents() = 0;
};

inline constexpr double kSecondsPerDay = 86400.0;

// Seconds since local midnight (0 up to kSecondsPerDay), in double precision: the busy waits end
// on it, so a read must be fine (10 us or better) and cheap at any hour.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double timer() = 0;
};

class ProcessEnd {
public:
    virtual ~ProcessEnd() = default;
    virtual void end() = 0;
};

struct Services {
    std::unique_ptr<MessageBoxes> messageBoxes;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<EventPass> eventPass;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<ProcessEnd> processEnd;
    QString applicationTitle = QStringLiteral("QX7310");
};

// The desktop's own services.
Services desktopServices();

// The desktop clock: the local time of day is taken once, when the clock is made, and every read
// adds what a monotonic clock has counted since, wrapping at midnight. A read is a call into the
// monotonic clock alone (no system call, no time-zone lookup). Both sources can be given, in
// seconds: a bench or test anchors the clock at the hour it wants, or counts the reads.
using SecondsSource = std::function<double()>;
std::unique_ptr<Clock> desktopClock(SecondsSource timeOfDay = {}, SecondsSource monotonic = {});

}  // namespace forms
