#pragma once
// A "HELP!?" frame lying over part of a window: short texts, pictures of the controls they name,
// and a "Close X" label that hides it; the window's "?" label opens it again. The pictures only
// show what to click: they take neither the focus nor a click. The texts and pictures are made
// when the frame's window is first shown (or the frame itself), so a hidden window's help costs
// little; the frame and its "Close X" label are there from the start.
#include "platform/forms/controls.h"

#include <functional>
#include <vector>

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
    // Makes the texts and pictures now, if not yet made.
    void build();
    // Keeps the frame over a widget that another layout places: it takes the widget's parent and
    // follows its geometry.
    void lieOver(QWidget* under);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Part { enum Kind { Text, Button, Checks } kind; QStringList captions; };
    void addPart(Part part);
    void make(const Part& part);
    void add(QWidget* widget, Qt::Alignment alignment = {});
    QVBoxLayout* layout_;
    ClickLabel* close_;
    std::vector<Part> parts_;
    bool built_ = false;
};

}  // namespace forms
