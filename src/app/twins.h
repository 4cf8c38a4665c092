#pragma once
// Mirrored fields. The register window and the front panel carry controls of the same names for
// the same register fields, and the reference choice is a triple over those two windows and the
// measurement window. A handler that changes such a field sets its twin through this table
// (inside the branch that sets the field, before the word is shown or sent); the twin's own
// handler then runs at once, nested, and edits the image with its own mask, and its set of the
// first control raises nothing because that control already shows the value. So each handler of
// a pair runs once, whichever side started.
#include "app/form_id.h"
#include "platform/forms/controls.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace twin {

// One per mirrored field, named as its controls.
enum Field {
    tempset, MEASOUTG, IMEASG, chkPD,                                // system control
    chkENABLECH, cboCurrent, cboCompare, cboMEASURE, chkCLAMPEN,     // DPS register 1
    cboSysforce, cboSlew, chkGPO, cboSlave, chk10k,                  // DPS register 2
    optRef,                                                          // reference voltage
};

enum class Kind { List, Check, Options };

constexpr Kind kindOf(Field field)
{
    switch (field) {
    case chkPD: case chkENABLECH: case chkCLAMPEN: case chkGPO: case chk10k: return Kind::Check;
    case optRef: return Kind::Options;
    default: return Kind::List;
    }
}

struct Row {
    Field field;
    const char* control;            // the object name on each of its windows
    const char* what;               // the register field, for the reader
    std::vector<FormId> windows;    // where the control is; its Click there is that window's handler
    Kind kind() const { return kindOf(field); }
};

// The fields, their controls and the windows that carry them.
const std::vector<Row>& table();
const Row& row(Field field);

template <Kind> struct ControlOfKind;
template <> struct ControlOfKind<Kind::List> { using type = forms::Combo; };
template <> struct ControlOfKind<Kind::Check> { using type = forms::Check; };
template <> struct ControlOfKind<Kind::Options> { using type = forms::OptionGroup; };
template <Field F> using Control = typename ControlOfKind<kindOf(F)>::type;

// A window's control for a field, of the field's kind: offer<twin::chkPD>(*chkPD).
struct Offer {
    Field field;
    QObject* control;
};
template <Field F>
Offer offer(Control<F>& control)
{
    return {F, &control};
}

}  // namespace twin

class TwinTable {
public:
    // reach: the window of an id, created (and loaded) at first reference.
    explicit TwinTable(std::function<QObject&(FormId)> reach) : reach_(std::move(reach)) {}
    TwinTable(const TwinTable&) = delete;
    TwinTable& operator=(const TwinTable&) = delete;

    // A window offers its twins once it has built them: for each row that names the window, its
    // control of the row's kind, carrying the row's object name.
    void bind(FormId window, std::initializer_list<twin::Offer> offers);

    // Sets the field's control on that window: a list to the index, a check box to the state, an
    // option array to the option. The window is reached first, so a closed one comes back (its
    // load handler run, the register window's start-up included) and the value lands on its new
    // control; a value read for the set is therefore read before the window is reached. A control
    // that already shows the value raises nothing; otherwise its handler runs before this returns.
    void set(FormId window, twin::Field field, int value);

    // The control a window has offered, after reaching the window.
    QObject* control(FormId window, twin::Field field);

private:
    std::function<QObject&(FormId)> reach_;
    std::map<std::pair<twin::Field, FormId>, QPointer<QObject>> bound_;
};
