/*
 * Queues help content as parts and turns them into labels and inert controls once, from build() or
 * the first showEvent(). The constructor lays out the close label and a trailing stretch; what is
 * made later goes in just before that stretch, so call order is screen order. Parts added after
 * the build are made at once. lieOver() ties the frame to another widget through an event filter
 * that copies its geometry.
 */
#include "platform/forms/help_frame.h"

#include "platform/forms/click_label.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// Keeps a help frame over a widget that someone else's layout places.
class Overlay : public QObject {
public:
    // As a child of the help frame the filter is deleted with it, and Qt then drops it from the
    // watched widget.
    Overlay(QWidget* under, QWidget* help) : QObject(help), under_(under), help_(help)
    {
        under->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
            follow();
        return false;
    }

private:
    void follow()
    {
        help_->setGeometry(under_->geometry());
        help_->raise();
    }
    QWidget* under_;
    QWidget* help_;
};

// A picture of a control: drawn as the control is, inert.
void inert(QWidget* picture)
{
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace

HelpFrame::HelpFrame(QWidget* parent, const QString& name, const QString& closeName, std::function<void()> close)
    : Frame(parent, name, QStringLiteral("HELP!?"))
{
    // Opaque, so that what it lies over does not show through.
    setAutoFillBackground(true);
    layout_ = new QVBoxLayout(this);
    close_ = new ClickLabel(this, closeName, QStringLiteral("Close X"), true, std::move(close));
    layout_->addWidget(close_, 0, Qt::AlignRight);
    layout_->addStretch(1);
}

void HelpFrame::add(QWidget* widget, Qt::Alignment alignment)
{
    // Before the closing stretch.
    layout_->insertWidget(layout_->count() - 1, widget, 0, alignment);
    // A child made after its parent is shown stays hidden until shown itself.
    if (isVisible())
        widget->show();
}

void HelpFrame::addText(const QString& text)
{
    addPart({Part::Text, {text}});
}

void HelpFrame::addButtonPicture(const QString& caption)
{
    addPart({Part::Button, {caption}});
}

void HelpFrame::addCheckPictures(const QStringList& captions)
{
    addPart({Part::Checks, captions});
}

void HelpFrame::addPart(Part part)
{
    parts_.push_back(std::move(part));
    if (built_)
        make(parts_.back());
}

void HelpFrame::build()
{
    if (built_)
        return;
    built_ = true;
    for (const Part& part : parts_)
        make(part);
}

void HelpFrame::showEvent(QShowEvent* event)
{
    // Qt already counts the frame as visible here and has shown its existing children, so parts
    // made now appear only through the show() calls in add() and make().
    build();
    Frame::showEvent(event);
}

void HelpFrame::make(const Part& part)
{
    switch (part.kind) {
    case Part::Text: {
        auto* label = new QLabel(part.captions.value(0), this);
        label->setWordWrap(true);
        add(label);
        break;
    }
    case Part::Button: {
        auto* picture = new QPushButton(part.captions.value(0), this);
        inert(picture);
        add(picture, Qt::AlignLeft);
        break;
    }
    case Part::Checks: {
        auto* row = new QHBoxLayout;
        // These pictures bypass add(), so the row finds its own place: with the close label, one
        // text and the stretch, count() is 3 and the row goes in at 2.
        layout_->insertLayout(layout_->count() - 1, row);
        for (const QString& caption : part.captions) {
            auto* picture = new QCheckBox(caption, this);
            inert(picture);
            row->addWidget(picture);
            if (isVisible())
                picture->show();
        }
        row->addStretch(1);
        break;
    }
    }
}

void HelpFrame::open()
{
    show();
    raise();
}

void HelpFrame::lieOver(QWidget* under)
{
    // geometry() is in the parent's coordinates, so both widgets need the same parent. setParent()
    // also hides the frame until it is shown again.
    if (parentWidget() != under->parentWidget())
        setParent(under->parentWidget());
    new Overlay(under, this);
}

}  // namespace forms
