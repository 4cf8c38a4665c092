#include "measure/measure_window.h"

#include "app/program.h"
#include "app/reference.h"
#include "link/board_link.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "measure/run_support.h"
#include "measure/settling.h"
#include "measure/sweep.h"
#include "measure/time_run.h"
#include "platform/chart/strip_chart.h"
#include "words/dac.h"
#include "words/dps1.h"
#include "words/system_control.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

const QString kStartBeforeEnd = QStringLiteral("Start Voltage must be less than End Voltage.");
const QString kOutsideVoltageRange = QStringLiteral(
    "Number outside possible voltage range, please refer to transfer function and offset dac setting and "
    "review output voltage request. Min and Max for your reference/offset DAC settings are");
const QString kOutsideStepRange =
    QStringLiteral("Number outside range. Please reenter voltage step between 0 and 1000mV.");
const QString kOutsideReferenceRange =
    QStringLiteral("Number outside Reference range. Please reenter reference voltage between 2V and +5V.");
// Refusals of sweeps the device cannot carry out.
const QString kCodesOutsideRange = QStringLiteral(
    "Start or end voltage gives a DAC code outside 0 to FFFF. Please review the voltages and the offset DAC setting.");
const QString kStepTooSmall =
    QStringLiteral("Voltage step gives a DAC step of less than one code. Please enter a larger voltage step.");
const QString kTooManyPoints =
    QStringLiteral("A sweep holds at most 32767 points. Please enter a larger voltage step.");

// A label that acts on a click.
class ClickLabel : public forms::Label {
public:
    ClickLabel(QWidget* parent, const QString& name, const QString& caption, std::function<void()> click)
        : forms::Label(parent, name, caption, true), click_(std::move(click))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && click_)
            click_();
    }

private:
    std::function<void()> click_;
};

// Keeps a help frame lying over a widget that someone else's layout places.
class Overlay : public QObject {
public:
    Overlay(QWidget* under, QWidget* help) : QObject(help), under_(under), help_(help)
    {
        under->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
            follow();
        return false;
    }

private:
    void follow()
    {
        help_->setGeometry(under_->geometry());
        help_->raise();
    }
    QWidget* under_;
    QWidget* help_;
};

forms::Frame* helpFrame(QWidget* parent, const QString& name, const QString& text, forms::Label*& close,
                        const QString& closeName, std::function<void()> closeClick)
{
    auto* frame = new forms::Frame(parent, name, QStringLiteral("HELP!?"));
    frame->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(frame);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    close = new ClickLabel(frame, closeName, QStringLiteral("Close X"), std::move(closeClick));
    top->addWidget(close);
    l->addLayout(top);
    auto* body = new QLabel(text, frame);
    body->setWordWrap(true);
    l->addWidget(body);
    // Pictures of the buttons the text speaks of; they do nothing.
    auto* plot = new QPushButton(QStringLiteral("PLOT"), frame);
    plot->setFocusPolicy(Qt::NoFocus);
    l->addWidget(plot, 0, Qt::AlignLeft);
    auto* closing = new QLabel(QStringLiteral("At the end of the readings, the list data may be copied to clipboard "
                                              "and brought to another program for analysis. "),
                               frame);
    closing->setWordWrap(true);
    l->addWidget(closing);
    auto* copy = new QPushButton(QStringLiteral("COPY PLOT DATA TO CLIPBOARD"), frame);
    copy->setFocusPolicy(Qt::NoFocus);
    l->addWidget(copy, 0, Qt::AlignLeft);
    l->addStretch(1);
    return frame;
}

forms::Combo* listFrame(QWidget* parent, QVBoxLayout* into, forms::Frame*& frame, const QString& frameName,
                        const QString& caption, const QString& name, const QStringList& items,
                        const QString& designText)
{
    frame = new forms::Frame(parent, frameName, caption);
    auto* l = new QVBoxLayout(frame);
    auto* list = new forms::Combo(frame, name, items, forms::Combo::Typing::Keep, designText);
    l->addWidget(list);
    into->addWidget(frame);
    return list;
}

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

frmMeasure::frmMeasure(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmMeasure"), QStringLiteral("QX7310 Voltage Measurements & QX2716")),
      runContext(program, *this),
      program_(program)
{
    mnuClose = menuItem("File", "mnuClose", "Close", [this] { mnuClose_Click(); });
    menuExit = menuItem("File", "menuExit", "Exit", [this] { menuExit_Click(); });
    mnuMain = menuItem("View", "mnuMain", "QX7310 Main Menu", [this] { mnuMain_Click(); });
    mnuDiag = menuItem("View", "mnuDiag", "Diagnostic Functions", [this] { mnuDiag_Click(); });
    mnuComp = menuItem("View", "mnuComp", "Compensation Registers", [this] { mnuComp_Click(); });
    menuAbout = menuItem("Help", "menuAbout", "About", [this] { menuAbout_Click(); });

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);

    // ---- settings beside the tabs ----
    auto* settings = new QVBoxLayout;
    grid->addLayout(settings, 0, 0);
    cboMeasureVI = listFrame(central, settings, fraMeasure, QStringLiteral("fraMeasure"),
                             QStringLiteral("MEASURE VOLTAGE/CURRENT"), QStringLiteral("cboMeasureVI"),
                             {QStringLiteral("Measure Voltage"), QStringLiteral("Measure Current")}, QString());
    cboMeasureVI->Click = [this] { cboMeasureVI_Click(); };
    cboSweepI = listFrame(central, settings, fraRange, QStringLiteral("fraRange"), QStringLiteral("CURRENT RANGE"),
                          QStringLiteral("cboSweepI"),
                          {QStringLiteral("±5uA"), QStringLiteral("±25uA"), QStringLiteral("±250uA"),
                           QStringLiteral("±2.5mA"), QStringLiteral("±25mA"), QStringLiteral("±ext current range 2"),
                           QStringLiteral("±ext current range 1")},
                          QStringLiteral("±5uA"));
    cboSweepI->Click = [this] { cboSweepI_Click(); };
    cboDela = listFrame(central, settings, fraCycle, QStringLiteral("fraCycle"),
                        QStringLiteral("FORCE/MEASURE CYCLE DELAY"), QStringLiteral("cboDela"),
                        {QStringLiteral("No Delay"), QStringLiteral("100ms"), QStringLiteral("200ms"),
                         QStringLiteral("300ms"), QStringLiteral("400ms"), QStringLiteral("500ms")},
                        QStringLiteral("No Delay"));
    cboDela->Click = [this] { cboDela_Click(); };
    cboMDelay = listFrame(central, settings, fraSample, QStringLiteral("fraSample"), QStringLiteral("SAMPLE DELAY"),
                          QStringLiteral("cboMDelay"),
                          {QStringLiteral("No Delay"), QStringLiteral(".1 X"), QStringLiteral(".2 X"),
                           QStringLiteral(".3 X"), QStringLiteral(".4 X"), QStringLiteral(".5 X"),
                           QStringLiteral(".6 X"), QStringLiteral(".7 X"), QStringLiteral(".8 X"),
                           QStringLiteral(".9 X")},
                          QStringLiteral("No Delay"));
    cboMDelay->Click = [this] { cboMDelay_Click(); };

    fraVref = new forms::Frame(central, QStringLiteral("fraVref"), QStringLiteral("VREF"));
    auto* vl = new QGridLayout(fraVref);
    optRef = new forms::OptionGroup(this, QStringLiteral("optRef"));
    vl->addWidget(optRef->add(fraVref, QStringLiteral("5V"), true), 0, 0);
    vl->addWidget(optRef->add(fraVref, QStringLiteral("2.5V")), 0, 1);
    vl->addWidget(optRef->add(fraVref, QStringLiteral("Other")), 0, 2);
    txtVREF = new forms::Entry(fraVref, QStringLiteral("txtVREF"), QStringLiteral("2"));
    txtVREF->setMaximumWidth(50);
    txtVREF->KeyPress = [this](int& key) { txtVREF_KeyPress(key); };
    vl->addWidget(txtVREF, 0, 3);
    auto* note = new QLabel(QStringLiteral("NOTE: VREF selection must match eval board selection."), fraVref);
    note->setWordWrap(true);
    vl->addWidget(note, 1, 0, 1, 4);
    optRef->Click = [this](int index) { optRef_Click(index); };
    program.twins().bind(FormId::frmMeasure, *this);
    settings->addWidget(fraVref);

    auto* words = new QGridLayout;
    words->addWidget(new QLabel(QStringLiteral("WRITE"), central), 0, 0);
    Text1 = new forms::Entry(central, QStringLiteral("Text1"));
    Text1->setMinimumWidth(90);
    words->addWidget(Text1, 0, 1);
    words->addWidget(new QLabel(QStringLiteral("READ"), central), 1, 0);
    lblREADSPI = new forms::Label(central, QStringLiteral("lblREADSPI"), QString());
    lblREADSPI->setFrameShape(QFrame::Panel);
    lblREADSPI->setFrameShadow(QFrame::Sunken);
    lblREADSPI->setMinimumWidth(90);
    words->addWidget(lblREADSPI, 1, 1);
    settings->addLayout(words);

    Check1 = new forms::Check(central, QStringLiteral("Check1"), QStringLiteral("No Handles"));
    Check1->Click = [this] { Check1_Click(); };
    settings->addWidget(Check1);
    settings->addStretch(1);
    cmdEXIT = new forms::Button(central, QStringLiteral("cmdEXIT"), QStringLiteral("EXIT"), [this] { cmdEXIT_Click(); });
    settings->addWidget(cmdEXIT);

    // ---- the tabs ----
    SSTab1 = new forms::TabControl(central, QStringLiteral("SSTab1"));
    QWidget* sweepPage = SSTab1->addPage(QStringLiteral("SWEEP VOLTAGE MEASURE CURRENT/VOLTAGE"));
    QWidget* timePage = SSTab1->addPage(QStringLiteral("MEASURE CURRENT/VOLTAGE VERSUS TIME"));
    QWidget* settlingPage = SSTab1->addPage(QStringLiteral("SETTLING TIMES/RANGE CHANGE TRANSIENTS"));
    // The time and settling panels fill these layouts.
    new QVBoxLayout(timePage);
    new QVBoxLayout(settlingPage);
    grid->addWidget(SSTab1, 0, 1);
    grid->setColumnStretch(1, 1);
    SSTab1->Click = [this](int previous) { SSTab1_Click(previous); };

    // Sweep tab: entries, extremes, readout and list on the left, the chart on the right.
    auto* sweepRow = new QHBoxLayout(sweepPage);
    auto* left = new QVBoxLayout;
    sweepRow->addLayout(left, 0);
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

    auto* plotRow = new QHBoxLayout;
    cmdPlot = new forms::Button(sweepPage, QStringLiteral("cmdPlot"), QStringLiteral("PLOT"), [this] { cmdPlot_Click(); });
    plotRow->addWidget(cmdPlot);
    plotRow->addStretch(1);
    Label16 = new ClickLabel(sweepPage, QStringLiteral("Label16"), QStringLiteral("?"), [this] { Label16_Click(); });
    plotRow->addWidget(Label16);
    left->addLayout(plotRow);

    auto* minMax = new forms::Frame(sweepPage, QStringLiteral("fraMinMax"), QStringLiteral("Min/Max"));
    auto* mm = new QGridLayout(minMax);
    txtmin = labelledEntry(minMax, mm, 0, 0, QStringLiteral("Min"), QStringLiteral("txtmin"), QString(), 110);
    txtMax = labelledEntry(minMax, mm, 1, 0, QStringLiteral("Max"), QStringLiteral("txtMax"), QString(), 110);
    txtdifff = labelledEntry(minMax, mm, 2, 0, QStringLiteral("Delta"), QStringLiteral("txtdifff"), QString(), 110);
    left->addWidget(minMax);

    auto* xy = new forms::Frame(sweepPage, QStringLiteral("fraXY"), QStringLiteral("PLOT XY Coordinates"));
    auto* xyl = new QHBoxLayout(xy);
    Text2 = new forms::Entry(xy, QStringLiteral("Text2"));
    Text2->setMinimumWidth(120);
    Text3 = new forms::Entry(xy, QStringLiteral("Text3"));
    Text3->setMinimumWidth(60);
    xyl->addWidget(Text2);
    xyl->addWidget(Text3);
    left->addWidget(xy);

    List1 = new forms::ListBox(sweepPage, QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setTextElideMode(Qt::ElideNone);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List1->setMinimumWidth(440);
    left->addWidget(List1, 1);
    cmdCOPYTOCLIP = new forms::Button(sweepPage, QStringLiteral("cmdCOPYTOCLIP"), QStringLiteral("COPY DATA TO CLIPBOARD"),
                                      [this] { cmdCOPYTOCLIP_Click(); });
    left->addWidget(cmdCOPYTOCLIP);

    SSTab2 = new forms::TabControl(sweepPage, QStringLiteral("SSTab2"));
    QWidget* chartPage = SSTab2->addPage(QStringLiteral("Measout vs Code"));
    auto* stack = new QStackedLayout(chartPage);
    stack->setStackingMode(QStackedLayout::StackAll);
    Strip1 = new chart::StripChart(chartPage, QStringLiteral("Strip1"));
    Strip1->PointSelected = [this](double x) { Strip1_PointSelected(x); };
    FrmHELP = helpFrame(chartPage, QStringLiteral("FrmHELP"),
                        QStringLiteral("Force a range of voltages by entering the start and end voltages. Start must "
                                       "always be less than end. Enter the Voltage step required, bearing in mind that "
                                       "the smaller the step, the longer it will take. Select the appropriate measure "
                                       "and current range and if a delay is required, then choose now too. To Start "
                                       "the measurements click :"),
                        Label30, QStringLiteral("Label30"), [this] { Label30_Click(); });
    stack->addWidget(Strip1);
    stack->addWidget(FrmHELP);
    stack->setCurrentWidget(FrmHELP);
    sweepRow->addWidget(SSTab2, 1);
    // Room for the charts.
    resize(forms::kScreenFit);

    timeRun = new TimeRunPanel(*this);
    settling = new SettlingPanel(*this);

    // Time tab: the copy button and the help frame over the panel's chart.
    auto* timeLayout = static_cast<QVBoxLayout*>(timePage->layout());
    auto* timeRow = new QHBoxLayout;
    cmdCopy = new forms::Button(timePage, QStringLiteral("cmdCopy"), QStringLiteral("COPY DATA TO CLIPBOARD"),
                                [this] { cmdCopy_Click(); });
    timeRow->addWidget(cmdCopy);
    timeRow->addStretch(1);
    Label29 = new ClickLabel(timePage, QStringLiteral("Label29"), QStringLiteral("?"), [this] { Label29_Click(); });
    timeRow->addWidget(Label29);
    timeLayout->addLayout(timeRow);
    Frame9 = helpFrame(timePage, QStringLiteral("Frame9"),
                       QStringLiteral("Measure currents or voltages versus time. Simply select the different "
                                      "parameters, then click :"),
                       Label17, QStringLiteral("Label17"), [this] { Label17_Click(); });
    if (auto* strip2 = findChild<chart::StripChart*>(QStringLiteral("Strip2")); strip2 && strip2->parentWidget()) {
        Frame9->setParent(strip2->parentWidget());
        new Overlay(strip2, Frame9);
    } else {
        timeLayout->addWidget(Frame9, 1);
    }
    Frame9->show();
}

frmMeasure::~frmMeasure()
{
    delete timeRun;
    delete settling;
}

void frmMeasure::Form_Load()
{
    // Both charts start without point handles.
    sweepChartHandles = timeChartHandles = false;
    for (const char* name : {"Strip1", "Strip2"}) {
        if (auto* strip = findChild<chart::StripChart*>(QLatin1String(name)))
            strip->setMarkers(false);
    }
    SSTab1->setTab(0);
    MeasPmuWord = program_.PmuWord;
    optRef_Click(1);
    if (isUnloaded())
        return;
    cboMeasureVI->setListIndex(0);
}

// ---------------------------------------------------------------- settings

void frmMeasure::optRef_Click(int index)
{
    Program& p = program_;
    p.VrefVolts = referenceVolts(index, txtVREF->Text(), p.VrefVolts);
    if (index == 0) {
        p.twins().set(FormId::frmMain, twin::optRef, 0);
        p.twins().set(FormId::frmMAINQX7310, twin::optRef, 0);
    } else {
        p.twins().set(FormId::frmMAINQX7310, twin::optRef, index);
        p.twins().set(FormId::frmMain, twin::optRef, index);
    }
}

void frmMeasure::txtVREF_KeyPress(int& keyAscii)
{
    if (keyAscii != forms::kEnterKey)
        return;
    const auto n = measure::wholeNumberOf(txtVREF->Text());
    if (!n)
        boardlink::refuseEntry(*txtVREF, program_.boxes(), boardlink::kNotValidNumber);
    else if (!(*n >= 1.9 && *n <= 5.1))
        boardlink::refuseEntry(*txtVREF, program_.boxes(), kOutsideReferenceRange);
}

void frmMeasure::cboMeasureVI_Click()
{
    MeasPmuWord &= dps1::kMeasoutSourceKeepingReservedMask;
    switch (cboMeasureVI->ListIndex()) {
    case 0:
        MeasureMode = 0;
        MeasPmuWord = dps1::withMeasoutSourceKeepingReserved(MeasPmuWord, dps1::kSourceVsense);
        break;
    case 1:
        MeasureMode = 1;
        MeasPmuWord = dps1::withMeasoutSourceKeepingReserved(MeasPmuWord, dps1::kSourceIsense);
        break;
    default: break;
    }
    Text1->setText(NumberToHex(MeasPmuWord, 6));
}

void frmMeasure::cboSweepI_Click()
{
    MeasPmuWord &= dps1::kRangeKeepingUnusedMask;
    const int k = cboSweepI->ListIndex();
    if (k >= 0 && k <= 6) {
        program_.RangeIndex = static_cast<int16_t>(k);
        MeasPmuWord = dps1::withRangeKeepingUnused(MeasPmuWord, k);
    }
    Text1->setText(NumberToHex(MeasPmuWord, 6));
}

void frmMeasure::cboDela_Click()
{
    if (const auto seconds = measure::cycleSeconds(cboDela->ListIndex())) {
        program_.RestDelay = *seconds;
        program_.CyclePeriod = *seconds;
    }
}

void frmMeasure::cboMDelay_Click()
{
    cboDela_Click();
    Program& p = program_;
    const int k = cboMDelay->ListIndex();
    if (k == 0) {
        p.SettleDelay = 0.0f;
    } else if (k >= 1 && k <= 9) {
        p.SettleDelay = static_cast<float>(static_cast<double>(p.RestDelay) * (k / 10.0));
        p.RestDelay = p.RestDelay - p.SettleDelay;
    }
}

void frmMeasure::SSTab1_Click(int)
{
    const int tab = SSTab1->Tab();
    if (tab < 0 || tab > 2)
        return;
    const bool visible = tab != 2;
    for (QWidget* w : std::initializer_list<QWidget*>{fraVref, fraRange, fraCycle, fraSample, fraMeasure, Check1,
                                                      cmdCOPYTOCLIP})
        w->setVisible(visible);
}

void frmMeasure::Check1_Click()
{
    // Ticked: the charts show no point handles; cleared: a chart that holds a run shows them again.
    const std::pair<const char*, bool> charts[] = {{"Strip1", sweepChartHandles}, {"Strip2", timeChartHandles}};
    for (const auto& [name, handles] : charts) {
        auto* strip = findChild<chart::StripChart*>(QLatin1String(name));
        if (!strip)
            continue;
        if (Check1->Value() == 1)
            strip->setMarkers(false);
        else if (handles)
            strip->setMarkers(true);
    }
}

void frmMeasure::cmdCOPYTOCLIP_Click()
{
    // During a sweep: every row measured so far, those still waiting for the list included.
    flushSweepRows();
    auto& clip = *program_.services().clipboard;
    clip.clear();
    clip.setText(boardlink::ListTextBlock(*List1));
}

void frmMeasure::cmdCopy_Click()
{
    auto& clip = *program_.services().clipboard;
    clip.clear();
    if (auto* list2 = findChild<forms::ListBox*>(QStringLiteral("List2")))
        clip.setText(boardlink::ListTextBlock(*list2));
    else
        clip.setText(QString());
}

void frmMeasure::Label16_Click()
{
    FrmHELP->show();
    FrmHELP->raise();
}

void frmMeasure::Label30_Click()
{
    FrmHELP->hide();
}

void frmMeasure::Label29_Click()
{
    Frame9->show();
    Frame9->raise();
}

void frmMeasure::Label17_Click()
{
    Frame9->hide();
}

void frmMeasure::cmdEXIT_Click() { program_.endProcess(); }
void frmMeasure::menuExit_Click() { program_.endProcess(); }
void frmMeasure::mnuClose_Click() { unload(); }
void frmMeasure::mnuMain_Click() { program_.show(FormId::frmMAINQX7310); }
void frmMeasure::mnuDiag_Click() { program_.show(FormId::frmDIAG); }
void frmMeasure::mnuComp_Click() { program_.show(FormId::frmCompensation); }
void frmMeasure::menuAbout_Click() { program_.show(FormId::frmAbout); }

QString frmMeasure::NumberToHex(const int32_t& number, int16_t length) const
{
    return boardlink::NumberToHex(number, length);
}

// ---------------------------------------------------------------- run helpers

RunSetup frmMeasure::PrepareRun(std::function<void()> clearResults)
{
    // The range list before the measure list here; the word comes out the same in either order.
    return runContext.PrepareRun({[this] {
                                      cboSweepI_Click();
                                      cboMeasureVI_Click();
                                  },
                                  [this] { return MeasPmuWord; }, std::move(clearResults),
                                  [this] { cboSweepI_Click(); }});
}

// ---------------------------------------------------------------- sweep

void frmMeasure::cmdPlot_Click()
{
    // A PLOT pressed while a run is going on (from its event pass) is ignored.
    if (program_.run().refuses())
        return;
    const forms::RunState::Mark run(program_.run());
    const RunSetup setup = PrepareRun([this] {
        List1->Clear();
        Text2->setText(QString());
        Text3->setText(QString());
        txtmin->setText(QString());
        txtMax->setText(QString());
    });
    const float gain = setup.Rsense;
    const int32_t il = setup.OFFSET;
    SweepV(gain, il);
    if (isUnloaded() || !runContext.PassEvents())
        return;
    // After a sweep both charts show point handles, unless "No Handles" takes them off below.
    sweepChartHandles = timeChartHandles = true;
    for (const char* name : {"Strip1", "Strip2"}) {
        if (auto* strip = findChild<chart::StripChart*>(QLatin1String(name)))
            strip->setMarkers(true);
    }
    Check1_Click();
}

void frmMeasure::SweepV(const float& gainRef, const int32_t& ilRef)
{
    using namespace measure;
    Program& p = program_;
    // Both arguments are only read; copies keep them steady while events run.
    const float gain = gainRef;
    const int32_t il = ilRef;

    p.RangeIndex = 0;
    MeasureMode = 0;
    cboMeasureVI_Click();
    const int mode = MeasureMode;
    List1->Clear();

    const auto startV = numberOf(txtstartV->Text());
    const auto endV = numberOf(txtendV->Text());
    const auto step = numberOf(txtstep->Text());
    for (auto [value, box] : {std::pair{startV, txtstartV}, {endV, txtendV}, {step, txtstep}}) {
        if (!value) {
            boardlink::refuseEntry(*box, p.boxes(), boardlink::kNotValidNumber);
            return;
        }
    }
    if (!(*startV < *endV)) {
        boardlink::refuseEntry(*txtstartV, p.boxes(), kStartBeforeEnd);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (optRef->Value(i))
            p.VrefVolts = referenceVolts(i, txtVREF->Text(), p.VrefVolts);
    }
    txtdifff->setText(QString());

    const float vref = p.VrefVolts;
    // An "Other" reference of 0 or below leaves no transfer: no codes, or codes running backwards.
    if (!(vref > 0.0f)) {
        boardlink::refuseEntry(*txtVREF, p.boxes(), kOutsideReferenceRange);
        return;
    }
    const double k = forceFactor(vref);
    const double startCode = codeOfVolts(*startV, il, k);
    const double endCode = codeOfVolts(*endV, il, k);
    const double stepCode = stepCodeOf(static_cast<float>(*step), k);
    txtstart->setText(hexText(static_cast<int64_t>(std::clamp(startCode, -1e15, 1e15))));
    txtend->setText(hexText(static_cast<int64_t>(std::clamp(endCode, -1e15, 1e15))));
    txtstepcode->setText(hexText(static_cast<int64_t>(std::clamp(stepCode, -1e15, 1e15))));
    // What the device cannot carry: codes beyond the 16-bit field, no step, too many points.
    // The box at fault is emptied: the start box when both are.
    if (!(startCode >= 0 && startCode <= 65535)) {
        boardlink::refuseEntry(*txtstartV, p.boxes(), kCodesOutsideRange);
        return;
    }
    if (!(endCode >= 0 && endCode <= 65535)) {
        boardlink::refuseEntry(*txtendV, p.boxes(), kCodesOutsideRange);
        return;
    }
    if (!(stepCode >= 1)) {
        boardlink::refuseEntry(*txtstep, p.boxes(), kStepTooSmall);
        return;
    }
    const double nD = lastIndexOf(startCode, endCode, stepCode);
    if (loopPointsOf(startCode, endCode, stepCode) > 32767 || nD > 32766) {
        boardlink::refuseEntry(*txtstep, p.boxes(), kTooManyPoints);
        return;
    }
    const int n = static_cast<int>(nD);
    const int32_t start = static_cast<int32_t>(startCode);
    const int32_t end = static_cast<int32_t>(endCode);
    // A step beyond the 16-bit code span takes the start point alone, as any step wider than the
    // span does; kept to 65536 so the code arithmetic stays within 32 bits.
    const int32_t stepC = static_cast<int32_t>(std::min(stepCode, 65536.0));

    // The run fills its own arrays; the window's take them over when the run is through, so that
    // whatever runs meanwhile never finds them half made.
    // Rows reach the list a few times a second rather than one by one: each addition makes the
    // list lay out all its rows again at the next event pass, which a long sweep cannot afford.
    // The WRITE and READ boxes follow at the same pace, for the same reason (a repaint per point).
    sweepRows_.clear();
    QString writeText, readText;
    auto lastFlush = std::chrono::steady_clock::now();
    auto flushRows = [&] {
        flushSweepRows();
        if (!writeText.isNull())
            Text1->setText(std::exchange(writeText, QString()));
        if (!readText.isNull())
            lblREADSPI->setCaption(std::exchange(readText, QString()));
    };
    auto pass = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastFlush >= std::chrono::milliseconds(200)) {
            lastFlush = now;
            flushRows();
        }
        return runContext.PassEvents();
    };

    std::vector<double> codes(n + 1, 0.0), volts(n + 1, 0.0), adcV(n + 1, 0.0), measV(n + 1, 0.0),
        current(n + 1, 0.0), lin(n + 1, 0.0);
    codes[0] = start;

    int32_t code = start;
    int32_t word = spi::word(dac::kFinX1, start);
    float sampleTime = p.SettleDelay;
    int i = 0;
    List1->AddItem(headerRow(mode));

    auto recordPoint = [&] {
        codes[i] = code;
        volts[i] = voltsOfCode(code, vref, il);
    };
    auto measurePoint = [&](int conversions) {
        const int32_t sent = word;
        p.SPIout(sent);
        runContext.WaitSeconds(p.SettleDelay);
        double a = 0.0;
        if (conversions == 8) {
            int64_t sum = 0;
            for (int c = 0; c < 8; ++c)
                sum += runContext.ConvertAdc();
            a = static_cast<double>(sum) / 8.0;
        } else {
            a = runContext.ConvertAdc();
        }
        adcV[i] = adcVoltsOf(a);
        double measured;
        if (mode == 0)
            measured = measV[i] = measuredVolts(adcV[i], k, il);
        else
            measured = current[i] = measuredCurrent(adcV[i], k, il, static_cast<float>(p.MiGain), gain);
        readText = hexText(static_cast<int64_t>(roundEven(a)));
        sweepRows_.append(dataRow(i, sent, codes[i], volts[i], a, adcV[i], measured, sampleTime));
    };

    for (int64_t c = start; c <= end; c += stepC) {
        recordPoint();
        code += stepC;
        measurePoint(mode == 0 ? 8 : 1);
        sampleTime = sampleTime + p.CyclePeriod;
        if (code > end) {
            code = end;
            word = spi::word(dac::kFinX1, end);
        } else {
            word += stepC;
        }
        if (!pass())
            return;
        runContext.WaitSeconds(p.RestDelay);
        ++i;
        writeText = hexText(word);
    }
    if (i == n) {
        code = end;
        word = spi::word(dac::kFinX1, end);
        recordPoint();
        measurePoint(1);
        if (!pass())
            return;
        runContext.WaitSeconds(p.RestDelay);
        writeText = hexText(word);
    }

    flushRows();

    // Extremes of the measured values.
    const std::vector<double>& values = mode == 0 ? measV : current;
    float mx = static_cast<float>(values[0]);
    float mn = mx;
    for (double v : values) {
        const float f = static_cast<float>(v);
        if (f > mx)
            mx = f;
        if (f < mn)
            mn = f;
    }
    txtmin->setText(generalText(mn));
    txtMax->setText(generalText(mx));
    txtdifff->setText(generalText(static_cast<float>(mx - mn)));

    SweepCodes = codes;
    SweepVolts = volts;
    AdcVolts = adcV;
    MeasVolts = measV;
    SweepCurrent = current;
    LinearityError.assign(n + 1, 0.0);

    // The chart: point i + 1 at X = i + 1, Y a tenth beyond the extremes (the top at max x 1.1
    // also when max is negative), blue, the mode's array in one plot.
    const int points = n + 1;
    Strip1->clear();
    Strip1->setPointCount(points);
    Strip1->setXRange(1, points);
    Strip1->setYRange(mn <= 0 ? static_cast<double>(mn) * 1.1 : static_cast<double>(mn) * 0.9,
                      static_cast<double>(mx) * 1.1);
    Strip1->setTraceColour(chart::fromBgr(0xFF0000));
    Strip1->plot(values);

    if (!runContext.PassEvents())
        return;

    // Endpoint-fit linearity from the ADC voltages. A zero code span or equal end voltages leave
    // the error undefined: its cell stays empty.
    const double first = adcV[0];
    const double last = adcV[n];
    const double slope = (last - first) / (endCode - startCode);
    const bool defined = std::isfinite(slope) && slope != 0.0;
    sweepRows_.append(generalText(first));
    for (int j = 0; j <= n; ++j) {
        lin[j] = defined ? linearityError(adcV[j], codes[j], codes[0], first, slope) : std::nan("");
        sweepRows_.append(generalText(codes[j]) + QLatin1Char('\t') + (defined ? generalText(lin[j]) : QString()));
    }
    flushRows();
    LinearityError = lin;
}

void frmMeasure::flushSweepRows()
{
    if (!sweepRows_.isEmpty()) {
        List1->addItems(sweepRows_);
        sweepRows_.clear();
    }
}

void frmMeasure::Strip1_PointSelected(double x)
{
    const double r = measure::roundEven(x - 1.0);
    const std::vector<double>& values = MeasureMode != 0 ? SweepCurrent : MeasVolts;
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

// ---------------------------------------------------------------- entry checks

void frmMeasure::forceVoltageKeyPress(forms::Entry* box, int& keyAscii)
{
    if (keyAscii != forms::kEnterKey)
        return;
    Program& p = program_;
    const auto n = measure::wholeNumberOf(box->Text());
    p.SPIout(spi::readWord(dac::kOffset));
    const int32_t offset = p.board().USBRead24() - spi::addressBits(dac::kOffset);
    const double k = measure::forceFactor(p.VrefVolts);
    const double vmax = k * (1.0 - offset / 65535.0);
    const double vmin = k * (-offset / 65535.0);
    const QString maxText = measure::fixedText(vmax, 2);
    const QString minText = measure::fixedText(vmin, 2);
    if (!n) {
        boardlink::refuseEntry(*box, p.boxes(), boardlink::kNotValidNumber);
        return;
    }
    const double top = measure::numberOf(maxText).value_or(vmax);
    const double bottom = measure::numberOf(minText).value_or(vmin);
    if (*n > top || *n < bottom)
        boardlink::refuseEntry(*box, p.boxes(), kOutsideVoltageRange + minText + QStringLiteral(" and ") + maxText);
}

void frmMeasure::txtstartV_KeyPress(int& keyAscii) { forceVoltageKeyPress(txtstartV, keyAscii); }
void frmMeasure::txtendV_KeyPress(int& keyAscii) { forceVoltageKeyPress(txtendV, keyAscii); }

void frmMeasure::txtstep_KeyPress(int& keyAscii)
{
    if (keyAscii != forms::kEnterKey)
        return;
    const auto n = measure::wholeNumberOf(txtstep->Text());
    if (!n)
        boardlink::refuseEntry(*txtstep, program_.boxes(), boardlink::kNotValidNumber);
    else if (*n < 0 || *n > 1000)
        boardlink::refuseEntry(*txtstep, program_.boxes(), kOutsideStepRange);
}
