/*
 * Keeps the table of fields that several windows show, and finds the live control behind a field
 * and window. A window hands in its controls through bind, which stores them by that pair. set and
 * control have the window reached through reach_ first and look the control up afterwards; set
 * then passes the value on according to the control's class.
 */
#include "app/twins.h"

#include "platform/forms/controls.h"

#include <algorithm>

namespace twin {

const std::vector<Row>& table()
{
    constexpr FormId R = FormId::frmMAINQX7310;
    constexpr FormId F = FormId::frmMain;
    // Built once at the first call and kept from then on, so the references that row hands out
    // stay valid.
    static const std::vector<Row> rows = {
        {tempset, "tempset", Kind::List, "system control bits 15..14, thermal shutdown", {R, F}},
        {MEASOUTG, "MEASOUTG", Kind::List, "system control bit 13, MEASOUT gain", {R, F}},
        {IMEASG, "IMEASG", Kind::List, "system control bit 12, current-measure gain", {R, F}},
        {chkPD, "chkPD", Kind::Check, "system control bit 9, power up", {R, F}},
        {chkENABLECH, "chkENABLECH", Kind::Check, "DPS register 1 bit 15, channel enable", {R, F}},
        {cboCurrent, "cboCurrent", Kind::List, "DPS register 1 bits 13..11, current range", {R, F}},
        {cboCompare, "cboCompare", Kind::List, "DPS register 1 bits 10..9, compare mode", {R, F}},
        {cboMEASURE, "cboMEASURE", Kind::List, "DPS register 1 bits 7..5, MEASOUT select", {R, F}},
        {chkCLAMPEN, "chkCLAMPEN", Kind::Check, "DPS register 1 bit 4, clamp enable", {R, F}},
        {cboSysforce, "cboSysforce", Kind::List, "DPS register 2 bit 15, system force/sense", {R, F}},
        {cboSlew, "cboSlew", Kind::List, "DPS register 2 bits 14..12, slew rate", {R, F}},
        {chkGPO, "chkGPO", Kind::Check, "DPS register 2 bit 11, GPO", {R, F}},
        {cboSlave, "cboSlave", Kind::List, "DPS register 2 bits 10..9, gang mode", {R, F}},
        {chk10k, "chk10k", Kind::Check, "DPS register 2 bit 8, 10k resistor", {R, F}},
        {optRef, "optRef", Kind::Options, "VrefVolts, the reference voltage", {R, F, FormId::frmMeasure}},
    };
    return rows;
}

const Row& row(Field field)
{
    const auto& rows = table();
    // The result is dereferenced unchecked, which holds because each Field value has its row
    // above; a new value needs a row before anything asks for it.
    return *std::find_if(rows.begin(), rows.end(), [field](const Row& r) { return r.field == field; });
}

}  // namespace twin

namespace {

template <class Control>
QObject* onlyChild(QObject& form, const QString& name)
{
    const auto found = form.findChildren<Control*>(name);
    // No match and several matches both give null, so the assertion in bind catches a doubled name
    // as well as a missing one.
    return found.size() == 1 ? found.front() : nullptr;
}

QObject* controlOf(QObject& form, const twin::Row& r)
{
    const QString name = QLatin1String(r.control);
    switch (r.kind) {
    case twin::Kind::List: return onlyChild<forms::Combo>(form, name);
    case twin::Kind::Check: return onlyChild<forms::Check>(form, name);
    case twin::Kind::Options: return onlyChild<forms::OptionGroup>(form, name);
    }
    return nullptr;
}

}  // namespace

void TwinTable::bind(FormId window, QObject& form)
{
    for (const twin::Row& r : twin::table()) {
        if (std::find(r.windows.begin(), r.windows.end(), window) == r.windows.end())
            continue;
        QObject* control = controlOf(form, r);
        Q_ASSERT_X(control, "TwinTable::bind", r.control);
        // Binding a window that was built again replaces the entry of its former control.
        bound_[{r.field, window}] = control;
    }
}

QObject* TwinTable::control(FormId window, twin::Field field)
{
    // Must come before the lookup: loading the window may bind new controls, and an entry read
    // earlier could still be the old one.
    reach_(window);
    auto it = bound_.find({field, window});
    // The stored QPointer turns null once its control is destroyed, so the caller gets null
    // instead of a dangling pointer.
    return it == bound_.end() ? nullptr : it->second.data();
}

void TwinTable::set(FormId window, twin::Field field, int value)
{
    QObject* c = control(window, field);
    Q_ASSERT_X(c, "TwinTable::set", twin::row(field).control);
    if (auto* list = qobject_cast<forms::Combo*>(c))
        list->setListIndex(value);
    else if (auto* box = qobject_cast<forms::Check*>(c))
        box->setValue(value);
    else if (auto* options = qobject_cast<forms::OptionGroup*>(c))
        options->select(value);
}
