#pragma once
// A random user: picks one of the controls of the program's visible windows and works it as a
// user does, with typed text of every kind. The controls are found by their kind, never by name,
// so a new control is covered as soon as it is on screen. Every choice comes from one seeded
// generator (raw mt19937 output, the same on every standard library), so a seed replays.
#include "platform/forms/services.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

class QAction;
class QWidget;
namespace forms { class Form; }

namespace randomuser {

// The program's windows on screen (shown and still loaded), in a stable order.
std::vector<forms::Form*> visibleWindows();
// Every window of the program still loaded, shown or hidden.
std::vector<forms::Form*> loadedWindows();

// A menu item that ends the program (File > Exit and its like), left to no random user.
bool endsProgram(const QAction& item);

class RandomUser {
public:
    explicit RandomUser(uint32_t seed) : engine_(seed) {}

    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // 0 .. n - 1 (0 when n is 0 or less).
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
    bool chance(int percent) { return below(100) < percent; }

    // A text of one of the kinds users type: hexadecimal and decimal numbers with signs and
    // exponents, huge numbers, blanks, non-ASCII, a 300-character text, nothing, junk.
    QString text();
    // An answer to a message box with these buttons.
    int answer(forms::Buttons buttons);

    // One action on the visible windows. `what` is filled before the action is made, so a crash
    // during it can say what it was. False when there is nothing left to act on.
    struct Action {
        std::string what;
        QPointer<forms::Form> window;   // the window acted on
    };
    bool act(Action& action, const std::function<void(const Action&)>& before);
    // The last action let events pass this often: a control that starts a run is worked more
    // often from now on, so the runs and what happens during them get their share.
    void passesOfLastAction(int passes);

private:
    enum class Kind { Entry, Shown, List, Button, Label, Tabs, Menu, Chart, Rows, Close };
    struct Target {
        Kind kind;
        QPointer<QWidget> widget;
        QPointer<QAction> item;
    };
    std::vector<Target> targets(forms::Form& window) const;
    Target choose(const std::vector<Target>& all);
    void make(const Target& t, Action& action, const std::function<void(const Action&)>& before);
    QString numberText();
    // Types each character as a key press, or pastes the whole text.
    void typeInto(QWidget* box, const QString& text, bool paste);

    std::mt19937 engine_;
    std::string last_;              // the control of the last action
    std::set<std::string> lively_;  // controls whose action started a run
};

// Short readable form of a text for the action log: quoted, control characters escaped, long
// texts cut with their length.
std::string quoted(const QString& text);
// "window.control" for the log.
std::string nameOf(const QWidget* widget);

}  // namespace randomuser
