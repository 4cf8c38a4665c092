/*
 * Forces one voltage, reads the board ADC 101 times and shows the results as list rows, extremes
 * and a chart. The timerun functions turn values into codes, limits and texts without touching the
 * window; the panel builds the second tab and drives the run. PLOT prepares the run,
 * SweepandMeasure fills the arrays and minandmax shows them. AdcVolts and MeasVolts belong to the
 * window and are shared with its other measurement, while TimeCurrent and SampleTimes stay here.
 * Events pass during a run, so after each pass the code checks that the window is still there
 * before using it.
 */
#include "measure/time_run.h"

#include "app/program.h"
#include "app/reference.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "measure/measure_tabs.h"
#include "measure/sweep.h"
#include "platform/chart/strip_chart.h"
#include "platform/forms/controls.h"
#include "words/dac.h"
#include "words/force_transfer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <cmath>

namespace timerun {

// By the formula in the header, 5 volts with an offset of 32768 and K = 20 give (5 + 10) x 65536 /
// 20 = 49152. With the same offset and K, 10 volts give 65536, one past the field, and so no code.
std::optional<int32_t> forceCode(double volts, int32_t offset, double k)
{
    const double code = transfer::idealCode(volts, offset, k);
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too
    // and never reaches the cast.
    if (!(code >= 0.0 && code <= 65535.0))
        return std::nullopt;
    return static_cast<int32_t>(code);
}

// Scaling away from zero moves a positive top up and a negative bottom down: extremes 4 and 5 give
// 3.996 and 5.005, while -2 and -1 give -2.002 and -0.999. Extremes that are both zero give equal
// limits, which setYRange widens to 0..1.
Limits chartLimits(const Extremes& e)
{
    const double max = e.max, min = e.min;
    if (e.min <= 0.0f)
        return {max * 0.999, min * 1.001};
    return {max * 1.001, min * 0.999};
}

QString headerRow(int measureMode)
{
    if (measureMode != 0 && measureMode != 1)
        return {};
    return QStringList{QStringLiteral("temp"), QStringLiteral("ADC"), QStringLiteral("ADC Measured Voltage"),
                       QStringLiteral("sample time"),
                       measureMode == 0 ? QStringLiteral("Measured Voltage") : QStringLiteral("Measure Current")}
        .join(QLatin1Char('\t'));
}

// The five columns keep the order of headerRow; a change to one needs the same change in the
// other.
QString sampleRow(int i, int32_t code, double adcVolts, float sampleTime, double measured)
{
    const QChar tab = QLatin1Char('\t');
    return QString::number(i) + tab + QString::number(code) + tab + measure::generalText(adcVolts) + tab
           + measure::generalText(sampleTime) + tab + measure::generalText(measured);
}

QString pairRow(float min, float max)
{
    return measure::generalText(min) + QLatin1Char('\t') + measure::generalText(max);
}

// A plotted array starts at point 1, so the chart reports 1 for sample 0 and 101 for sample 100.
int64_t pointIndex(double x)
{
    return static_cast<int64_t>(measure::roundEven(x - 1.0));
}

QString readoutValue(double value)
{
    return measure::fixedText(value, 9);
}

QString readoutTime(double seconds)
{
    return measure::fixedText(seconds, 4);
}

}  // namespace timerun

namespace {

forms::Entry* display(QWidget* parent, const QString& name)
{
    auto* box = new forms::Entry(parent, name);
    box->setReadOnly(true);
    box->setMinimumWidth(110);
    return box;
}

}  // namespace

// SSTab1 and its page 1 must exist before the panel is constructed.
TimeRunPanel::TimeRunPanel(MeasureTabs& window) : w_(window)
{
    QWidget* page = w_.SSTab1->page(1);
    auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout());
    // The test is on the layout itself, not on the cast: a page with a layout of another kind also
    // leaves pageLayout null, and must not be given a second one.
    if (!page->layout())
        pageLayout = new QVBoxLayout(page);

    auto* area = new QWidget(page);
    area->setObjectName(QStringLiteral("timeRunArea"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    fraForceV = new forms::Frame(area, QStringLiteral("fraForceV"), QStringLiteral("FORCE VOLTAGE"));
    auto* fg = new QGridLayout(fraForceV);
    txtForceV = new forms::Entry(fraForceV, QStringLiteral("txtForceV"), QStringLiteral("5"));
    txtForceV->setMinimumWidth(110);
    txtForceC = display(fraForceV, QStringLiteral("txtForceC"));
    fg->addWidget(new QLabel(QStringLiteral("Volts"), fraForceV), 0, 0);
    fg->addWidget(txtForceV, 0, 1);
    fg->addWidget(new QLabel(QStringLiteral("DAC code"), fraForceV), 1, 0);
    fg->addWidget(txtForceC, 1, 1);
    left->addWidget(fraForceV);

    // The callbacks set in this constructor hold the panel's address, so the panel must stay in
    // place for as long as its controls can call them.
    cmdPlotit = new forms::Button(area, QStringLiteral("cmdPlotit"), QStringLiteral("PLOT"),
                                  [this] { cmdPlotit_Click(); });
    left->addWidget(cmdPlotit);

    fraMinMax = new forms::Frame(area, QStringLiteral("fraMinMax1"), QStringLiteral("Min/Max"));
    auto* mg = new QGridLayout(fraMinMax);
    txtmin1 = display(fraMinMax, QStringLiteral("txtmin1"));
    txtmax1 = display(fraMinMax, QStringLiteral("txtmax1"));
    txtdiff = display(fraMinMax, QStringLiteral("txtdiff"));
    mg->addWidget(new QLabel(QStringLiteral("Min"), fraMinMax), 0, 0);
    mg->addWidget(txtmin1, 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("Max"), fraMinMax), 1, 0);
    mg->addWidget(txtmax1, 1, 1);
    mg->addWidget(new QLabel(QStringLiteral("Delta"), fraMinMax), 2, 0);
    mg->addWidget(txtdiff, 2, 1);
    left->addWidget(fraMinMax);

    fraXY = new forms::Frame(area, QStringLiteral("fraXY1"), QStringLiteral("PLOT XY Coordinates"));
    auto* xg = new QGridLayout(fraXY);
    txtX = display(fraXY, QStringLiteral("txtX"));
    txtY = display(fraXY, QStringLiteral("txtY"));
    xg->addWidget(new QLabel(QStringLiteral("X"), fraXY), 0, 0);
    xg->addWidget(txtX, 0, 1);
    xg->addWidget(new QLabel(QStringLiteral("Y"), fraXY), 1, 0);
    xg->addWidget(txtY, 1, 1);
    left->addWidget(fraXY);
    left->addStretch(1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    List2 = new forms::ListBox(area, QStringLiteral("List2"));
    List2->setMinimumHeight(120);
    right->addWidget(List2, 2);
    Strip2 = new chart::StripChart(area, QStringLiteral("Strip2"));
    Strip2->setMinimumHeight(220);
    Strip2->PointSelected = [this](double x) { Strip2_PointSelected(x); };
    right->addWidget(Strip2, 3);
    row->addLayout(right, 1);

    // Position 0 puts the area ahead of whatever the page already holds; a layout that is not a
    // box has no such insertion and takes it by a plain add.
    if (pageLayout)
        pageLayout->insertWidget(0, area, 1);
    else
        page->layout()->addWidget(area);

    txtForceV->KeyPress = [this](int& keyAscii) { txtForceV_KeyPress(keyAscii); };
}

void TimeRunPanel::cmdPlotit_Click()
{
    Program& p = w_.program();
    // The mark needs a name: it then lasts until the handler returns, where an unnamed one would
    // end with this statement.
    const forms::RunState::Mark run(p.run());

    const RunSetup setup = w_.PrepareRun([this] {
        List2->Clear();
        txtX->setText(QString());
        txtY->setText(QString());
        txtmin1->setText(QString());
        txtmax1->setText(QString());
        txtdiff->setText(QString());
    });
    TimeRsense = setup.Rsense;
    const int32_t il = setup.OFFSET;
    SweepandMeasure(TimeRsense, il);
    // The unloaded test comes first, so no events are passed for a window that has already gone.
    if (w_.form().isUnloaded() || !w_.runContext.PassEvents())
        return;
    w_.timeChartHandles = true;
    w_.Check1_Click();
}

void TimeRunPanel::SweepandMeasure(float gain, int32_t il)
{
    Program& p = w_.program();
    p.RangeIndex = 0;
    List2->Clear();
    const int chosen = w_.optRef->selected();
    // With no reference chosen the present VrefVolts stays. This must be settled before K is taken
    // from it, as K serves the force code, the entry limits and the conversion of every sample.
    if (chosen >= 0)
        p.VrefVolts = referenceVolts(chosen, w_.txtVREF->Text(), p.VrefVolts);
    const double k = transfer::spanFactor(p.VrefVolts);

    // The box is read as it stands at the click; a code the 16-bit field cannot carry is refused
    // before anything reaches the force DAC.
    const auto volts = text::parseDecimal(txtForceV->Text());
    const auto code = volts ? timerun::forceCode(*volts, il, k) : std::nullopt;
    if (!code) {
        // Text that is no number and a number out of reach get different messages; the limits
        // quoted come from the same offset and K as the refused code.
        const QString message = volts
            ? measure::outsideVoltageRange(measure::limitTexts(transfer::entryLimits(il, k)))
            : entry::kNotValidNumber;
        entry::refuseEntry(*txtForceV, p.boxes(), message);
        return;
    }
    txtForceC->setText(measure::hexText(*code));
    const int32_t word = spi::word(dac::kFinX1, *code);
    // Sample times are reckoned, not clocked: the first is the settle delay and each later one
    // adds a cycle. A settle of 0.5 and a cycle of 0.75 would list 0.5, 1.25, 2 and so on.
    float t = w_.runDelays.settle;

    const size_t count = timerun::kLastSample + 1;
    // All four arrays get their full length before sampling, since the loop writes by index. The
    // one that the mode does not fill stays at zero instead of keeping an earlier run's values.
    w_.AdcVolts.assign(count, 0.0);
    w_.MeasVolts.assign(count, 0.0);
    TimeCurrent.assign(count, 0.0);
    SampleTimes.assign(count, 0.0);

    p.SPIout(word);
    // A copy, because events pass inside the loop: a change of MeasureMode meanwhile cannot split
    // the run between two arrays.
    const int mode = w_.MeasureMode;
    if (mode == 0 || mode == 1) {
        List2->AddItem(timerun::headerRow(mode));
        for (int i = 0; i <= timerun::kLastSample; ++i) {
            w_.runContext.WaitSeconds(w_.runDelays.settle);
            const int32_t adc = w_.runContext.ConvertAdc();
            w_.AdcVolts[i] = measure::adcVoltsOf(adc);
            double measured;
            if (mode == 0)
                measured = w_.MeasVolts[i] = measure::measuredVolts(w_.AdcVolts[i], k, il);
            else
                measured = TimeCurrent[i] = measure::measuredCurrent(w_.AdcVolts[i], k, il,
                                                                     static_cast<float>(p.MiGain), gain);
            w_.lblREADSPI->setCaption(measure::hexText(adc));
            SampleTimes[i] = t;
            List2->AddItem(timerun::sampleRow(i, adc, w_.AdcVolts[i], t, measured));
            t = t + w_.runDelays.cycle;
            // False means the window went during the events, so nothing of it may be used after
            // this, not even for the rest delay.
            if (!w_.runContext.PassEvents())
                return;
            w_.runContext.WaitSeconds(w_.runDelays.rest);
        }
        if (!(mode == 0 ? minandmax(w_.MeasVolts) : minandmax(TimeCurrent)))
            return;
    }
    // Outside the mode test, so a mode other than 0 or 1 still lists these two rows, taken from
    // the zeros set above.
    const timerun::Extremes adc = timerun::extremes(w_.AdcVolts);
    List2->AddItem(QStringLiteral("mincode\tmaxcode"));
    List2->AddItem(timerun::pairRow(adc.min, adc.max));
}

void TimeRunPanel::minandmaxV()
{
    minandmax(w_.MeasVolts);
}

// Used for volts and current alike. The events pass last, once the boxes, the list row and the
// chart are all set, and the caller must stop on false.
bool TimeRunPanel::minandmax(const std::vector<double>& values)
{
    const timerun::Extremes e = timerun::extremes(values);
    txtmin1->setText(measure::generalText(e.min));
    txtmax1->setText(measure::generalText(e.max));
    txtdiff->setText(measure::generalText(e.max - e.min));
    List2->AddItem(timerun::pairRow(e.min, e.max));

    // The chart: sample i at X = i on a 100-point axis, Y just around the extremes, in its own
    // colour; the 101 values in one plot.
    const timerun::Limits limits = timerun::chartLimits(e);
    Strip2->clear();
    // The count of 100 limits only appended values; plot shows its array whole, so sample 100 is
    // drawn as well. The X range starting at 0 is what puts sample 0 at X = 0.
    Strip2->setPointCount(100);
    Strip2->setXRange(0, 100);
    Strip2->setYRange(limits.bottom, limits.top);
    Strip2->plot(values);
    return w_.runContext.PassEvents();
}

void TimeRunPanel::Strip2_PointSelected(double x)
{
    // A point beyond the arrays of the last run (or of a shorter sweep) has no value to show.
    const int64_t i = timerun::pointIndex(x);
    const std::vector<double>& values = w_.MeasureMode == 1 ? TimeCurrent : w_.MeasVolts;
    // Both lengths count, since MeasVolts can be resized by the window's other measurement while
    // SampleTimes keeps the length of the last time run. The negative test comes before the casts
    // to size_t, which would turn -1 into a huge index.
    if (i < 0 || i >= static_cast<int64_t>(values.size()) || i >= static_cast<int64_t>(SampleTimes.size())) {
        txtY->setText(QString());
        txtX->setText(QString());
        return;
    }
    txtY->setText(timerun::readoutValue(values[static_cast<size_t>(i)]));
    txtX->setText(timerun::readoutTime(SampleTimes[static_cast<size_t>(i)]));
}

void TimeRunPanel::txtForceV_KeyPress(int& keyAscii)
{
    // The key goes on by reference, so a change the window makes to it reaches the entry box.
    w_.forceVoltageKeyPress(txtForceV, keyAscii);
}
