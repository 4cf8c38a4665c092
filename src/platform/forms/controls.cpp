#include "platform/forms/controls.h"

#include "platform/forms/run_state.h"

#include <QButtonGroup>
#include <QCompleter>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <utility>

namespace forms {

void keepRoomWhenHidden(QWidget* control)
{
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}

QString elementName(const QString& array, int index)
{
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

// ---- Combo ----

namespace {

// Typed text stays as typed, so a list's box completes nothing. QComboBox gives every new box a
// completer on the list's items (a proxy model wired to the list's model), which would be built
// only to be thrown away: the box is handed an idle one to hold instead, for as long as it takes
// to be taken off again. One idle completer serves every list of the application.
QCompleter* idleCompleter()
{
    static const QString name = QStringLiteral("forms-idle-completer");
    QCoreApplication* app = QCoreApplication::instance();
    // The completer is found by name under the application object, which owns it, so no static
    // pointer can outlive it. The application object must exist before the first Keep list is
    // made.
    auto* idle = app->findChild<QCompleter*>(name, Qt::FindDirectChildrenOnly);
    if (!idle) {
        idle = new QCompleter(app);
        idle->setObjectName(name);
    }
    return idle;
}

}  // namespace

Combo::Combo(QWidget* parent, const QString& name, const QStringList& items, Typing typing,
             const QString& designText)
    : QComboBox(parent), typing_(typing)
{
    setObjectName(name);
    addItems(items);
    setMaxVisibleItems(20);
    if (typing_ == Typing::Keep) {
        // Editable by a box of its own, as setEditable(true) makes one; setEditable would also
        // build the drop-down's list view now, which the list builds anyway when first opened.
        auto* box = new QLineEdit(this);
        box->setPalette(palette());
        box->setCompleter(idleCompleter());
        // setLineEdit makes the connections that are cut below, so the box has to be in place
        // first.
        setLineEdit(box);
        setInsertPolicy(QComboBox::NoInsert);
        // The idle completer belongs to the application and not to this box, so taking it off does
        // not delete it for the other lists.
        setCompleter(nullptr);
        // Qt would choose the item whose text was typed on Enter or on leaving the box, and so
        // raise Click; typed text must stay as typed.
        disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
        // Typed text leaves no entry chosen, and raises no event.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
            // With "10" chosen, typing another 0 gives "100", which is no longer the item's text:
            // the index goes to -1. That step also empties the box, so the typed text and the
            // cursor are saved before it and put back after it.
            if (currentIndex() >= 0 && typed != itemText(currentIndex())) {
                const QSignalBlocker block(this);
                const int cursor = lineEdit()->cursorPosition();
                setCurrentIndex(-1);
                lineEdit()->setText(typed);
                lineEdit()->setCursorPosition(cursor);
            }
        });
    } else {
        setPlaceholderText(designText);
        // The design text reads as the list's text, not as a greyed hint.
        QPalette pal = palette();
        pal.setColor(QPalette::PlaceholderText, pal.color(QPalette::Text));
        setPalette(pal);
    }
    // Adding items to an empty list makes Qt choose the first, so the choice is taken back here.
    // The design text of an editable list has to follow, as an index change rewrites the box.
    setCurrentIndex(-1);
    if (typing_ == Typing::Keep)
        setEditText(designText);
    // Setting the index to -1 raises no Click, and Qt sends no signal when the index stays the
    // same.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && Click)
            Click();
    });
}

void Combo::setListIndex(int index)
{
    setCurrentIndex(index);
}

QString Combo::Text() const
{
    if (isEditable())
        return currentText();
    return currentIndex() < 0 ? placeholderText() : currentText();
}

void Combo::setText(const QString& text)
{
    if (isEditable()) {
        // An editable list takes new text silently, even when it matches an item. The text is set
        // after the index, which would otherwise overwrite it. In the other kind of list, choosing
        // a different matching item raises Click.
        const QSignalBlocker block(this);
        setCurrentIndex(findText(text));
        setEditText(text);
    } else {
        const int i = findText(text);
        if (i >= 0)
            setCurrentIndex(i);
        else
            setPlaceholderText(text);
    }
}

void Combo::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Arrows, Enter and other keys without a printable character skip KeyPress and go straight to
    // Qt.
    const bool character = !typed.isEmpty() && typed.at(0).isPrint();
    if (character) {
        int key = typed.at(0).unicode();
        if (KeyPress)
            KeyPress(key);
        // A Discard list drops printable characters, the space included, so typing never picks an
        // item. For a Keep list only a key set to 0 is dropped; any other change to it has no
        // effect, because Qt gets the original event.
        if (typing_ == Typing::Discard || key == 0)
            return;
    }
    QComboBox::keyPressEvent(event);
}

// ---- Check ----

Check::Check(QWidget* parent, const QString& name, const QString& caption, int value) : QCheckBox(caption, parent)
{
    setObjectName(name);
    setChecked(value != 0);
    connect(this, &QCheckBox::toggled, this, [this] {
        if (Click)
            Click();
    });
}

// ---- OptionGroup ----

OptionGroup::OptionGroup(QObject* owner, const QString& name) : QObject(owner), name_(name)
{
    setObjectName(name);
}

QRadioButton* OptionGroup::add(QWidget* parent, const QString& caption, bool value)
{
    const int index = count();
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(elementName(name_, index));
    // Qt's own exclusivity goes by parent widget, while options of one group may have different
    // parents. The group therefore clears the others itself, and must also handle a click that
    // unchecks the selected option.
    button->setAutoExclusive(false);
    // Set before the signals are connected, so a starting value raises no Click and clears no
    // other option.
    button->setChecked(value);
    buttons_.push_back(button);
    connect(button, &QRadioButton::toggled, this, [this, index](bool on) {
        if (!on)
            return;
        // The others are cleared before Click runs, so a handler that asks selected() gets the new
        // index. Going from option 0 to 2, button 2 turns on, 0 is cleared silently, then Click(2)
        // runs.
        for (int i = 0; i < count(); ++i)
            if (i != index && buttons_[i]->isChecked()) {
                const QSignalBlocker block(buttons_[i]);
                buttons_[i]->setChecked(false);
            }
        if (Click)
            Click(index);
    });
    // A user's click on the selected option keeps it selected and raises Click again: a handler
    // whose field another control has changed since (two option frames of one field, a word
    // edited elsewhere) must be able to set it once more. Code's select() raises nothing here.
    connect(button, &QRadioButton::clicked, this, [this, button, index](bool on) {
        // Qt sends toggled before clicked. A click on an unselected option was dealt with there
        // and arrives here with on true. A click on selected option 1 has just unchecked it, so
        // selected() is -1: it is checked again silently and Click(1) runs.
        if (on || selected() >= 0)
            return;
        {
            const QSignalBlocker block(button);
            button->setChecked(true);
        }
        if (Click)
            Click(index);
    });
    return button;
}

void OptionGroup::select(int index)
{
    // An index without an option throws. For a newly selected option, Click has already run when
    // this returns.
    buttons_.at(index)->setChecked(true);
}

int OptionGroup::selected() const
{
    for (int i = 0; i < count(); ++i)
        if (buttons_[i]->isChecked())
            return i;
    return -1;
}

// ---- Entry ----

Entry::Entry(QWidget* parent, const QString& name, const QString& text) : QLineEdit(text, parent)
{
    setObjectName(name);
}

void Entry::keyPressEvent(QKeyEvent* event)
{
    int key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = kEnterKey;
    else if (!event->text().isEmpty())
        key = event->text().at(0).unicode();
    // Unlike in Combo, unprintable characters reach the handler too; keys with no text leave key
    // at 0 and skip it. Setting the key to 0 swallows it, while another value does not replace the
    // character typed.
    if (key != 0 && KeyPress) {
        KeyPress(key);
        if (key == 0)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void Entry::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the program counts, not a box, a window or the menus
    // taking over.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason
        || event->reason() == Qt::MenuBarFocusReason)
        return;
    if (LostFocus)
        LostFocus();
}

// ---- Button, Indicator, Label, Frame ----

Button::Button(QWidget* parent, const QString& name, const QString& caption, std::function<void()> click)
    : QPushButton(caption, parent), Click(std::move(click))
{
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] {
        if (refusingRun_ && refusingRun_->refuses())
            return;
        if (Click)
            Click();
    });
}

Indicator::Indicator(QWidget* parent, const QString& name, const QString& caption) : QPushButton(caption, parent)
{
    setObjectName(name);
    // Without focus of its own, a click on the indicator does not take the focus from an Entry and
    // so does not raise its LostFocus.
    setFocusPolicy(Qt::NoFocus);
}

void Indicator::setState(const QColor& colour, const QString& caption)
{
    colour_ = colour;
    setText(caption);
    // The caption turns white on dark colours. Lightness runs from 0 to 255: a blue of 128 alone
    // has 64 and gets white text, full red has about 127 and gets black.
    setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                      .arg(colour.name(), colour.lightness() < 100 ? QStringLiteral("white") : QStringLiteral("black")));
}

Label::Label(QWidget* parent, const QString& name, const QString& caption, bool bold) : QLabel(caption, parent)
{
    setObjectName(name);
    if (bold) {
        QFont f = font();
        f.setBold(true);
        setFont(f);
    }
}

Frame::Frame(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent)
{
    setObjectName(name);
}

// ---- BitDisplay ----

BitDisplay::BitDisplay(QWidget* parent, const QString& name, const QStringList& labels,
                       const std::vector<Group>& groups, const std::vector<int>& boldBits)
    : QWidget(parent), grid_(new QGridLayout(this)), groups_(groups)
{
    setObjectName(name);
    grid_->setContentsMargins(0, 0, 0, 0);
    // Labels at the window's own font need a gap of their own, or neighbouring ones read as one word.
    grid_->setHorizontalSpacing(kLabelGap);
    grid_->setVerticalSpacing(1);
    for (int bit = 0; bit < 24 && bit < labels.size(); ++bit)
        bit_[bit].label = labels[bit];
    for (int bit : boldBits)
        bit_.at(bit).labelBold = bit_.at(bit).boxBold = true;
}

void BitDisplay::showEvent(QShowEvent* event)
{
    build();
    QWidget::showEvent(event);
}

void BitDisplay::build()
{
    if (built())
        return;
    // From here on built() is true, though the entries are null until the loop below fills them.
    boxes_.assign(24, nullptr);
    labels_.assign(24, nullptr);
    for (const Group& g : groups_)
        addCaption(g);
    for (int bit = 23; bit >= 0; --bit) {
        addLabel(bit);
        auto* box = new QLineEdit(bit_[bit].one ? QStringLiteral("1") : QStringLiteral("0"), this);
        box->setObjectName(elementName(objectName(), bit));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(20);
        box->setFocusPolicy(Qt::NoFocus);
        if (bit_[bit].boxBold) {
            QFont f = box->font();
            f.setBold(true);
            box->setFont(f);
        }
        boxes_[bit] = box;
        // Column 23 - bit puts bit 23 in column 0 and bit 0 in column 23. Row 0 holds the group
        // captions, row 1 the bit labels, row 2 the boxes and row 3 the controls from placeUnder.
        grid_->addWidget(box, 2, 23 - bit, Qt::AlignHCenter);
        showIfShown(box);
    }
}

void BitDisplay::showIfShown(QWidget* part)
{
    // A child made after its parent is shown stays hidden until shown itself.
    if (isVisible())
        part->show();
}

void BitDisplay::addCaption(const Group& g)
{
    auto* caption = new QLabel(g.caption, this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFrameShape(QFrame::Box);
    caption->setWordWrap(true);
    // Room between the caption and its box, so the columns under a wide caption widen for it.
    caption->setMargin(2);
    captions_.push_back(caption);
    grid_->addWidget(caption, 0, 23 - g.high, 1, g.high - g.low + 1);
    showIfShown(caption);
}

void BitDisplay::addLabel(int bit)
{
    const Bit& b = bit_[bit];
    if (b.span == 0)
        return;
    auto* label = new QLabel(b.label, this);
    QFont f = font();
    f.setBold(b.labelBold);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    labels_[bit] = label;
    grid_->addWidget(label, 1, 23 - bit, 1, b.span);
    showIfShown(label);
}

QLineEdit* BitDisplay::box(int bit) const
{
    const_cast<BitDisplay*>(this)->build();
    return boxes_.at(bit);
}

QString BitDisplay::text(int bit) const
{
    // Once built, the box itself is read, so text that a caller has put in through box() counts.
    if (built())
        return boxes_.at(bit)->text();
    return bit_.at(bit).one ? QStringLiteral("1") : QStringLiteral("0");
}

QString BitDisplay::bits() const
{
    QString s;
    for (int bit = 23; bit >= 0; --bit)
        s += text(bit);
    return s;
}

void BitDisplay::setBit(int bit, bool one)
{
    // The checked access comes first and throws for a bad bit, which covers the unchecked one
    // below.
    bit_.at(bit).one = one;
    if (built())
        boxes_[bit]->setText(one ? QStringLiteral("1") : QStringLiteral("0"));
}

void BitDisplay::paint(int32_t& word, int64_t bound)
{
    // A refused word is left unchanged as well. Keeping out negative words also makes the division
    // below a plain shift, since it rounds toward zero.
    if (word < 0 || word > bound)
        return;
    for (int bit = 0; bit < 24; ++bit) {
        // The lowest bit is taken each time. For word 5, bit 0 gets 1 and leaves 2, bit 1 gets 0
        // and leaves 1, bit 2 gets 1 and leaves 0; the remaining boxes get 0.
        setBit(bit, (word & 1) != 0);
        word /= 2;
    }
}

QStringList BitDisplay::addressLabels()
{
    QStringList labels;
    for (int bit = 0; bit < 24; ++bit)
        labels << QString();
    labels[23] = QStringLiteral("R/W");
    for (int bit = 16; bit <= 22; ++bit)
        labels[bit] = QStringLiteral("B%1").arg(bit);
    return labels;
}

void BitDisplay::setLabel(int bit, const QString& label)
{
    bit_.at(bit).label = label;
    if (built() && labels_[bit])
        labels_[bit]->setText(label);
}

void BitDisplay::addGroup(const Group& g)
{
    groups_.push_back(g);
    if (built())
        addCaption(g);
}

void BitDisplay::renameGroup(const QString& caption, const QString& newCaption)
{
    // Each group with this caption is renamed; without a match nothing happens.
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].caption == caption) {
            groups_[i].caption = newCaption;
            if (built())
                captions_[i]->setText(newCaption);
        }
}

void BitDisplay::spanLabel(const Group& s)
{
    bit_.at(s.high).label = s.caption;
    // For a run from 7 down to 4, bit 7 gets span 4 and bits 6 to 4 get 0.
    bit_[s.high].span = s.high - s.low + 1;
    for (int bit = s.low; bit < s.high; ++bit)
        bit_.at(bit).span = 0;
    if (!built())
        return;
    // The old labels of the whole run go, the high bit's included, and their pointers are cleared
    // before the new label is made in the high bit's column.
    for (int bit = s.low; bit <= s.high; ++bit)
        if (QLabel* old = std::exchange(labels_[bit], nullptr)) {
            grid_->removeWidget(old);
            delete old;
        }
    addLabel(s.high);
}

void BitDisplay::setLabelBold(int bit, bool bold)
{
    bit_.at(bit).labelBold = bold;
    if (built() && labels_[bit]) {
        QFont f = labels_[bit]->font();
        f.setBold(bold);
        labels_[bit]->setFont(f);
    }
}

void BitDisplay::setBold(int bit)
{
    // This call also checks the bit, so it must precede the unchecked accesses below.
    setLabelBold(bit);
    bit_[bit].boxBold = true;
    if (built()) {
        QFont f = boxes_[bit]->font();
        f.setBold(true);
        boxes_[bit]->setFont(f);
    }
}

void BitDisplay::placeUnder(int bit, QWidget* widget)
{
    // The display becomes the control's owner. The grid exists from the constructor on, so this
    // does not need the boxes to be built.
    widget->setParent(this);
    grid_->addWidget(widget, 3, 23 - bit, Qt::AlignHCenter);
}

// ---- ScrollPage ----

ScrollPage::ScrollPage(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* body = new QWidget;
    setWidget(body);
    // The page shows whatever lies behind it: the tab panel or the window.
    viewport()->setAutoFillBackground(false);
    // setWidget turns the body's background filling on, so this must come after it.
    body->setAutoFillBackground(false);
}

QSize ScrollPage::sizeHint() const
{
    // The frame width counts on both sides; without a frame it adds nothing.
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

// ---- TabControl ----

TabControl::TabControl(QWidget* parent, const QString& name) : QTabWidget(parent)
{
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = previous_;
        // Updated before Click, so a handler may change the tab itself. Going from 0 to 2 runs
        // Click(0); if that handler sets tab 1, the nested call is Click(2).
        previous_ = index;
        if (Click)
            Click(previous);
    });
}

QWidget* TabControl::addPage(const QString& caption)
{
    auto* page = new ScrollPage;
    // The first page added becomes the current one, which would raise Click. As the signal is
    // blocked, previous_ is brought up to date by hand.
    const QSignalBlocker block(this);
    addTab(page, caption);
    previous_ = currentIndex();
    return page->content();
}

QWidget* TabControl::page(int index) const
{
    // An index without a page, or a tab that is not a ScrollPage, gives null.
    auto* scroll = qobject_cast<ScrollPage*>(widget(index));
    return scroll ? scroll->content() : nullptr;
}

}  // namespace forms
