#include "measure/measure_window.h"

#include "app/program.h"
#include "app/reference.h"
#include "link/board_link.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "measure/settling.h"
#include "measure/sweep.h"
#include "measure/sweep_panel.h"
#include "measure/time_run.h"
#include "platform/chart/strip_chart.h"
#include "platform/forms/click_label.h"
#include "platform/forms/help_frame.h"
#include "words/dac.h"
#include "words/dps1.h"
#include "words/force_transfer.h"
#include "words/system_control.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <utility>

namespace {

// The help of the sweep and time tabs: the tab's text, then pictures of its PLOT and copy buttons.
forms::HelpFrame* helpFrame(QWidget* parent, const QString& name, const QString& text, const QString& closeName,
                            std::function<void()> closeClick)
{
    auto* frame = new forms::HelpFrame(parent, name, closeName, std::move(closeClick));
    frame->addText(text);
    frame->addButtonPicture(QStringLiteral("PLOT"));
    frame->addText(QStringLiteral("At the end of the readings, the list data may be copied to clipboard and brought to "
                                  "another program for analysis. "));
    frame->addButtonPicture(QStringLiteral("COPY PLOT DATA TO CLIPBOARD"));
    return frame;
}

// Puts one list in a captioned frame and adds it to the column. The list is returned and the frame
// comes back through the reference, since SSTab1_Click later hides the whole frame and not just
// the list.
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

}  // namespace

frmMeasure::frmMeasure(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmMeasure"), QStringLiteral("QX7310 Voltage Measurements & QX2716")),
      MeasureTabs(program, *this)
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
    // Two rows, "Other" beside its box, so that the settings column leaves the tabs their width.
    vl->addWidget(optRef->add(fraVref, QStringLiteral("5V"), true), 0, 0);
    vl->addWidget(optRef->add(fraVref, QStringLiteral("2.5V")), 0, 1);
    vl->addWidget(optRef->add(fraVref, QStringLiteral("Other")), 1, 0);
    txtVREF = new forms::Entry(fraVref, QStringLiteral("txtVREF"), QStringLiteral("2"));
    txtVREF->setMaximumWidth(50);
    txtVREF->KeyPress = [this](int& key) { txtVREF_KeyPress(key); };
    vl->addWidget(txtVREF, 1, 1, Qt::AlignLeft);
    auto* note = new QLabel(QStringLiteral("NOTE: VREF selection must match eval board selection."), fraVref);
    note->setWordWrap(true);
    // The note wraps to the column's width rather than widening it.
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    vl->addWidget(note, 2, 0, 1, 2);
    optRef->Click = [this](int index) { optRef_Click(index); };
    program.twins().bind(FormId::frmMeasure, {twin::offer<twin::optRef>(*optRef)});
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

    // Sweep tab: the panel builds it; the "?" label, the copy button and the help frame are the
    // window's, where they stand in the tab.
    sweep = std::make_unique<SweepPanel>(*this);
    Label16 = new forms::ClickLabel(sweepPage, QStringLiteral("Label16"), QStringLiteral("?"), true,
                                    [this] { Label16_Click(); });
    sweep->plotRow->addWidget(Label16);
    cmdCOPYTOCLIP = new forms::Button(sweepPage, QStringLiteral("cmdCOPYTOCLIP"), QStringLiteral("COPY DATA TO CLIPBOARD"),
                                      [this] { cmdCOPYTOCLIP_Click(); });
    sweep->listColumn->addWidget(cmdCOPYTOCLIP);
    QWidget::setTabOrder(sweep->List1, cmdCOPYTOCLIP);
    FrmHELP = helpFrame(sweep->chartPage, QStringLiteral("FrmHELP"),
                        QStringLiteral("Force a range of voltages by entering the start and end voltages. Start must "
                                       "always be less than end. Enter the Voltage step required, bearing in mind that "
                                       "the smaller the step, the longer it will take. Select the appropriate measure "
                                       "and current range and if a delay is required, then choose now too. To Start "
                                       "the measurements click :"),
                        QStringLiteral("Label30"), [this] { Label30_Click(); });
    Label30 = FrmHELP->closeLabel();
    sweep->chartStack->addWidget(FrmHELP);
    sweep->chartStack->setCurrentWidget(FrmHELP);
    // Room for the charts.
    resize(forms::kScreenFit);

    timeRun = std::make_unique<TimeRunPanel>(*this);
    settling = std::make_unique<SettlingPanel>(*this);

    // Time tab: the copy button and the help frame over the panel's chart.
    auto* timeLayout = static_cast<QVBoxLayout*>(timePage->layout());
    auto* timeRow = new QHBoxLayout;
    cmdCopy = new forms::Button(timePage, QStringLiteral("cmdCopy"), QStringLiteral("COPY DATA TO CLIPBOARD"),
                                [this] { cmdCopy_Click(); });
    timeRow->addWidget(cmdCopy);
    timeRow->addStretch(1);
    Label29 = new forms::ClickLabel(timePage, QStringLiteral("Label29"), QStringLiteral("?"), true,
                                    [this] { Label29_Click(); });
    timeRow->addWidget(Label29);
    timeLayout->addLayout(timeRow);
    Frame9 = helpFrame(timePage, QStringLiteral("Frame9"),
                       QStringLiteral("Measure currents or voltages versus time. Simply select the different "
                                      "parameters, then click :"),
                       QStringLiteral("Label17"), [this] { Label17_Click(); });
    Label17 = Frame9->closeLabel();
    Frame9->lieOver(timeRun->Strip2);
    Frame9->show();

    // What the settling tab hides keeps its room, so the tabs and the boxes beside them stay put.
    for (QWidget* w : settingsOfTheRuns())
        forms::keepRoomWhenHidden(w);
}

frmMeasure::~frmMeasure() = default;

void frmMeasure::Form_Load()
{
    // Both charts start without point handles.
    sweepChartHandles = timeChartHandles = false;
    for (chart::StripChart* strip : {sweep->Strip1, timeRun->Strip2})
        strip->setMarkers(false);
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
    // The new voltage is stored before the twins are set, so anything they set off already sees
    // it. The earlier voltage goes in as the last argument. Both branches below set the same two
    // twins, in opposite order.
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
    // Only checks the text, with 1.9 and 5.1 both allowed. The voltage itself is taken from this
    // box by optRef_Click. The range test is written as a negation so that a NaN, which fails
    // every comparison, would be refused as well.
    const auto n = measure::wholeNumberOf(txtVREF->Text());
    if (!n)
        entry::refuseEntry(*txtVREF, program_.boxes(), entry::kNotValidNumber);
    else if (!(*n >= 1.9 && *n <= 5.1))
        entry::refuseEntry(*txtVREF, program_.boxes(), measure::kOutsideReferenceRange);
}

void frmMeasure::cboMeasureVI_Click()
{
    // The word is masked before the choice is looked at. With nothing selected (index -1) the
    // masked word therefore stands, while MeasureMode keeps its last value.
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
    // Text1 mirrors the word as six hexadecimal digits after each change, whether the user or
    // PrepareRun caused it.
    Text1->setText(NumberToHex(MeasPmuWord, 6));
}

void frmMeasure::cboSweepI_Click()
{
    MeasPmuWord &= dps1::kRangeKeepingUnusedMask;
    const int k = cboSweepI->ListIndex();
    // An index outside 0..6 leaves RangeIndex alone, though the masking above has already been
    // applied. A valid one updates the shared index and the word together, so the two agree.
    if (k >= 0 && k <= 6) {
        program_.RangeIndex = static_cast<int16_t>(k);
        MeasPmuWord = dps1::withRangeKeepingUnused(MeasPmuWord, k);
    }
    Text1->setText(NumberToHex(MeasPmuWord, 6));
}

void frmMeasure::takeRunDelays()
{
    // The order follows the fields of RunDelays: settle, rest, cycle. All three are floats, so a
    // swap would compile unnoticed.
    runDelays = {program_.SettleDelay, program_.RestDelay, program_.CyclePeriod};
}

void frmMeasure::cboDela_Click()
{
    // Rest wait and cycle start out equal; the sample delay list may afterwards carve its share
    // out of the rest. If the index gives no time, both keep their values. SettleDelay is not
    // touched here.
    if (const auto seconds = measure::cycleSeconds(cboDela->ListIndex())) {
        program_.RestDelay = *seconds;
        program_.CyclePeriod = *seconds;
    }
    takeRunDelays();
}

void frmMeasure::cboMDelay_Click()
{
    // Puts RestDelay back to the full cycle time first, provided the cycle list yields one.
    // Without this, each new choice would take its tenths from a rest that an earlier choice had
    // already shortened.
    cboDela_Click();
    Program& p = program_;
    const int k = cboMDelay->ListIndex();
    if (k == 0) {
        p.SettleDelay = 0.0f;
    } else if (k >= 1 && k <= 9) {
        // Splits the cycle into a settling part and the remaining rest. With a rest of 0.5 s and k
        // = 2, settle becomes 0.1 s and rest 0.4 s, which still add up to 0.5 s. Settle has to be
        // computed first, since the next line changes RestDelay.
        p.SettleDelay = static_cast<float>(static_cast<double>(p.RestDelay) * (k / 10.0));
        p.RestDelay = p.RestDelay - p.SettleDelay;
    }
    takeRunDelays();
}

std::array<QWidget*, 7> frmMeasure::settingsOfTheRuns() const
{
    return {fraVref, fraRange, fraCycle, fraSample, fraMeasure, Check1, cmdCOPYTOCLIP};
}

void frmMeasure::SSTab1_Click(int)
{
    const int tab = SSTab1->Tab();
    if (tab < 0 || tab > 2)
        return;
    const bool visible = tab != 2;
    for (QWidget* w : settingsOfTheRuns())
        w->setVisible(visible);
}

void frmMeasure::Check1_Click()
{
    // Ticked: the charts show no point handles; cleared: a chart that holds a run shows them again.
    const std::pair<chart::StripChart*, bool> charts[] = {{sweep->Strip1, sweepChartHandles},
                                                           {timeRun->Strip2, timeChartHandles}};
    for (const auto& [strip, handles] : charts) {
        if (Check1->Value() == 1)
            strip->setMarkers(false);
        else if (handles)
            strip->setMarkers(true);
    }
}

void frmMeasure::cmdCOPYTOCLIP_Click()
{
    // During a sweep: every row measured so far, those still waiting for the list included.
    sweep->flushRows();
    auto& clip = *program_.services().clipboard;
    clip.clear();
    clip.setText(text::ListTextBlock(*sweep->List1));
}

void frmMeasure::cmdCopy_Click()
{
    auto& clip = *program_.services().clipboard;
    clip.clear();
    clip.setText(text::ListTextBlock(*timeRun->List2));
}

void frmMeasure::Label16_Click()
{
    // Label16 and Label29 open the help of the sweep and time tabs; Label30 and Label17 are the
    // close labels of the same two frames.
    FrmHELP->open();
}

void frmMeasure::Label30_Click()
{
    FrmHELP->hide();
}

void frmMeasure::Label29_Click()
{
    Frame9->open();
}

void frmMeasure::Label17_Click()
{
    Frame9->hide();
}

// The EXIT button and the Exit menu item end the whole program, while Close unloads just this
// window.
void frmMeasure::cmdEXIT_Click() { program_.endProcess(); }
void frmMeasure::menuExit_Click() { program_.endProcess(); }
void frmMeasure::mnuClose_Click() { unload(); }
void frmMeasure::mnuMain_Click() { program_.show(FormId::frmMAINQX7310); }
void frmMeasure::mnuDiag_Click() { program_.show(FormId::frmDIAG); }
void frmMeasure::mnuComp_Click() { program_.show(FormId::frmCompensation); }
void frmMeasure::menuAbout_Click() { program_.show(FormId::frmAbout); }

QString frmMeasure::NumberToHex(int32_t number, int16_t length) const
{
    return text::NumberToHex(number, length);
}

// ---------------------------------------------------------------- run helpers

RunSetup frmMeasure::PrepareRun(std::function<void()> clearResults)
{
    // Fixes the delays for the run from the shared values, so that a delay set later by another
    // window waits for the next run. The word is handed on as a function and not as a number,
    // because the list handlers change it during the preparation.
    takeRunDelays();
    // The range list before the measure list here; the word comes out the same in either order.
    return runContext.PrepareRun({[this] {
                                      // These are the ordinary click handlers, so a run starts
                                      // from what the lists show now, and RangeIndex, MeasureMode
                                      // and Text1 are brought into line too.
                                      cboSweepI_Click();
                                      cboMeasureVI_Click();
                                  },
                                  [this] { return MeasPmuWord; }, std::move(clearResults),
                                  [this] { cboSweepI_Click(); }});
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
    const transfer::Limits limits = transfer::entryLimits(offset, transfer::spanFactor(p.VrefVolts));
    const measure::LimitTexts texts = measure::limitTexts(limits);
    if (!n) {
        entry::refuseEntry(*box, p.boxes(), entry::kNotValidNumber);
        return;
    }
    // The whole volts are compared with the limits as the message shows them.
    const double top = text::parseDecimal(texts.high).value_or(limits.high);
    const double bottom = text::parseDecimal(texts.low).value_or(limits.low);
    if (*n > top || *n < bottom)
        entry::refuseEntry(*box, p.boxes(), measure::outsideVoltageRange(texts));
}

