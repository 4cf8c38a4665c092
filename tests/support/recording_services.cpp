#include "support/recording_services.h"

#include <QCoreApplication>
#include <memory>

namespace forms {

int RecordingMessageBoxes::show(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    const ShownBox box{text, title, icon, buttons};
    shown.push_back(box);
    // A copy: the hook may show a box of its own, which moves the recorded ones.
    if (onShow)
        onShow(box);
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == Buttons::YesNo ? AnswerYes : AnswerOk;
}

void RecordingEventPass::doEvents()
{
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
