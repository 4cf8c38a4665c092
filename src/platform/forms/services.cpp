/*
 * Supplies the two sets of services a program can run on. The desktop set forwards each call to Qt
 * or to the process itself, while the recording set keeps what was asked and answers without a
 * user. Both are handed out as a Services value that owns its objects through base-class pointers,
 * so calling code runs unchanged on either.
 */
#include "platform/forms/services.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMessageBox>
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
        // exec blocks until the box closes and gives Qt's own button value, which is mapped here
        // to the Answer numbers, so Yes comes back as 6. Ok is the one offered button left for the
        // default.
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
    // Handlers run inside this call, so the caller's state may have changed when it returns.
    void doEvents() override { QCoreApplication::processEvents(); }
};

class DesktopClock : public Clock {
public:
    float timer() override
    {
        // Dividing by 1000.0 keeps the fraction: half a second past noon gives 43200.5. The value
        // falls back to 0 at midnight.
        return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
    }
};

class DesktopProcessEnd : public ProcessEnd {
public:
    // Ends at once: no window gets to run its close handling, the link stays as it is.
    void end() override { std::_Exit(0); }
};

}  // namespace

Services desktopServices()
{
    Services s;
    s.messageBoxes = std::make_unique<DesktopMessageBoxes>();
    s.clipboard = std::make_unique<DesktopClipboard>();
    s.eventPass = std::make_unique<DesktopEventPass>();
    s.clock = std::make_unique<DesktopClock>();
    s.processEnd = std::make_unique<DesktopProcessEnd>();
    return s;
}

int RecordingMessageBoxes::show(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    const ShownBox box{text, title, icon, buttons};
    // Recorded before the hook runs, so boxes the hook shows come later in the list.
    shown.push_back(box);
    // A copy: the hook may show a box of its own, which moves the recorded ones.
    if (onShow)
        onShow(box);
    // Looked at only after the hook, which may therefore still queue the answer to this box. A box
    // shown from the hook takes its answer first: with 7, 6 queued, the inner one gets 7 and this
    // one 6.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == Buttons::YesNo ? AnswerYes : AnswerOk;
}

void RecordingEventPass::doEvents()
{
    // Counted first, so the hook sees 1 during the first pass.
    ++passes;
    if (onPass)
        onPass();
    if (processQtEvents)
        QCoreApplication::processEvents();
}

Services recordingServices(RecordingServices* out)
{
    Services s;
    auto boxes = std::make_unique<RecordingMessageBoxes>();
    auto clip = std::make_unique<RecordingClipboard>();
    auto pass = std::make_unique<RecordingEventPass>();
    auto clock = std::make_unique<ManualClock>();
    auto end = std::make_unique<RecordingProcessEnd>();
    // The plain pointers must be read before the moves below empty the locals. They stay valid
    // afterwards, as a move hands over ownership and leaves the object in place, but only while
    // the returned Services keeps those objects. A null out skips this.
    if (out)
        *out = {boxes.get(), clip.get(), pass.get(), clock.get(), end.get()};
    s.messageBoxes = std::move(boxes);
    s.clipboard = std::move(clip);
    s.eventPass = std::move(pass);
    s.clock = std::move(clock);
    s.processEnd = std::move(end);
    return s;
}

}  // namespace forms
