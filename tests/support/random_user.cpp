/*
 * A simulated user picks a visible window, then a control in it, and works that control with
 * random input. act() runs one such step: targets() lists what can be worked, choose() draws one
 * by weight, and make() announces the action and carries it out. The texts to type mix plausible
 * numbers with limits, malformed numbers and foreign characters. Handlers may destroy the widget
 * being worked, so guarded pointers are tested between events where more is to follow. Replaying a
 * seed depends on the order of the draws: adding or moving one changes the choices after it.
 */
#include "support/random_user.h"

#include "platform/chart/strip_chart.h"
#include "platform/forms/click_label.h"
#include "platform/forms/controls.h"
#include "platform/forms/list_box.h"
#include "platform/forms/registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <array>
#include <iterator>

namespace randomuser {

namespace {

// Collects the top-level windows that are program forms and not unloaded; with shownOnly false,
// hidden ones count too.
std::vector<forms::Form*> programWindows(bool shownOnly)
{
    std::vector<forms::Form*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<forms::Form*>(w);
        if (form && !form->isUnloaded() && (!shownOnly || form->isVisible()))
            out.push_back(form);
    }
    // topLevelWidgets() comes from a hash: order by name so a seed replays.
    std::sort(out.begin(), out.end(),
              [](const forms::Form* a, const forms::Form* b) { return a->objectName() < b->objectName(); });
    return out;
}

QString plain(QString caption)
{
    // Removes the mnemonic marker, so "E&xit" compares as "Exit".
    return caption.remove(QLatin1Char('&')).trimmed();
}

bool isExitCaption(const QString& caption)
{
    return plain(caption).compare(QLatin1String("exit"), Qt::CaseInsensitive) == 0;
}

// The key a character comes with on a keyboard, as far as Qt names one.
int keyOf(QChar c)
{
    const char16_t u = c.unicode();
    // Qt has one key code per letter, the capital's: 'c' becomes Key_A + 2. Capitals are covered
    // by the ASCII range below.
    if (u >= 'a' && u <= 'z')
        return Qt::Key_A + (u - 'a');
    if (u >= 0x20 && u < 0x7F)
        return u;   // Qt's key codes of printable ASCII are the characters themselves
    // Qt names Latin-1 letters by their capitals, so U+00E9 gives 0xC9. A character whose capital
    // lies outside Latin-1, such as U+00B5, ends as Key_unknown.
    if (c.toUpper().unicode() >= 0xA0 && c.toUpper().unicode() <= 0xFF)
        return c.toUpper().unicode();
    return Qt::Key_unknown;
}

void sendKey(QWidget* target, int key, const QString& text = {})
{
    // The press may delete the widget; the guarded pointer then turns null and no release is sent.
    const QPointer<QWidget> widget(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    if (!widget)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Keys that move through a list.
constexpr std::array<std::pair<Qt::Key, const char*>, 6> kKeys = {{{Qt::Key_Down, "Down"},
                                                                   {Qt::Key_Up, "Up"},
                                                                   {Qt::Key_Home, "Home"},
                                                                   {Qt::Key_End, "End"},
                                                                   {Qt::Key_PageDown, "PageDown"},
                                                                   {Qt::Key_PageUp, "PageUp"}}};

void leave(QWidget* widget)
{
    // Focus moving on to another control of the window (Tab or a click elsewhere).
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The event goes straight to the widget, so its leave handling runs without the application's
    // focus really moving.
    QApplication::sendEvent(widget, &out);
}

QPoint somewhereIn(RandomUser& r, const QWidget& w)
{
    // A width or height of zero still leaves one value to draw from.
    return {r.below(std::max(1, w.width())), r.below(std::max(1, w.height()))};
}

}  // namespace

std::vector<forms::Form*> visibleWindows() { return programWindows(true); }
std::vector<forms::Form*> loadedWindows() { return programWindows(false); }

bool endsProgram(const QAction& item)
{
    // Used by targets() to keep such menu items out of the choice altogether, unlike EXIT buttons,
    // which choose() merely makes rarer.
    return isExitCaption(item.text());
}

std::string quoted(const QString& text)
{
    QString shown = text.left(40);
    // The cut at 40 code units can fall inside a surrogate pair; the stray first half is dropped.
    if (shown.size() == 40 && shown.back().isHighSurrogate())
        shown.chop(1);
    // Whole runs of text at once, so a character of two code units stays whole.
    std::string out = "'";
    int from = 0;
    for (int i = 0; i < shown.size(); ++i) {
        // Control characters end the current run and are written as escapes, so a tab shows as
        // \x09 and the description stays on one line.
        if (shown.at(i).unicode() >= 0x20)
            continue;
        out += shown.mid(from, i - from).toStdString();
        out += "\\x" + QString::number(shown.at(i).unicode(), 16).rightJustified(2, QLatin1Char('0')).toStdString();
        from = i + 1;
    }
    out += shown.mid(from).toStdString() + "'";
    // The full length is given only when something was cut off, counted in UTF-16 code units.
    if (text.size() > shown.size())
        out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

// The result reads window.control. It is also the key under which lively controls are remembered,
// so it has to be the same for the same control each time.
std::string nameOf(const QWidget* widget)
{
    if (!widget)
        return "(gone)";
    QString name = widget->objectName();
    if (name.isEmpty()) {
        // An unnamed part (a bit display's box, a list's own box): named by its nearest named owner.
        const QObject* owner = widget->parent();
        while (owner && owner->objectName().isEmpty())
            owner = owner->parent();
        name = (owner ? owner->objectName() : QStringLiteral("?")) + QLatin1Char('>')
               + QString::fromLatin1(widget->metaObject()->className());
        if (owner) {
            // The position among all the owner's descendant widgets tells apart unnamed parts of
            // the same class.
            const auto siblings = owner->findChildren<QWidget*>();
            name += QLatin1Char('#') + QString::number(siblings.indexOf(const_cast<QWidget*>(widget)));
        }
    }
    const QWidget* window = widget->window();
    return (window ? window->objectName().toStdString() + "." : std::string()) + name.toStdString();
}

// ---------------------------------------------------------------- texts

QString RandomUser::numberText()
{
    // Numbers in the ranges the boxes take, and just beyond them.
    switch (below(6)) {
    // below(11) - 5 runs from -5 to 5, both ends included.
    case 0: return QString::number(below(11) - 5);                                  // volts
    case 1: return QString::number((below(4001) - 2000) / 400.0);                   // -5 .. 5 in 2.5 mV
    case 2: return QString::number(below(0x10000), 16).toUpper();                   // a 16-bit code
    // Padded to six digits, so 0x1F becomes "00001F".
    case 3: return QString::number(below(0x1000000), 16).toUpper().rightJustified(6, QLatin1Char('0'));
    case 4: return QString::number(below(1002));                                    // a step in mV
    // Half of these run from 0 to 5.9 and half from 1.9 to 5.1, both in steps of 0.1.
    default: return QString::number(below(2) ? 0.1 * below(60) : 1.9 + 0.1 * below(33));   // references
    }
}

QString RandomUser::text()
{
    // Limits of the usual integer and floating-point types and values just beyond them, in
    // decimal, exponent and hexadecimal form.
    static const std::array<const char*, 30> huge = {
        "99999999999999999999", "-99999999999999999999", "4294967295", "4294967296", "2147483647", "2147483648",
        "-2147483648", "-2147483649", "18446744073709551616", "1e39", "-1e39", "3.4e38", "3.5E38", "1e308",
        "1.8e308", "-1e308", "1E-320", "1e400", "FFFFFFFF", "100000000", "FFFFFFFFFFFFFFFF", "7FFFFFFF",
        "80000000", "1000000", "FFFFFF", "16777216", "65535", "65536", "32768", "-32769"};
    // Unfinished or oddly written numbers: lone signs and exponents, comma decimals, foreign
    // prefixes and leading zeros. They are used alone, and as a tail behind a good number.
    static const std::array<const char*, 34> junk = {
        "-", "+", ".", ",", "e", "E", "1e", "E5", "--1", "+-1", "NaN", "nan", "inf", "-inf", "Infinity", "1,5",
        "1.2.3", "&H", "&HFF", "0x1F", "0X", "#", "%", "1d3", "1D-2", "$", "0", "-0", "00000000000000000001",
        "1e+", "0.", ".5", "5.", "1_000"};
    // Digits and signs from outside ASCII, among them a character of two code units, which
    // typeInto() must send as one.
    static const std::array<const char16_t*, 14> foreign = {
        u"\u00e9", u"\u00b5", u"\u00bd", u"\uff15", u"\u0663", u"\u22125", u"\u20ac", u"\u4e2d\u6587", u"\U0001F600",
        u"1\u00a05", u"\u00c4\u00d6\u00dc", u"\u00b2", u"\u0410\u0411", u"5\u00b0C"};
    // A third are numbers in the ranges the boxes take, so that runs and writes get going.
    if (chance(33))
        return numberText();
    // Twelve outcomes for ten cases: 10 and 11 both reach the default, so a number with a junk
    // tail comes up twice as often as any single case.
    switch (below(12)) {
    case 0: {
        QString s;
        // The count is drawn once, in the initialiser, giving 1 to 10 hex digits.
        for (int n = 1 + below(10); n > 0; --n)
            s += QString::number(below(16), 16);
        return below(2) ? s.toUpper() : s;
    }
    // Minus, plus and no sign are equally likely: a third goes to minus, and the remaining two
    // thirds are halved.
    case 1: return (below(3) == 0 ? QStringLiteral("-") : below(2) ? QStringLiteral("+") : QString())
                   + QString::number(below(200001));
    // From -1000 to 1000, with zero to four decimals.
    case 2: return QString::number((static_cast<int>(next() % 2000001) - 1000000) / 1000.0, 'f', below(5));
    case 3: {
        const QString mantissa = QString::number((below(20001) - 10000) / 1000.0);
        const QString sign = below(3) == 0 ? QStringLiteral("-") : below(2) ? QStringLiteral("+") : QString();
        // Exponents reach 399 either way, beyond what a double can hold, so both overflow and
        // underflow occur.
        return mantissa + (below(2) ? QLatin1Char('e') : QLatin1Char('E')) + sign + QString::number(below(400));
    }
    case 4: return QString::fromLatin1(huge[below(static_cast<int>(huge.size()))]);
    case 5: {
        const QString n = numberText();
        // Blanks around the number, after its first character, instead of it, or a tab before it.
        switch (below(4)) {
        case 0: return QLatin1Char(' ') + n + QLatin1Char(' ');
        case 1: return n.left(1) + QLatin1Char(' ') + n.mid(1);
        case 2: return QStringLiteral("   ");
        default: return QLatin1Char('\t') + n;
        }
    }
    case 6: return QString::fromUtf16(foreign[below(static_cast<int>(foreign.size()))]);
    case 7: {
        static const QString pool = QStringLiteral("0123456789ABCDEFabcdef-+.eE ");
        QString s;
        const QChar repeated = pool.at(below(static_cast<int>(pool.size())));
        // Three characters in four are the same one, so the 300 form long runs broken by others
        // from the pool.
        for (int i = 0; i < 300; ++i)
            s += below(4) ? repeated : pool.at(below(static_cast<int>(pool.size())));
        return s;
    }
    case 8: return QString();
    case 9: return QString::fromLatin1(junk[below(static_cast<int>(junk.size()))]);
    default: return numberText() + QString::fromLatin1(junk[below(static_cast<int>(junk.size()))]);
    }
}

int RandomUser::answer(forms::Buttons buttons)
{
    // The answer is one that the given set of buttons offers; a lone OK leaves no choice and makes
    // no draw.
    switch (buttons) {
    case forms::Buttons::OkCancel: return below(2) ? forms::AnswerOk : forms::AnswerCancel;
    case forms::Buttons::YesNo: return below(2) ? forms::AnswerYes : forms::AnswerNo;
    case forms::Buttons::Ok: break;
    }
    return forms::AnswerOk;
}

// ---------------------------------------------------------------- finding the controls

std::vector<RandomUser::Target> RandomUser::targets(forms::Form& window) const
{
    std::vector<Target> out;
    // A user can't reach hidden or disabled controls, so they are not offered.
    const auto usable = [](const QWidget* w) { return w->isVisible() && w->isEnabled(); };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!usable(w))
            continue;
        // The order of the tests matters: a combo box is taken whole here, and the line edit
        // inside it is then skipped, so the two count as one target.
        if (qobject_cast<QComboBox*>(w))
            out.push_back({Kind::List, w, {}});
        else if (auto* box = qobject_cast<QLineEdit*>(w); box && !qobject_cast<QComboBox*>(w->parentWidget()))
            out.push_back({box->isReadOnly() ? Kind::Shown : Kind::Entry, w, {}});
        else if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w->parentWidget()))
            out.push_back({Kind::Button, w, {}});
        else if (qobject_cast<forms::ClickLabel*>(w))
            out.push_back({Kind::Label, w, {}});
        else if (qobject_cast<QTabWidget*>(w))
            out.push_back({Kind::Tabs, w, {}});
        else if (qobject_cast<chart::StripChart*>(w))
            out.push_back({Kind::Chart, w, {}});
        else if (qobject_cast<forms::ListBox*>(w))
            out.push_back({Kind::Rows, w, {}});
    }
    if (window.menuBar()) {
        for (QAction* top : window.menuBar()->actions()) {
            if (!top->menu() || !top->isEnabled() || !top->isVisible())
                continue;
            for (QAction* item : top->menu()->actions())
                if (!item->isSeparator() && item->isEnabled() && item->isVisible() && !endsProgram(*item))
                    out.push_back({Kind::Menu, {}, item});
        }
    }
    // Closing is possible in any window, so the list is never empty and choose() has something to
    // pick.
    out.push_back({Kind::Close, &window, {}});
    return out;
}

RandomUser::Target RandomUser::choose(const std::vector<Target>& all)
{
    // How often a user works each kind of control, when the window has one.
    static constexpr std::array<std::pair<Kind, int>, 10> weights = {{{Kind::Entry, 26},
                                                                      {Kind::Shown, 2},
                                                                      {Kind::List, 22},
                                                                      {Kind::Button, 24},
                                                                      {Kind::Label, 2},
                                                                      {Kind::Tabs, 8},
                                                                      {Kind::Menu, 7},
                                                                      {Kind::Chart, 4},
                                                                      {Kind::Rows, 3},
                                                                      {Kind::Close, 2}}};
    const auto count = [&](Kind k) {
        return std::count_if(all.begin(), all.end(), [k](const Target& t) { return t.kind == k; });
    };
    // Only kinds the window has add their weight, once each however many controls there are. With
    // entries, buttons and close the total is 26 + 24 + 2 = 52.
    int total = 0;
    for (auto [kind, weight] : weights)
        total += count(kind) ? weight : 0;
    int pick = below(total);
    Kind kind = Kind::Close;
    for (auto [k, weight] : weights) {
        if (!count(k))
            continue;
        // The draw is walked down the table: with entries, buttons and close present, a pick of 30
        // passes the entries (30 - 26 = 4) and lands on the buttons, as 4 < 24.
        if (pick < weight) {
            kind = k;
            break;
        }
        pick -= weight;
    }
    std::vector<const Target*> ofKind;
    for (const Target& t : all)
        if (t.kind == kind)
            ofKind.push_back(&t);
    // A quarter of the time the choice is narrowed to controls noted by passesOfLastAction(). If
    // none of this kind is noted, all of them stay in play.
    if (chance(25)) {
        std::vector<const Target*> lively;
        for (const Target* t : ofKind)
            if (t->widget && lively_.count(nameOf(t->widget)))
                lively.push_back(t);
        if (!lively.empty())
            ofKind = lively;
    }
    const Target* chosen = ofKind[below(static_cast<int>(ofKind.size()))];
    // An EXIT button ends the program, and with it the episode: pressed now and then only.
    if (chosen->kind == Kind::Button) {
        auto* button = qobject_cast<QAbstractButton*>(chosen->widget.data());
        // Four times in five an EXIT button is drawn again, once, from the same set. The second
        // draw may return it, and must when it is the only one.
        if (button && isExitCaption(button->text()) && chance(80))
            chosen = ofKind[below(static_cast<int>(ofKind.size()))];
    }
    return *chosen;
}

// ---------------------------------------------------------------- acting

void RandomUser::typeInto(QWidget* target, const QString& text, bool paste)
{
    // A key's handler may close the window; the rest of the text then goes nowhere.
    const QPointer<QWidget> box(target);
    // Pasting sets the whole text in one change instead of a key event per character; a target
    // that is no line edit is left alone.
    if (paste) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(text);
        return;
    }
    for (int i = 0; i < text.size() && box; ++i) {
        QString c = text.at(i);
        // Both halves of a surrogate pair travel in one key event, and the index moves past the
        // second.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            c += text.at(++i);
        sendKey(box, keyOf(c.at(0)), c);
    }
}

bool RandomUser::act(Action& action, const std::function<void(const Action&)>& before)
{
    const std::vector<forms::Form*> windows = visibleWindows();
    // No visible window means there is nothing left to work; the action stays untouched and the
    // caller gets false.
    if (windows.empty())
        return false;
    forms::Form* window = windows[below(static_cast<int>(windows.size()))];
    const Target t = choose(targets(*window));
    action.window = window;
    // The name is taken before acting, because the action may destroy the widget. Menu items have
    // no widget and leave it empty.
    last_ = t.widget ? nameOf(t.widget) : std::string();
    make(t, action, before);
    return true;
}

void RandomUser::passesOfLastAction(int passes)
{
    // Ten passes or more mark the control last worked as lively, which choose() later favours. An
    // empty name, as after a menu item, is not noted.
    if (passes >= 10 && !last_.empty())
        lively_.insert(last_);
}

void RandomUser::make(const Target& t, Action& action, const std::function<void(const Action&)>& before)
{
    const std::string where = action.window ? action.window->objectName().toStdString() : std::string("?");
    QWidget* w = t.widget.data();
    // The description reaches the caller before any event is sent, so it is already known when a
    // handler misbehaves.
    const auto announce = [&](const std::string& what) {
        action.what = what;
        if (before)
            before(action);
    };
    // 45 in 100 press Enter, 35 leave and 20 do neither. Enter goes to the control itself, the
    // focus loss to the part that holds the focus.
    const auto finish = [&](QWidget* box, QWidget* focusBox) {
        // Enter, leaving the box, or neither (the user goes on to something else).
        const int how = below(100);
        if (how < 45)
            QTest::keyClick(box, Qt::Key_Return);
        else if (how < 80)
            leave(focusBox);
    };

    switch (t.kind) {
    case Kind::Entry:
    case Kind::Shown: {
        QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(w);
        // Read-only boxes take no text, but their Enter and leave handlers can still run.
        if (box->isReadOnly()) {
            const bool enter = chance(50);
            announce(std::string(enter ? "Enter in " : "leave ") + nameOf(box));
            if (enter)
                QTest::keyClick(box, Qt::Key_Return);
            else
                leave(box);
            return;
        }
        const QString typed = text();
        const bool paste = chance(30);
        // Drawn before typing so that the announcement can already say how the entry will end.
        const int how = below(100);
        announce(std::string(paste ? "paste " : "type ") + quoted(typed)
                 + (how < 45 ? " + Enter" : how < 80 ? " + leave" : "") + " in " + nameOf(box));
        // Typed characters are added to what is there, so the old text goes first; a paste
        // replaces it anyway.
        if (!paste)
            box->clear();
        typeInto(box, typed, paste);
        // A key's handler may have destroyed the box, and then there is nothing to press Enter in
        // or to leave.
        if (!box)
            return;
        if (how < 45)
            QTest::keyClick(box, Qt::Key_Return);
        else if (how < 80)
            leave(box);
        return;
    }
    case Kind::List: {
        QPointer<QComboBox> list = qobject_cast<QComboBox*>(w);
        const int how = below(100);
        if (how < 45 && list->count() > 0) {
            const int index = below(list->count());
            announce("pick " + std::to_string(index) + " " + quoted(list->itemText(index)) + " in " + nameOf(list));
            // Setting the index alone does not emit activated, which Qt reserves for the user's
            // own picks, so it is sent by hand.
            list->setCurrentIndex(index);
            emit list->activated(index);
        } else if (how < 60) {
            const auto& [key, keyName] = kKeys[below(static_cast<int>(kKeys.size()))];
            announce(std::string("key ") + keyName + " in " + nameOf(list));
            QTest::keyClick(list, key);
        } else {
            QString typed = text();
            // Nearly a third of the typed texts come from the list's own items, so that matches
            // happen. Of those, 40 in 100 are cut to a prefix, from nothing up to the full text.
            if (chance(30) && list->count() > 0) {
                typed = list->itemText(below(list->count()));
                if (chance(40))
                    typed = typed.left(below(static_cast<int>(typed.size()) + 1));
            }
            announce("type " + quoted(typed) + " in " + nameOf(list));
            // Only an editable list has a line edit to clear; on others the keys go to the list
            // itself.
            if (list->lineEdit())
                list->lineEdit()->clear();
            typeInto(list, typed, false);
            // The list may be gone after the typing, so it is tested before finishing.
            if (list)
                finish(list, list->lineEdit() ? static_cast<QWidget*>(list->lineEdit()) : list);
        }
        return;
    }
    case Kind::Button: {
        auto* button = qobject_cast<QAbstractButton*>(w);
        announce("click " + quoted(button->text()) + " " + nameOf(button));
        button->click();
        return;
    }
    case Kind::Label:
        announce("click label " + nameOf(w));
        QTest::mouseClick(w, Qt::LeftButton);
        return;
    case Kind::Tabs: {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        std::vector<int> open;
        // Only tabs a user could click are collected; if there are none, the step ends without an
        // announcement.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                open.push_back(i);
        if (open.empty())
            return;
        const int tab = open[below(static_cast<int>(open.size()))];
        announce("tab " + std::to_string(tab) + " " + quoted(tabs->tabText(tab)) + " of " + nameOf(tabs));
        tabs->setCurrentIndex(tab);
        return;
    }
    case Kind::Menu: {
        QAction* item = t.item.data();
        announce("menu " + where + " " + quoted(plain(item->text())) + " (" + item->objectName().toStdString() + ")");
        item->trigger();
        return;
    }
    case Kind::Chart: {
        auto* strip = qobject_cast<chart::StripChart*>(w);
        // Mouse events go to the viewport, and points are in its coordinates. It is guarded
        // because the press may destroy it.
        QPointer<QWidget> view = strip->viewport();
        QPoint at = somewhereIn(*this, *view);
        if (chance(40)) {
            // On a point of the line, where there is one.
            const QPoint p = strip->positionOf(strip->firstPoint() + below(std::max(1, strip->pointCount())));
            if (!p.isNull())
                at = p;
        }
        const Qt::MouseButton button = chance(85) ? Qt::LeftButton : Qt::RightButton;
        announce("press " + std::string(button == Qt::LeftButton ? "left" : "right") + " at (" + std::to_string(at.x())
                 + "," + std::to_string(at.y()) + ") on " + nameOf(strip));
        QTest::mousePress(view, button, {}, at);
        // The release completes the click only if the view survived the press.
        if (view)
            QTest::mouseRelease(view, button, {}, at);
        return;
    }
    case Kind::Rows: {
        auto* rows = qobject_cast<forms::ListBox*>(w);
        if (chance(60)) {
            // The spot may lie below the last row, so clicks on empty space are tried as well.
            const QPoint at = somewhereIn(*this, *rows->viewport());
            announce("click at (" + std::to_string(at.x()) + "," + std::to_string(at.y()) + ") in " + nameOf(rows));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
        } else {
            const auto& [key, keyName] = kKeys[below(static_cast<int>(kKeys.size()))];
            announce(std::string("key ") + keyName + " in " + nameOf(rows));
            QTest::keyClick(rows, key);
        }
        return;
    }
    case Kind::Close:
        announce("close " + where);
        // The window's close handling runs as for a user, and may refuse.
        w->close();
        return;
    }
}

}  // namespace randomuser
