#pragma once
// The control kit: thin Qt widgets with the event rules the windows rely on. A change handler runs
// synchronously when the value changes, by the user or by code, never when a control is set to the
// value it already has. Every control's object name is its name; array elements are "name(i)".
#include "platform/forms/list_box.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <array>
#include <functional>
#include <vector>

class QGridLayout;

namespace forms {

class RunState;

QString elementName(const QString& array, int index);

// A control that a tab hides keeps its room, so nothing beside it moves when the tab changes.
void keepRoomWhenHidden(QWidget* control);

// Drop-down list. The field value is the list index; -1 is no entry chosen.
class Combo : public QComboBox {
    Q_OBJECT
public:
    enum class Typing { Discard, Keep };
    Combo(QWidget* parent, const QString& name, const QStringList& items, Typing typing,
          const QString& designText = {});
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    // The shown text: the chosen item, the typed text, or the design text while nothing is chosen.
    QString Text() const;
    void setText(const QString& text);
    std::function<void()> Click;
    std::function<void(int& keyAscii)> KeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Typing typing_;
};

class Check : public QCheckBox {
    Q_OBJECT
public:
    Check(QWidget* parent, const QString& name, const QString& caption, int value = 0);
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }
    std::function<void()> Click;
};

// Option buttons that form one array, addressed by index. Click runs when an option becomes
// selected, and on every user's click of an option, also of the one already selected.
class OptionGroup : public QObject {
    Q_OBJECT
public:
    OptionGroup(QObject* owner, const QString& name);
    QRadioButton* add(QWidget* parent, const QString& caption, bool value = false);
    QRadioButton* at(int index) const { return buttons_.at(index); }
    int count() const { return static_cast<int>(buttons_.size()); }
    bool Value(int index) const { return buttons_.at(index)->isChecked(); }
    // Selecting an option that is already selected raises nothing.
    void select(int index);
    int selected() const;   // -1 when none
    std::function<void(int index)> Click;

private:
    QString name_;
    std::vector<QRadioButton*> buttons_;
};

// The key character an Entry passes on for Return and Enter.
constexpr int kEnterKey = 13;

// Entry box: acts on keys (Enter comes as kEnterKey) and on losing the focus to another control.
class Entry : public QLineEdit {
    Q_OBJECT
public:
    Entry(QWidget* parent, const QString& name, const QString& text = {});
    QString Text() const { return text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void()> LostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& name, const QString& caption, std::function<void()> click = {});
    std::function<void()> Click;
    // A press while the run goes on is counted as refused and reaches no handler.
    void refuseDuringRuns(RunState& run) { refusingRun_ = &run; }

private:
    RunState* refusingRun_ = nullptr;
};

// Status indicator: a button whose background colour carries the state.
class Indicator : public QPushButton {
    Q_OBJECT
public:
    Indicator(QWidget* parent, const QString& name, const QString& caption);
    void setState(const QColor& colour, const QString& caption);
    QColor BackColor() const { return colour_; }

private:
    QColor colour_;
};

class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& name, const QString& caption, bool bold = false);
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
};

class Frame : public QGroupBox {
    Q_OBJECT
public:
    Frame(QWidget* parent, const QString& name, const QString& caption);
};

// A row of 24 one-character boxes, box i showing bit i; bit 23 stands at the left. The display
// holds its bits, labels and captions itself and builds its boxes and labels when its window is
// first shown (before it is sized), when it is itself first shown, or when code asks for a box, so
// a hidden window's displays cost little; every call below works before and after.
class BitDisplay : public QWidget {
    Q_OBJECT
public:
    // labels: one per bit, index = bit; groups: caption over a run of bits (high, low).
    struct Group { QString caption; int high, low; };
    BitDisplay(QWidget* parent, const QString& name, const QStringList& labels = {},
               const std::vector<Group>& groups = {}, const std::vector<int>& boldBits = {});
    QString text(int bit) const;
    QLineEdit* box(int bit) const;
    // The 24 boxes as text, bit 23 first.
    QString bits() const;
    void setBit(int bit, bool one);
    void setLabel(int bit, const QString& label);
    // Paints bits 0..23 of a word in 0..bound; any other word leaves the boxes as they are. The word
    // is used up bit by bit and ends shifted right by 24: a caller that keeps the word paints a copy.
    void paint(int32_t& word, int64_t bound);
    // "R/W" over bit 23 and "B22".."B16" over the address; the rest empty.
    static QStringList addressLabels();
    // Field captions and emphasis that a register's own panel adds to a display built elsewhere.
    void addGroup(const Group& group);
    void renameGroup(const QString& caption, const QString& newCaption);
    // One label over a run of bits in place of theirs, showing the caption.
    void spanLabel(const Group& span);
    void setLabelBold(int bit, bool bold = true);
    // The bit's label and box in bold.
    void setBold(int bit);
    // A control that belongs to one bit, placed in the row under that bit's box.
    void placeUnder(int bit, QWidget* widget);

    // Builds the boxes and labels now, if not yet built.
    void build();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Bit {
        QString label;
        int span = 1;   // columns the label covers; 0 under another bit's span
        bool one = false, labelBold = false, boxBold = false;
    };
    bool built() const { return !boxes_.empty(); }
    static constexpr int kLabelGap = 6;
    void addCaption(const Group& group);
    void addLabel(int bit);
    void showIfShown(QWidget* part);
    QGridLayout* grid_;
    std::array<Bit, 24> bit_;
    std::vector<Group> groups_;
    std::vector<QLabel*> captions_;
    std::vector<QLineEdit*> boxes_;
    std::vector<QLabel*> labels_;
};

// A page that scrolls where its window is smaller than its content, and otherwise asks for the
// content's full size (a plain scroll area caps its size hint at a few hundred pixels).
class ScrollPage : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollPage(QWidget* parent = nullptr);
    QWidget* content() const { return widget(); }
    QSize sizeHint() const override;
};

// Captioned tabs with a current-tab property; Click passes the previous tab. Each page scrolls.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    TabControl(QWidget* parent, const QString& name);
    // The new page's content, where its controls go.
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const;
    int Tab() const { return currentIndex(); }
    void setTab(int index) { setCurrentIndex(index); }
    std::function<void(int previousTab)> Click;

private:
    int previous_ = 0;
};

}  // namespace forms
