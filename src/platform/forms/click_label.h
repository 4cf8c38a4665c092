#pragma once
// A label that acts on a click, as the "?" label that opens a help frame and the "Close X" label
// that closes it.
#include "platform/forms/controls.h"

#include <functional>

class QMouseEvent;

namespace forms {

class ClickLabel : public Label {
    Q_OBJECT
public:
    ClickLabel(QWidget* parent, const QString& name, const QString& caption, bool bold = false,
               std::function<void()> click = {});
    // Runs when the left button is released over the label, as a button's click does.
    std::function<void()> Click;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace forms
