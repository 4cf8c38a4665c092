#include "measure/sweep.h"

#include "link/text_routines.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

namespace measure {

const QString kOutsideVoltageRange = QStringLiteral(
    "Number outside possible voltage range, please refer to transfer function and offset dac setting and "
    "review output voltage request. Min and Max for your reference/offset DAC settings are");
const QString kOutsideReferenceRange =
    QStringLiteral("Number outside Reference range. Please reenter reference voltage between 2V and +5V.");

double adcVoltsOf(double code)
{
    return code * 5.0 / 65536.0;
}

double measuredVolts(double adcVolts, double k, int32_t offset)
{
    return 5.0 * adcVolts - transfer::offsetVolts(offset, k);
}

// miGain and rsense must be non-zero. A result of 1 V with gain 10 and 100 ohm is 0.001 A.
double measuredCurrent(double adcVolts, double k, int32_t offset, float miGain, float rsense)
{
    const float divisor = miGain * rsense;
    return measuredVolts(adcVolts, k, offset) / static_cast<double>(divisor);
}

double roundEven(double v)
{
    // The default rounding mode is to nearest, ties to even.
    return std::nearbyint(v);
}

std::optional<int32_t> wholeNumberOf(const QString& text)
{
    const auto v = text::parseDecimal(text);
    if (!v)
        return std::nullopt;
    const double r = roundEven(*v);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(r);
}

double stepCodeOf(float millivolts, double k)
{
    return roundEven(transfer::codesOf(static_cast<double>(millivolts) * 0.001, k));
}

// May exceed the last whole step. Codes 19980 to 45556 in steps of 2558 give 9.998, so the index
// is 10, while loopPointsOf counts 10 points, indices 0 to 9; the sweep then measures the end code
// as point 10.
double lastIndexOf(double startCode, double endCode, double stepCode)
{
    return roundEven((endCode - startCode) / stepCode);
}

double loopPointsOf(double startCode, double endCode, double stepCode)
{
    if (endCode < startCode)
        return 0.0;
    return std::floor((endCode - startCode) / stepCode) + 1.0;
}

// Dividing by slope turns the deviation from volts into codes, so slope must not be 0. A reading
// 0.0002 V above the line at 0.0001 V per code is an error of 2 codes.
double linearityError(double adcVolts, double code, double firstCode, double first, double slope)
{
    return (adcVolts - (first + (code - firstCode) * slope)) / slope;
}

Extremes extremes(const std::vector<double>& values)
{
    Extremes e;
    if (values.empty())
        return e;
    // Starting from the first value instead of 0 keeps 0 out of the result when all values lie on
    // one side of it.
    e.min = e.max = static_cast<float>(values.front());
    for (double a : values) {
        const float v = static_cast<float>(a);
        if (v > e.max)
            e.max = v;
        if (v < e.min)
            e.min = v;
    }
    return e;
}

Limits sweepChartLimits(const Extremes& e)
{
    const double max = e.max, min = e.min;
    // The factor depends on the sign so that the bottom moves down either way: -5 becomes -5.5 and
    // 2 becomes 1.8.
    return {max * 1.1, e.min <= 0.0f ? min * 1.1 : min * 0.9};
}

namespace {

QString localised(QString s)
{
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        s.replace(QLatin1Char('.'), point);
    return s;
}

QString stripZeros(QString s)
{
    // Without a decimal point the zeros are significant: 100 must not become 1.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

}  // namespace

QString generalText(double v, int digits)
{
    if (v == 0.0 || !std::isfinite(v))
        return v == 0.0 ? QStringLiteral("0") : QString::number(v);
    // Rounded to the digits first: the exponent of the rounded value decides the form.
    const QString e = QString::number(v, 'e', digits - 1);
    const int at = e.indexOf(QLatin1Char('e'));
    const int exponent = e.mid(at + 1).toInt();
    // With 7 digits, 9999999.6 has already rounded to 1.000000e+07, so its exponent 7 selects the
    // form 1E+07.
    if (exponent < -4 || exponent >= digits) {
        const QString mantissa = stripZeros(e.left(at));
        const QString sign = exponent < 0 ? QStringLiteral("-") : QStringLiteral("+");
        return localised(mantissa) + QLatin1Char('E') + sign
               + QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    }
    QString s = stripZeros(QString::number(v, 'f', digits - 1 - exponent));
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return localised(s);
}

QString fixedText(double v, int decimals)
{
    return localised(QString::number(v, 'f', decimals));
}

QString hexText(int64_t v)
{
    if (v < 0)
        return QStringLiteral("-") + QString::number(-v, 16).toUpper();
    return QString::number(v, 16).toUpper();
}

// The column order must match the cells that dataRow writes.
QString headerRow(int measureMode)
{
    return QStringList{QStringLiteral("temp"), QStringLiteral("SWEEPDAC"), QStringLiteral("DACCODE(TEMP)"),
                       QStringLiteral("Voltage"), QStringLiteral("ADC"), QStringLiteral("ADC Measured Voltage"),
                       measureMode == 0 ? QStringLiteral("Measured Voltage") : QStringLiteral("Measured Current"),
                       QStringLiteral("sample time")}
        .join(QLatin1Char('\t'));
}

QString dataRow(int i, int32_t word, double code, double volts, double adc, double adcVolts,
                double measured, float sampleTime)
{
    const QChar tab = QLatin1Char('\t');
    QString row;
    row.reserve(120);
    row += QString::number(i);
    row += tab;
    row += QString::number(word);
    row += tab;
    row += generalText(code);
    row += tab;
    row += generalText(volts);
    row += tab;
    row += generalText(adc);
    row += tab;
    row += generalText(adcVolts);
    row += tab;
    row += generalText(measured);
    row += tab;
    // The float overload limits this to 7 digits, so 0.1f reads 0.1 and not 0.100000001490116.
    row += generalText(sampleTime);
    return row;
}

LimitTexts limitTexts(const transfer::Limits& limits)
{
    return {fixedText(limits.low, 2), fixedText(limits.high, 2)};
}

QString outsideVoltageRange(const LimitTexts& limits)
{
    // No blank between the message and the minimum.
    return kOutsideVoltageRange + limits.low + QStringLiteral(" and ") + limits.high;
}

std::optional<float> cycleSeconds(int index)
{
    static const float table[] = {0.0001f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    if (index < 0 || index > 5)
        return std::nullopt;
    return table[index];
}

}  // namespace measure
