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
}

void HelpFrame::addText(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    add(label);
}

void HelpFrame::addButtonPicture(const QString& caption)
{
    auto* picture = new QPushButton(caption, this);
    inert(picture);
    add(picture, Qt::AlignLeft);
}

void HelpFrame::addCheckPictures(const QStringList& captions)
{
    auto* row = new QHBoxLayout;
    for (const QString& caption : captions) {
        auto* picture = new QCheckBox(caption, this);
        inert(picture);
        row->addWidget(picture);
    }
    row->addStretch(1);
    layout_->insertLayout(layout_->count() - 1, row);
}

void HelpFrame::open()
{
    show();
    raise();
}

void HelpFrame::lieOver(QWidget* under)
{
    if (parentWidget() != under->parentWidget())
        setParent(under->parentWidget());
    new Overlay(under, this);
}

}  // namespace forms
