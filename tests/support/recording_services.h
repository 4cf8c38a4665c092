#pragma once
// Recording services for tests and the bench: boxes that record and answer at once, a clipboard
// of its own, an event pass a test can act in, a clock that moves only when asked, and a process
// end that only counts.
#include "platform/forms/services.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace forms {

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
