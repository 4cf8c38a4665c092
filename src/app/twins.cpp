/*
 * Holds the fixed list of mirrored fields and routes a value to the matching control on another
 * window. Each window registers its controls through bind, which checks them against the list in
 * debug builds. Later, set asks control for the target, which reaches the window first and then
 * looks up what it registered, and applies the value according to the control's class.
 */
#include "app/twins.h"

#include <algorithm>

namespace twin {

const std::vector<Row>& table()
{
    constexpr FormId R = FormId::frmMAINQX7310;
    constexpr FormId F = FormId::frmMain;
    static const std::vector<Row> rows = {
        {tempset, "tempset", "system control bits 15..14, thermal shutdown", {R, F}},
        {MEASOUTG, "MEASOUTG", "system control bit 13, MEASOUT gain", {R, F}},
        {IMEASG, "IMEASG", "system control bit 12, current-measure gain", {R, F}},
        {chkPD, "chkPD", "system control bit 9, power up", {R, F}},
        {chkENABLECH, "chkENABLECH", "DPS register 1 bit 15, channel enable", {R, F}},
        {cboCurrent, "cboCurrent", "DPS register 1 bits 13..11, current range", {R, F}},
        {cboCompare, "cboCompare", "DPS register 1 bits 10..9, compare mode", {R, F}},
        {cboMEASURE, "cboMEASURE", "DPS register 1 bits 7..5, MEASOUT select", {R, F}},
        {chkCLAMPEN, "chkCLAMPEN", "DPS register 1 bit 4, clamp enable", {R, F}},
        {cboSysforce, "cboSysforce", "DPS register 2 bit 15, system force/sense", {R, F}},
        {cboSlew, "cboSlew", "DPS register 2 bits 14..12, slew rate", {R, F}},
        {chkGPO, "chkGPO", "DPS register 2 bit 11, GPO", {R, F}},
        {cboSlave, "cboSlave", "DPS register 2 bits 10..9, gang mode", {R, F}},
        {chk10k, "chk10k", "DPS register 2 bit 8, 10k resistor", {R, F}},
        {optRef, "optRef", "VrefVolts, the reference voltage", {R, F, FormId::frmMeasure}},
    };
    return rows;
}

const Row& row(Field field)
{
    const auto& rows = table();
    // The result is dereferenced unchecked, so every Field value needs a row in the table.
    return *std::find_if(rows.begin(), rows.end(), [field](const Row& r) { return r.field == field; });
}

}  // namespace twin

void TwinTable::bind(FormId window, std::initializer_list<twin::Offer> offers)
{
    // Checks both directions: for frmMeasure, optRef must be offered exactly once and the other
    // fourteen fields not at all.
    for (const twin::Row& r : twin::table()) {
        const bool onWindow = std::find(r.windows.begin(), r.windows.end(), window) != r.windows.end();
        const auto offered = std::count_if(offers.begin(), offers.end(),
                                           [&r](const twin::Offer& o) { return o.field == r.field; });
        Q_ASSERT_X(offered == (onWindow ? 1 : 0), "TwinTable::bind", r.control);
        Q_UNUSED(offered);
    }
    for (const twin::Offer& o : offers) {
        Q_ASSERT_X(o.control->objectName() == QLatin1String(twin::row(o.field).control), "TwinTable::bind",
                   twin::row(o.field).control);
        // Assignment, not insert, so a window built again replaces the entry of its earlier
        // control.
        bound_[{o.field, window}] = o.control;
    }
}

QObject* TwinTable::control(FormId window, twin::Field field)
{
    // Must precede the lookup, since reaching a closed window loads it and its bind changes the
    // map.
    reach_(window);
    auto it = bound_.find({field, window});
    // Null also when the control was destroyed, as the QPointer clears itself.
    return it == bound_.end() ? nullptr : it->second.data();
}

void TwinTable::set(FormId window, twin::Field field, int value)
{
    QObject* c = control(window, field);
    // Without asserts a null control fails all three casts and the value is dropped.
    Q_ASSERT_X(c, "TwinTable::set", twin::row(field).control);
    if (auto* list = qobject_cast<forms::Combo*>(c))
        list->setListIndex(value);
    else if (auto* box = qobject_cast<forms::Check*>(c))
        box->setValue(value);
    else if (auto* options = qobject_cast<forms::OptionGroup*>(c))
        options->select(value);
}
