/*
 * Supplies the fixed texts of selection lists. Each function builds and returns its own list, with
 * no state shared between them. A text's position is its index, counted from 0, so inserting,
 * removing or reordering entries changes what an index means.
 */
#include "app/field_items.h"

// Falls by 10 degrees an entry, so index 2 is 110.
QStringList tempsetItems()
{
    return {QStringLiteral("TJ = 130degC"), QStringLiteral("TJ = 120degC"), QStringLiteral("TJ = 110degC"),
            QStringLiteral("TJ = 100degC")};
}

// The smaller gain comes first here, while imeasGainItems starts with the larger.
QStringList measoutGainItems()
{
    return {QStringLiteral("MEASOUT GAIN =0.2"), QStringLiteral("MEASOUT GAIN = 1")};
}

QStringList imeasGainItems()
{
    return {QStringLiteral("I MEAS GAIN = 20"), QStringLiteral("I MEAS GAIN = 10")};
}

// The repeated text has to stay: without it "Compare Current" would move from index 2 to 1. A
// search by that text finds index 0 first.
QStringList compareItems()
{
    // Codes 0 and 1 both leave the comparator output in high impedance.
    return {QStringLiteral("Compare o/p Hi-Z"), QStringLiteral("Compare o/p Hi-Z"), QStringLiteral("Compare Current"),
            QStringLiteral("Compare Voltage")};
}

// Eight entries, indices 0 to 7. The first text ends in a blank, which an exact comparison must
// include.
QStringList measureItems()
{
    return {QStringLiteral("MEASOUT Hi-Z "),    QStringLiteral("MEASOUT = ISENSE"),
            QStringLiteral("MEASOUT = VSENSE"), QStringLiteral("MEASOUT = KSENSE"),
            QStringLiteral("MEASOUT = TSENSE"), QStringLiteral("MEASOUT = DUTGND SENSE"),
            QStringLiteral("MEASOUT = DIAG A"), QStringLiteral("MEASOUT = DIAG B")};
}

namespace dps2 {

// Both master modes come first, at 0 and 1, then the slave modes at 2 and 3.
QStringList gangModeItems()
{
    return {QStringLiteral("MASTER - Copy Voltage"), QStringLiteral("MASTER - Copy Current"),
            QStringLiteral("SLAVE - FV"), QStringLiteral("SLAVE - F1")};
}

// Fastest first. The steps are uneven, so a rate cannot be computed from its index.
QStringList slewRateItems()
{
    return {QStringLiteral("1 V/us"),   QStringLiteral("0.875 V/us"),  QStringLiteral("0.75 V/us"),
            QStringLiteral("0.625 V/us"), QStringLiteral("0.5 V/us"), QStringLiteral("0.4375 V/us"),
            QStringLiteral("0.35 V/us"),  QStringLiteral("0.3125 V/us")};
}

QStringList sysForceItems()
{
    return {QStringLiteral("Hi-Z SYS_FORCE & SENSE"), QStringLiteral("CONNECT TO FOHx MEASVHx")};
}

}  // namespace dps2

namespace comp1 {

// Sixteen ranges, each starting where the one before ends: 100 nF belongs to index 2, 10 uF to
// index 11.
QStringList capacitanceItems()
{
    return {QStringLiteral("0 to 50nF"),      QStringLiteral("50nF to 83nF"),   QStringLiteral("83nF to 138nF"),
            QStringLiteral("138nF to 229nF"), QStringLiteral("229nF to 380nF"), QStringLiteral("380nF to 630nF"),
            QStringLiteral("630nF to 1.1uF"), QStringLiteral("1.1uF to 1.7uF"), QStringLiteral("1.7uF to 2.9uF"),
            QStringLiteral("2.9uF to 4.8uF"), QStringLiteral("4.8uF to 7.9uF"), QStringLiteral("7.9uF to 13uF"),
            QStringLiteral("13uF to 22uF"),   QStringLiteral("22uF to 36uF"),   QStringLiteral("36uF to 60uF"),
            QStringLiteral("60uF to 100uF")};
}

// Sixteen entries, as many as capacitanceItems has, but the texts carry no unit. A value of 10
// belongs to index 4, "6.3 to 12".
QStringList esrItems()
{
    return {QStringLiteral("0 to 1"),      QStringLiteral("1 to 1.8"),     QStringLiteral("1.8 to 3.4"),
            QStringLiteral("3.4 to 6.3"),  QStringLiteral("6.3 to 12"),    QStringLiteral("12 to 21"),
            QStringLiteral("21 to 40"),    QStringLiteral("40 to 74"),     QStringLiteral("74 to 140"),
            QStringLiteral("140 to 250 "), QStringLiteral("250 to 460 "),  QStringLiteral("460 to 860"),
            QStringLiteral("860 to 1500"), QStringLiteral("1500 to 2900"), QStringLiteral("2900 to 5400"),
            QStringLiteral("64000 to 10000")};
}

}  // namespace comp1
