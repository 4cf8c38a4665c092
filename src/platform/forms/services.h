#pragma once
// Services a running program reaches the desktop through. The program gets the real ones;
// tests get recording ones that answer at once and run on their own clock.
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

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

// Seconds since local midnight, in double precision: the busy waits end on it, so a read must be
// fine (10 us or better) and cheap at any hour.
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

// ---- recording services for tests ----

struct ShownBox {
    QString text, title;
    Icon icon;
    Buttons buttons;
};

class RecordingMessageBoxes : public MessageBoxes {
public:
    int show(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    std::vector<ShownBox> shown;
    std::deque<int> answers;              // next answers; OK (or Yes) when empty
    std::function<void(const ShownBox&)> onShow;   // runs while the box is "open"
};

class RecordingClipboard : public Clipboard {
public:
    void clear() override { content.clear(); ++clears; }
    void setText(const QString& t) override { content = t; }
    QString text() const override { return content; }
    QString content;
    int clears = 0;
};

// A clock that moves only when asked; each read may advance it by `step`.
class ManualClock : public Clock {
public:
    double timer() override
    {
        if (onRead)
            onRead();
        const double now = seconds;
        seconds += step;
        return now;
    }
    double seconds = 36000.0;
    double step = 0.0;
    std::function<void()> onRead;   // lets a test look at the windows while a wait reads the clock
};

class RecordingEventPass : public EventPass {
public:
    void doEvents() override;
    int passes = 0;
    std::function<void()> onPass;          // a test's stand-in for the user acting meanwhile
    bool processQtEvents = true;
};

class RecordingProcessEnd : public ProcessEnd {
public:
    void end() override { ++ends; }
    int ends = 0;
};

struct RecordingServices {
    RecordingMessageBoxes* boxes;
    RecordingClipboard* clipboard;
    RecordingEventPass* eventPass;
    ManualClock* clock;
    RecordingProcessEnd* processEnd;
};

// Services for a test, and plain pointers to them for its assertions.
Services recordingServices(RecordingServices* out);

}  // namespace forms
