#include "platform/forms/click_label.h"

#include <QMouseEvent>

namespace forms {

ClickLabel::ClickLabel(QWidget* parent, const QString& name, const QString& caption, bool bold,
                       std::function<void()> click)
    : Label(parent, name, caption, bold), Click(std::move(click))
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    Label::mouseReleaseEvent(event);
    // A press dragged off the label before its release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Click)
        Click();
}

}  // namespace forms
