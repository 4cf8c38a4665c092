#include "measure/sweep_panel.h"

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
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

const QString kStartBeforeEnd = QStringLiteral("Start Voltage must be less than End Voltage.");
const QString kOutsideStepRange =
    QStringLiteral("Number outside range. Please reenter voltage step between 0 and 1000mV.");
// Refusals of sweeps the device cannot carry out.
const QString kCodesOutsideRange = QStringLiteral(
    "Start or end voltage gives a DAC code outside 0 to FFFF. Please review the voltages and the offset DAC setting.");
const QString kStepTooSmall =
    QStringLiteral("Voltage step gives a DAC step of less than one code. Please enter a larger voltage step.");
const QString kTooManyPoints =
    QStringLiteral("A sweep holds at most 32767 points. Please enter a larger voltage step.");

// Opening shares of the sweep tab's splitter (in proportion to its width), and the least the
// chart keeps when the list is dragged wide.
constexpr int kListOpening = 600;
constexpr int kChartOpening = 490;
constexpr int kChartLeast = 160;

forms::Entry* labelledEntry(QWidget* parent, QGridLayout* grid, int row, int column, const QString& caption,
                            const QString& name, const QString& text, int width = 80)
{
    grid->addWidget(new QLabel(caption, parent), row, column);
    auto* box = new forms::Entry(parent, name, text);
    box->setMinimumWidth(width);
    grid->addWidget(box, row, column + 1);
    return box;
}

}  // namespace

// What one sweep works with, settled before its first point.
struct SweepPanel::Plan {
    int mode = 0;            // MeasureMode at the start
    float gain = 0.0f;       // the sense resistor, ohm
    int32_t il = 0;          // OFFSET
    float vref = 0.0f;
    double k = 0.0;
    double startCode = 0.0, endCode = 0.0;   // the requested span; the linearity divides by it
    int n = 0;                               // the last point index N
    int32_t start = 0, end = 0, step = 0;
};

// The run's own arrays, indices 0..N, and where its point loop stands. The window's arrays take
// them over when the points are through, so whatever runs meanwhile never finds them half made.
struct SweepPanel::Points {
    explicit Points(const Plan& plan)
        : codes(plan.n + 1, 0.0), volts(plan.n + 1, 0.0), adcV(plan.n + 1, 0.0), measV(plan.n + 1, 0.0),
          current(plan.n + 1, 0.0), lin(plan.n + 1, 0.0)
    {
        codes[0] = plan.start;
    }
    const std::vector<double>& measured(const Plan& plan) const { return plan.mode == 0 ? measV : current; }
    // The code and programmed voltage of point i.
    void record(const Plan& plan)
    {
        codes[i] = code;
        volts[i] = transfer::volts(code, plan.il, plan.k);
    }

    std::vector<double> codes, volts, adcV, measV, current, lin;
    int32_t code = 0;
    int32_t word = 0;
    float sampleTime = 0.0f;
    int i = 0;
};

SweepPanel::SweepPanel(MeasureTabs& window) : w_(window)
{
    QWidget* sweepPage = w_.SSTab1->page(0);

    // Entries, extremes, readout and list on the left, the chart on the right, the two sides in a
    // splitter so that the list can be dragged wide enough for all its columns.
    auto* sweepRow = new QHBoxLayout(sweepPage);
    splitter = new QSplitter(Qt::Horizontal, sweepPage);
    splitter->setObjectName(QStringLiteral("sweepSplitter"));
    splitter->setChildrenCollapsible(false);
    sweepRow->addWidget(splitter);
    auto* listPane = new QWidget(splitter);
    auto* left = new QVBoxLayout(listPane);
    left->setContentsMargins(0, 0, 0, 0);
    auto* entries = new QGridLayout;
    txtstartV = labelledEntry(sweepPage, entries, 0, 0, QStringLiteral("Start Voltage (V)"), QStringLiteral("txtstartV"),
                              QStringLiteral("-5"));
    txtendV = labelledEntry(sweepPage, entries, 1, 0, QStringLiteral("End Voltage (V)"), QStringLiteral("txtendV"),
                            QStringLiteral("5"));
    txtstep = labelledEntry(sweepPage, entries, 2, 0, QStringLiteral("Voltage Step (mV)"), QStringLiteral("txtstep"),
                            QStringLiteral("1000"));
    txtstart = new forms::Entry(sweepPage, QStringLiteral("txtstart"));
    txtend = new forms::Entry(sweepPage, QStringLiteral("txtend"));
    txtstepcode = new forms::Entry(sweepPage, QStringLiteral("txtstepcode"));
    for (auto [row, box] : {std::pair{0, txtstart}, {1, txtend}, {2, txtstepcode}}) {
        box->setMinimumWidth(60);
        box->setReadOnly(true);
        entries->addWidget(box, row, 2);
    }
    txtstartV->KeyPress = [this](int& key) { txtstartV_KeyPress(key); };
    txtendV->KeyPress = [this](int& key) { txtendV_KeyPress(key); };
    txtstep->KeyPress = [this](int& key) { txtstep_KeyPress(key); };
    left->addLayout(entries);

    plotRow = new QHBoxLayout;
    cmdPlot = new forms::Button(sweepPage, QStringLiteral("cmdPlot"), QStringLiteral("PLOT"), [this] { cmdPlot_Click(); });
    plotRow->addWidget(cmdPlot);
    plotRow->addStretch(1);
    left->addLayout(plotRow);

    fraMinMax = new forms::Frame(sweepPage, QStringLiteral("fraMinMax"), QStringLiteral("Min/Max"));
    auto* mm = new QGridLayout(fraMinMax);
    txtmin = labelledEntry(fraMinMax, mm, 0, 0, QStringLiteral("Min"), QStringLiteral("txtmin"), QString(), 110);
    txtMax = labelledEntry(fraMinMax, mm, 1, 0, QStringLiteral("Max"), QStringLiteral("txtMax"), QString(), 110);
    txtdifff = labelledEntry(fraMinMax, mm, 2, 0, QStringLiteral("Delta"), QStringLiteral("txtdifff"), QString(), 110);
    left->addWidget(fraMinMax);

    fraXY = new forms::Frame(sweepPage, QStringLiteral("fraXY"), QStringLiteral("PLOT XY Coordinates"));
    auto* xyl = new QHBoxLayout(fraXY);
    Text2 = new forms::Entry(fraXY, QStringLiteral("Text2"));
    Text2->setMinimumWidth(120);
    Text3 = new forms::Entry(fraXY, QStringLiteral("Text3"));
    Text3->setMinimumWidth(60);
    xyl->addWidget(Text2);
    xyl->addWidget(Text3);
    left->addWidget(fraXY);

    List1 = new forms::ListBox(sweepPage, QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setTextElideMode(Qt::ElideNone);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    left->addWidget(List1, 1);
    listColumn = left;

    SSTab2 = new forms::TabControl(splitter, QStringLiteral("SSTab2"));
    chartPage = SSTab2->addPage(QStringLiteral("Measout vs Code"));
    chartStack = new QStackedLayout(chartPage);
    chartStack->setStackingMode(QStackedLayout::StackAll);
    Strip1 = new chart::StripChart(chartPage, QStringLiteral("Strip1"));
    Strip1->PointSelected = [this](double x) { Strip1_PointSelected(x); };
    chartStack->addWidget(Strip1);
    // The list opens wider than the chart's share, within a chart still wide enough to read; the
    // chart yields to a list dragged wide until its last column shows.
    Strip1->setMinimumWidth(kChartLeast);
    splitter->addWidget(SSTab2);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kListOpening, kChartOpening});
}

SweepPanel::~SweepPanel() = default;

// ---------------------------------------------------------------- PLOT

void SweepPanel::cmdPlot_Click()
{
    Program& p = w_.program();
    const forms::RunState::Mark run(p.run());
    const RunSetup setup = w_.PrepareRun([this] {
        List1->Clear();
        Text2->setText(QString());
        Text3->setText(QString());
        txtmin->setText(QString());
        txtMax->setText(QString());
    });
    const float gain = setup.Rsense;
    const int32_t il = setup.OFFSET;
    SweepV(gain, il);
    if (w_.form().isUnloaded() || !w_.runContext.PassEvents())
        return;
    // After a sweep both charts show point handles, unless "No Handles" takes them off.
    w_.sweepChartHandles = w_.timeChartHandles = true;
    w_.Check1_Click();
}

void SweepPanel::SweepV(float gain, int32_t il)
{
    Program& p = w_.program();
    // The measure mode afresh from its list; RangeIndex stays 0 to the end of the sweep.
    p.RangeIndex = 0;
    w_.MeasureMode = 0;
    w_.cboMeasureVI_Click();
    List1->Clear();

    // The boxes, the reference and the codes; a sweep the device cannot carry measures nothing.
    // Both arguments are only read: the plan keeps copies, steady while events run.
    const std::optional<Plan> plan = planSweep(gain, il);
    if (!plan)
        return;

    Points points(*plan);
    if (!measurePoints(*plan, points))
        return;
    showExtremesAndChart(*plan, points);
    if (!w_.runContext.PassEvents())
        return;
    addLinearityRows(*plan, points);
}

std::optional<SweepPanel::Plan> SweepPanel::planSweep(float gain, int32_t il)
{
    using namespace measure;
    Program& p = w_.program();
    Plan plan;
    plan.mode = w_.MeasureMode;
    plan.gain = gain;
    plan.il = il;

    const auto startV = text::parseDecimal(txtstartV->Text());
    const auto endV = text::parseDecimal(txtendV->Text());
    const auto step = text::parseDecimal(txtstep->Text());
    for (auto [value, box] : {std::pair{startV, txtstartV}, {endV, txtendV}, {step, txtstep}}) {
        if (!value) {
            entry::refuseEntry(*box, p.boxes(), entry::kNotValidNumber);
            return std::nullopt;
        }
    }
    if (!(*startV < *endV)) {
        entry::refuseEntry(*txtstartV, p.boxes(), kStartBeforeEnd);
        return std::nullopt;
    }
    // The reference from this window's own options.
    for (int i = 0; i < 3; ++i) {
        if (w_.optRef->Value(i))
            p.VrefVolts = referenceVolts(i, w_.txtVREF->Text(), p.VrefVolts);
    }
    txtdifff->setText(QString());

    plan.vref = p.VrefVolts;
    // An "Other" reference of 0 or below leaves no transfer: no codes, or codes running backwards.
    if (!(plan.vref > 0.0f)) {
        entry::refuseEntry(*w_.txtVREF, p.boxes(), kOutsideReferenceRange);
        return std::nullopt;
    }
    plan.k = transfer::spanFactor(plan.vref);
    plan.startCode = transfer::idealCode(*startV, il, plan.k);
    plan.endCode = transfer::idealCode(*endV, il, plan.k);
    const double stepCode = stepCodeOf(static_cast<float>(*step), plan.k);
    txtstart->setText(hexText(static_cast<int64_t>(std::clamp(plan.startCode, -1e15, 1e15))));
    txtend->setText(hexText(static_cast<int64_t>(std::clamp(plan.endCode, -1e15, 1e15))));
    txtstepcode->setText(hexText(static_cast<int64_t>(std::clamp(stepCode, -1e15, 1e15))));
    // What the device cannot carry: codes beyond the 16-bit field, no step, too many points.
    // The box at fault is emptied: the start box when both are.
    if (!(plan.startCode >= 0 && plan.startCode <= 65535)) {
        entry::refuseEntry(*txtstartV, p.boxes(), kCodesOutsideRange);
        return std::nullopt;
    }
    if (!(plan.endCode >= 0 && plan.endCode <= 65535)) {
        entry::refuseEntry(*txtendV, p.boxes(), kCodesOutsideRange);
        return std::nullopt;
    }
    if (!(stepCode >= 1)) {
        entry::refuseEntry(*txtstep, p.boxes(), kStepTooSmall);
        return std::nullopt;
    }

    const double nD = lastIndexOf(plan.startCode, plan.endCode, stepCode);
    if (loopPointsOf(plan.startCode, plan.endCode, stepCode) > 32767 || nD > 32766) {
        entry::refuseEntry(*txtstep, p.boxes(), kTooManyPoints);
        return std::nullopt;
    }
    plan.n = static_cast<int>(nD);
    plan.start = static_cast<int32_t>(plan.startCode);
    plan.end = static_cast<int32_t>(plan.endCode);
    // A step beyond the 16-bit code span takes the start point alone, as any step wider than the
    // span does; kept to 65536 so the code arithmetic stays within 32 bits.
    plan.step = static_cast<int32_t>(std::min(stepCode, 65536.0));
    return plan;
}

bool SweepPanel::measurePoints(const Plan& plan, Points& points)
{
    rows_.clear();
    writeText_ = readText_ = QString();
    lastFlush_ = std::chrono::steady_clock::now();

    points.code = plan.start;
    points.word = spi::word(dac::kFinX1, plan.start);
    points.sampleTime = w_.runDelays.settle;
    points.i = 0;
    List1->AddItem(measure::headerRow(plan.mode));

    // Once for each whole step from the start code up to the end code.
    for (int64_t c = plan.start; c <= plan.end; c += plan.step) {
        points.record(plan);
        points.code += plan.step;
        measurePoint(plan, points, plan.mode == 0 ? 8 : 1);
        points.sampleTime = points.sampleTime + w_.runDelays.cycle;
        if (points.code > plan.end) {
            points.code = plan.end;
            points.word = spi::word(dac::kFinX1, plan.end);
        } else {
            points.word += plan.step;
        }
        if (!passEvents())
            return false;
        w_.runContext.WaitSeconds(w_.runDelays.rest);
        ++points.i;
        writeText_ = measure::hexText(points.word);
    }
    // The end code, measured only when rounding N made it larger than the whole steps: one
    // conversion in both modes, neither the sample time nor i advanced.
    if (points.i == plan.n) {
        points.code = plan.end;
        points.word = spi::word(dac::kFinX1, plan.end);
        points.record(plan);
        measurePoint(plan, points, 1);
        if (!passEvents())
            return false;
        w_.runContext.WaitSeconds(w_.runDelays.rest);
        writeText_ = measure::hexText(points.word);
    }
    flushDisplays();
    return true;
}

void SweepPanel::measurePoint(const Plan& plan, Points& points, int conversions)
{
    using namespace measure;
    Program& p = w_.program();
    RunContext& run = w_.runContext;
    const int i = points.i;
    const int32_t sent = points.word;
    p.SPIout(sent);
    run.WaitSeconds(w_.runDelays.settle);
    double a = 0.0;
    if (conversions == 8) {
        int64_t sum = 0;
        for (int c = 0; c < 8; ++c)
            sum += run.ConvertAdc();
        a = static_cast<double>(sum) / 8.0;
    } else {
        a = run.ConvertAdc();
    }
    points.adcV[i] = adcVoltsOf(a);
    double measured;
    if (plan.mode == 0)
        measured = points.measV[i] = measuredVolts(points.adcV[i], plan.k, plan.il);
    else
        measured = points.current[i] =
            measuredCurrent(points.adcV[i], plan.k, plan.il, static_cast<float>(p.MiGain), plan.gain);
    readText_ = hexText(static_cast<int64_t>(roundEven(a)));
    rows_.append(dataRow(i, sent, points.codes[i], points.volts[i], a, points.adcV[i], measured, points.sampleTime));
}

void SweepPanel::showExtremesAndChart(const Plan& plan, const Points& points)
{
    using namespace measure;
    const std::vector<double>& values = points.measured(plan);
    const Extremes e = extremes(values);
    txtmin->setText(generalText(e.min));
    txtMax->setText(generalText(e.max));
    txtdifff->setText(generalText(static_cast<float>(e.max - e.min)));

    SweepCodes = points.codes;
    SweepVolts = points.volts;
    w_.AdcVolts = points.adcV;
    w_.MeasVolts = points.measV;
    SweepCurrent = points.current;
    LinearityError.assign(plan.n + 1, 0.0);

    // Point i + 1 at X = i + 1, Y a tenth beyond the extremes, blue, the mode's array in one plot.
    const int count = plan.n + 1;
    const Limits limits = sweepChartLimits(e);
    Strip1->clear();
    Strip1->setPointCount(count);
    Strip1->setXRange(1, count);
    Strip1->setYRange(limits.bottom, limits.top);
    Strip1->setTraceColour(chart::fromBgr(0xFF0000));
    Strip1->plot(values);
}

void SweepPanel::addLinearityRows(const Plan& plan, Points& points)
{
    using namespace measure;
    // Endpoint fit from the ADC voltages, over the requested code span. A zero span or equal end
    // voltages leave the error undefined: its cell stays empty.
    const double first = points.adcV[0];
    const double last = points.adcV[plan.n];
    const double slope = (last - first) / (plan.endCode - plan.startCode);
    const bool defined = std::isfinite(slope) && slope != 0.0;
    rows_.append(generalText(first));
    for (int j = 0; j <= plan.n; ++j) {
        points.lin[j] = defined ? linearityError(points.adcV[j], points.codes[j], points.codes[0], first, slope)
                                : std::nan("");
        rows_.append(generalText(points.codes[j]) + QLatin1Char('\t')
                     + (defined ? generalText(points.lin[j]) : QString()));
    }
    flushRows();
    LinearityError = points.lin;
}

// ---------------------------------------------------------------- the displays during a sweep

bool SweepPanel::passEvents()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush_ >= std::chrono::milliseconds(200)) {
        lastFlush_ = now;
        flushDisplays();
    }
    return w_.runContext.PassEvents();
}

void SweepPanel::flushRows()
{
    if (!rows_.isEmpty()) {
        List1->addItems(rows_);
        rows_.clear();
    }
}

void SweepPanel::flushDisplays()
{
    flushRows();
    if (!writeText_.isNull())
        w_.Text1->setText(std::exchange(writeText_, QString()));
    if (!readText_.isNull())
        w_.lblREADSPI->setCaption(std::exchange(readText_, QString()));
}

// ---------------------------------------------------------------- point readout and entry checks

void SweepPanel::Strip1_PointSelected(double x)
{
    const double r = measure::roundEven(x - 1.0);
    const std::vector<double>& values = w_.MeasureMode != 0 ? SweepCurrent : w_.MeasVolts;
    // A point outside the last run's arrays shows nothing.
    if (!(r >= 0) || r >= static_cast<double>(values.size()) || r >= static_cast<double>(SweepCodes.size())) {
        Text2->setText(QString());
        Text3->setText(QString());
        return;
    }
    const auto i = static_cast<size_t>(r);
    Text2->setText(measure::fixedText(values[i], 9));
    Text3->setText(measure::hexText(static_cast<int64_t>(SweepCodes[i])));
}

void SweepPanel::txtstartV_KeyPress(int& keyAscii) { w_.forceVoltageKeyPress(txtstartV, keyAscii); }
void SweepPanel::txtendV_KeyPress(int& keyAscii) { w_.forceVoltageKeyPress(txtendV, keyAscii); }

void SweepPanel::txtstep_KeyPress(int& keyAscii)
{
    if (keyAscii != forms::kEnterKey)
        return;
    const auto n = measure::wholeNumberOf(txtstep->Text());
    if (!n)
        entry::refuseEntry(*txtstep, w_.program().boxes(), entry::kNotValidNumber);
    else if (*n < 0 || *n > 1000)
        entry::refuseEntry(*txtstep, w_.program().boxes(), kOutsideStepRange);
}
