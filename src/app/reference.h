#pragma once
// The reference voltage that an option index chooses: 5 V, 2.5 V or the "Other" box's number.
#include <QString>

// A box that holds no number leaves the reference as it was, so it always stays a number.
float referenceVolts(int index, const QString& otherText, float current);

// Output voltage of the force amplifier, shown as "00.000".
struct ForceCodes {
    QString x1, m, c, offset;   // the code boxes' texts, read as hexadecimal
};
float forceVolts(const ForceCodes& codes, float vrefVolts);
QString formatVolts(float volts);
