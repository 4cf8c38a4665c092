#pragma once
// Items of the lists that two windows carry alike: the twins of the register window and the front
// panel, and the compensation register 1 lists of the front panel and the compensation window.
#include <QStringList>

// System control: thermal shutdown, MEASOUT gain, current-measure gain.
QStringList tempsetItems();
QStringList measoutGainItems();
QStringList imeasGainItems();

// DPS register 1: compare mode, MEASOUT select.
QStringList compareItems();
QStringList measureItems();

// DPS register 2: gang mode, slew rate, system force/sense.
namespace dps2 {
QStringList gangModeItems();
QStringList slewRateItems();
QStringList sysForceItems();
}  // namespace dps2

// Compensation register 1: load capacitance and ESR, on the front panel and the compensation window.
namespace comp1 {
QStringList capacitanceItems();
QStringList esrItems();
}  // namespace comp1
