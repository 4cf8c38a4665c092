#pragma once
// A "HELP!?" frame lying over part of a window: short texts, pictures of the controls they name,
// and a "Close X" label that hides it; the window's "?" label opens it again. The pictures only
// show what to click: they take neither the focus nor a click.
#include "platform/forms/controls.h"

#include <functional>

class QVBoxLayout;

namespace forms {

class ClickLabel;

class HelpFrame : public Frame {
    Q_OBJECT
public:
    // closeName: the object name of the "Close X" label; close: its click.
    HelpFrame(QWidget* parent, const QString& name, const QString& closeName, std::function<void()> close);
    ClickLabel* closeLabel() const { return close_; }

    // The content, top to bottom in the order added.
    void addText(const QString& text);
    void addButtonPicture(const QString& caption);
    void addCheckPictures(const QStringList& captions);   // side by side, unchecked

    // Shown, above what it lies over.
    void open();
    // Keeps the frame over a widget that another layout places: it takes the widget's parent and
    // follows its geometry.
    void lieOver(QWidget* under);

private:
    void add(QWidget* widget, Qt::Alignment alignment = {});
    QVBoxLayout* layout_;
    ClickLabel* close_;
};

}  // namespace forms
