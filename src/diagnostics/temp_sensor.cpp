#include "diagnostics/temp_sensor.h"

#include "app/program.h"
#include "diagnostics/diag_tabs.h"
#include "diagnostics/thermal_values.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "platform/chart/strip_chart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr int kLastSample = 1000;
// A sensor whose status stays busy gets this many status reads before READ TEMPS gives up.
constexpr int kStatusReadLimit = 1000;
constexpr int kStatusReady = 0x40;
constexpr uint32_t kRequestFieldMax = 0xFFFF;

const QString kSensorRangeMessage = QStringLiteral("Number too large. Please reenter code between 0 and FF.");

QLabel* caption(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

forms::Entry* valueBox(QWidget* parent, const QString& name, const QString& text = {}, int width = 80)
{
    auto* box = new forms::Entry(parent, name, text);
    box->setFixedWidth(width);
    return box;
}

}  // namespace

TempSensorPanel::TempSensorPanel(DiagTabs& window, QWidget* page)
    : runContext(window.program(), window.form()), program_(window.program()), w_(window)
{
    auto* row = new QHBoxLayout(page);

    // ---- left: one reading, register access (and, built below, the point readout) ----
    auto* left = new QVBoxLayout;
    row->addLayout(left);
    cmdReadI2C = new forms::Button(page, QStringLiteral("cmdReadI2C"), QStringLiteral("READ TEMPS"), [this] { cmdReadI2C_Click(); });
    left->addWidget(cmdReadI2C);
    auto* temps = new QGridLayout;
    left->addLayout(temps);
    txtLocal = valueBox(page, QStringLiteral("txtLocal"));
    txtExt = valueBox(page, QStringLiteral("txtExt"));
    temps->addWidget(caption(page, QStringLiteral("QXT3802 Local Temp")), 0, 0);
    temps->addWidget(txtLocal, 0, 1);
    temps->addWidget(caption(page, QStringLiteral("degC")), 0, 2);
    temps->addWidget(caption(page, QStringLiteral("QX7310 Thermal Array")), 1, 0);
    temps->addWidget(txtExt, 1, 1);
    temps->addWidget(caption(page, QStringLiteral("degC")), 1, 2);

    auto* readFrame = new forms::Frame(page, QStringLiteral("fraREADACCESS"), QStringLiteral("READ ACCESS OF QXT3802 REGISTERS"));
    auto* readGrid = new QGridLayout(readFrame);
    txtAddrPtr = valueBox(readFrame, QStringLiteral("txtAddrPtr"));
    cmdREADTempSensor = new forms::Button(readFrame, QStringLiteral("cmdREADTempSensor"), QStringLiteral("READ FROM"),
                                          [this] { cmdREADTempSensor_Click(); });
    txttempdata = valueBox(readFrame, QStringLiteral("txttempdata"));
    txttempdata->setReadOnly(true);
    // Each button beside the box it acts from or into, so the column takes two rows a frame.
    readGrid->addWidget(caption(readFrame, QStringLiteral("ADDRESS PTR")), 0, 0);
    readGrid->addWidget(txtAddrPtr, 0, 1);
    readGrid->addWidget(caption(readFrame, QStringLiteral("HEX")), 0, 2);
    readGrid->addWidget(cmdREADTempSensor, 0, 3);
    readGrid->addWidget(caption(readFrame, QStringLiteral("DATA")), 1, 0);
    readGrid->addWidget(txttempdata, 1, 1);
    readGrid->addWidget(caption(readFrame, QStringLiteral("HEX")), 1, 2);
    left->addWidget(readFrame);

    auto* writeFrame = new forms::Frame(page, QStringLiteral("fraWRITEACCESS"), QStringLiteral("WRITE ACCESS TO QXT3802 REGISTERS"));
    auto* writeGrid = new QGridLayout(writeFrame);
    txtPTR = valueBox(writeFrame, QStringLiteral("txtPTR"));
    txtdata = valueBox(writeFrame, QStringLiteral("txtdata"), QStringLiteral("0"));
    cmdwriteTempSensor = new forms::Button(writeFrame, QStringLiteral("cmdwriteTempSensor"), QStringLiteral("WRITE TO"),
                                           [this] { cmdwriteTempSensor_Click(); });
    writeGrid->addWidget(caption(writeFrame, QStringLiteral("ADDRESS PTR")), 0, 0);
    writeGrid->addWidget(txtPTR, 0, 1);
    writeGrid->addWidget(caption(writeFrame, QStringLiteral("HEX")), 0, 2);
    writeGrid->addWidget(caption(writeFrame, QStringLiteral("DATA")), 1, 0);
    writeGrid->addWidget(txtdata, 1, 1);
    writeGrid->addWidget(caption(writeFrame, QStringLiteral("HEX")), 1, 2);
    writeGrid->addWidget(cmdwriteTempSensor, 1, 3);
    left->addWidget(writeFrame);
    left->addStretch(1);

    txtAddrPtr->KeyPress = [this](int& key) { txtAddrPtr_KeyPress(key); };
    txtPTR->KeyPress = [this](int& key) { txtPTR_KeyPress(key); };
    txtdata->KeyPress = [this](int& key) { txtdata_KeyPress(key); };

    // ---- middle: the log's controls and the chart ----
    auto* middle = new QVBoxLayout;
    row->addLayout(middle, 1);
    auto* controls = new QGridLayout;
    middle->addLayout(controls);
    cmdPLOTTEMP = new forms::Button(page, QStringLiteral("cmdPLOTTEMP"), QStringLiteral("TAKE TEMP READINGS"), [this] { cmdPLOTTEMP_Click(); });
    // The stop request outlives the window: the box shows the one the next log will obey.
    const bool stopped = program_.StopFlag != 0;
    Check1 = new forms::Check(page, QStringLiteral("Check1"), stopped ? QStringLiteral("START") : QStringLiteral("STOP"),
                              stopped ? 1 : 0);
    Check1->setAutoFillBackground(true);
    QPalette red = Check1->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    red.setColor(QPalette::Button, QColor(255, 0, 0));
    Check1->setPalette(red);
    cboDelay = new forms::Combo(page, QStringLiteral("cboDelay"),
                                {QStringLiteral("100ms"), QStringLiteral("No Delay"), QStringLiteral("200ms"),
                                 QStringLiteral("300ms"), QStringLiteral("400ms"), QStringLiteral("500ms"),
                                 QStringLiteral("1000ms"), QStringLiteral("2000ms")},
                                forms::Combo::Typing::Keep, QStringLiteral("100ms"));
    cboDelay->setMinimumWidth(100);
    txtcount = valueBox(page, QStringLiteral("txtcount"), QStringLiteral("0"), 70);
    Check2 = new forms::Check(page, QStringLiteral("Check2"), QStringLiteral("No Handles"), 1);
    Label29 = new forms::ClickLabel(page, QStringLiteral("Label29"), QStringLiteral("?"), true);
    controls->addWidget(cmdPLOTTEMP, 0, 0);
    controls->addWidget(Check1, 1, 0);
    controls->addWidget(caption(page, QStringLiteral("Input delay betw readings")), 0, 1);
    controls->addWidget(cboDelay, 1, 1);
    controls->addWidget(caption(page, QStringLiteral("# of readings (1000max)")), 0, 2);
    controls->addWidget(txtcount, 1, 2);
    controls->addWidget(Check2, 1, 3);
    controls->addWidget(Label29, 0, 4);
    controls->setColumnStretch(5, 1);

    Strip1 = new chart::StripChart(page, QStringLiteral("Strip1"));
    Strip1->setMinimumSize(520, 240);
    // The chart takes the room the tab has left rather than asking for more than a laptop screen has.
    Strip1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    middle->addWidget(Strip1, 1);

    auto* xy = new forms::Frame(page, QStringLiteral("fraPLOTXY"), QStringLiteral("PLOT XY Coordinates"));
    auto* xyRow = new QHBoxLayout(xy);
    xyRow->setContentsMargins(6, 2, 6, 4);
    txtY = valueBox(xy, QStringLiteral("txtY"), {}, 70);
    txtX = valueBox(xy, QStringLiteral("txtX"), {}, 70);
    xyRow->addWidget(caption(xy, QStringLiteral("Y")));
    xyRow->addWidget(txtY);
    xyRow->addWidget(caption(xy, QStringLiteral("deg C")));
    xyRow->addSpacing(10);
    xyRow->addWidget(caption(xy, QStringLiteral("X")));
    xyRow->addWidget(txtX);
    xyRow->addWidget(caption(xy, QStringLiteral("seconds")));
    xyRow->addStretch(1);
    // Under the register access, level with the chart's foot: the column has the room, and the
    // tab then needs no more height than the chart and its controls.
    left->addWidget(xy);

    Check1->Click = [this] { Check1_Click(); };
    cboDelay->Click = [this] { cboDelay_Click(); };
    Check2->Click = [this] { Check2_Click(); };
    Strip1->PointSelected = [this](double x) { Strip1_PointSelected(x); };
    Label29->Click = [this] { Label29_Click(); };

    // ---- right: the list with the help over it, and the copy button ----
    auto* right = new QVBoxLayout;
    row->addLayout(right);
    // The help lies over the list, as the measurement window's lies over its chart, until it is
    // closed; side by side the two would not fit a laptop screen's height.
    auto* listAndHelp = new QStackedLayout;
    listAndHelp->setStackingMode(QStackedLayout::StackAll);
    right->addLayout(listAndHelp, 1);
    List2 = new forms::ListBox(page, QStringLiteral("List2"));
    // Room for the header's three columns; the chart takes the rest of the row.
    List2->setMinimumWidth(380);
    listAndHelp->addWidget(List2);
    cmdCopy = new forms::Button(page, QStringLiteral("cmdCopy"), QStringLiteral("COPY PLOT DATA TO CLIPBOARD"), [this] { cmdCopy_Click(); });
    right->addWidget(cmdCopy);

    // The copies of the controls only show what to click; they do nothing.
    FrmHELP = new forms::HelpFrame(page, QStringLiteral("FrmHELP"), QStringLiteral("Label30"), [this] { Label30_Click(); });
    Label30 = FrmHELP->closeLabel();
    FrmHELP->addText(QStringLiteral("1000 temp readings can be made in one go. Start temp readings by clicking "));
    FrmHELP->addButtonPicture(QStringLiteral("TAKE TEMP READINGS"));
    FrmHELP->addText(QStringLiteral("1000 temp readings can be made in one go. Gathered array may be copied to clipboard and ported into Excel for analysis - At end of readings Click :"));
    FrmHELP->addButtonPicture(QStringLiteral("COPY PLOT DATA TO CLIPBOARD"));
    FrmHELP->addText(QStringLiteral("To Stop measurements, click STOP, to START, Click START and then click TAKE TEMP READINGS"));
    FrmHELP->addCheckPictures({QStringLiteral("STOP"), QStringLiteral("START")});
    listAndHelp->addWidget(FrmHELP);
    listAndHelp->setCurrentWidget(FrmHELP);
}

// ---- one reading ----

void TempSensorPanel::cmdReadI2C_Click()
{
    w_.cmdWRITEDIAGREG_Click();
    if (w_.form().isUnloaded())
        return;
    boardlink::BoardLink& board = program_.board();
    int32_t status = 0;
    bool ready = false;
    for (int reads = 0; reads < kStatusReadLimit && !ready; ++reads) {
        status = board.I2CRead(0x02);
        ready = status < kStatusReady;
    }
    if (!ready) {
        // No conversion finished: show no temperatures rather than stale ones.
        txtLocal->setText(QString());
        txtExt->setText(QString());
        w_.lblREADSPI->setCaption(QString::number(status, 16).toUpper());
        return;
    }
    txtLocal->setText(QString::number(board.I2CRead(0x00)));
    const int32_t high = board.I2CRead(0x01);
    txtExt->setText(QString::number(high));
    const int32_t fraction = board.I2CRead(0x10);
    // An unknown fraction byte forms no temperature: the box keeps the whole degrees.
    if (const auto remote = diag::RemoteTemperature(high, fraction))
        txtExt->setText(diag::FormatTemp(*remote));
    w_.lblREADSPI->setCaption(QString::number(high, 16).toUpper());
}

// ---- register access ----

bool TempSensorPanel::sensorValue(forms::Entry* box, uint32_t& value)
{
    const auto parsed = text::parseHex(box->Text());
    if (!parsed) {
        entry::refuseEntry(*box, program_.boxes(), entry::kNotValidNumber);
        return false;
    }
    if (*parsed > kRequestFieldMax) {
        // Wider than the request's field: it would name another register.
        entry::refuseEntry(*box, program_.boxes(), kSensorRangeMessage);
        return false;
    }
    value = *parsed;
    return true;
}

void TempSensorPanel::cmdREADTempSensor_Click()
{
    uint32_t reg = 0;
    if (!sensorValue(txtAddrPtr, reg))
        return;
    const int32_t data = program_.board().I2CRead(static_cast<int32_t>(reg));
    txttempdata->setText(QString::number(data, 16).toUpper());
}

void TempSensorPanel::cmdwriteTempSensor_Click()
{
    uint32_t reg = 0, data = 0;
    if (!sensorValue(txtPTR, reg) || !sensorValue(txtdata, data))
        return;
    program_.board().I2CWrite(static_cast<int32_t>(data), static_cast<int32_t>(reg));
}

void TempSensorPanel::hexKeyPress(forms::Entry* box, int keyAscii)
{
    entry::hexEntryKeyPress(*box, keyAscii, program_.boxes(), {0xFF, std::nullopt, kSensorRangeMessage}, {});
}

void TempSensorPanel::txtAddrPtr_KeyPress(int keyAscii) { hexKeyPress(txtAddrPtr, keyAscii); }
void TempSensorPanel::txtPTR_KeyPress(int keyAscii) { hexKeyPress(txtPTR, keyAscii); }
void TempSensorPanel::txtdata_KeyPress(int keyAscii) { hexKeyPress(txtdata, keyAscii); }

// ---- thermal log ----

void TempSensorPanel::cmdPLOTTEMP_Click()
{
    std::optional<forms::RunState::Mark> run(std::in_place, program_.run());
    Program& p = program_;
    boardlink::BoardLink& board = p.board();

    List2->Clear();
    Strip1->clear();
    cboDelay_Click();
    Strip1->clear();
    // Blue, the newest 1000 samples from X = 0, Y from 25 to 140 degrees.
    Strip1->setTraceColour(chart::fromBgr(0xFF0000));
    Strip1->setPointCount(1000);
    Strip1->setXRange(0, 1000);
    p.RemoteHigh.assign(kLastSample + 1, 0.0);
    p.RemoteTemp.assign(kLastSample + 1, 0.0);
    p.LocalTemp.assign(kLastSample + 1, 0.0);
    p.TimeAxis.assign(kLastSample + 1, 0.0);
    p.ThermalSamples = 0;
    List2->AddItem(diag::LogHeader());
    Strip1->setYRange(25, 140);

    float t = 0.0f;
    int i = -1;
    while (i < kLastSample && p.StopFlag == 0) {
        ++i;
        const int32_t local = board.I2CRead(0x00);
        p.LocalTemp[i] = local;
        txtLocal->setText(QString::number(local));
        const int32_t high = board.I2CRead(0x01);
        p.RemoteHigh[i] = high;
        const int32_t fraction = board.I2CRead(0x10);
        p.RemoteTemp[i] = diag::RemoteTemperature(high, fraction).value_or(0.0);
        Strip1->append(p.RemoteTemp[i]);
        List2->AddItem(diag::LogRow(t, p.LocalTemp[i], p.RemoteTemp[i]));
        p.TimeAxis[i] = t;
        p.ThermalSamples = i + 1;
        t = t + p.RestDelay;
        // The interval counts from before the pass and the two displays.
        const double t0 = runContext.ReadClock();
        // Closed during the pass: the log ends here and touches the window no more.
        if (!runContext.PassEvents())
            return;
        txtcount->setText(QString::number(i));
        txtExt->setText(diag::FormatTemp(p.RemoteTemp[i]));
        runContext.WaitSecondsFrom(t0, p.RestDelay);
    }
    // The log is complete: what the last pass starts no longer mixes with it.
    run.reset();
    runContext.PassEvents();
}

void TempSensorPanel::Check1_Click()
{
    if (Check1->Value() == 1) {
        program_.StopFlag = 1;
        Check1->setText(QStringLiteral("START"));
    } else {
        program_.StopFlag = 0;
        Check1->setText(QStringLiteral("STOP"));
        txtcount->setText(QString());
    }
}

void TempSensorPanel::cboDelay_Click()
{
    if (const auto delay = diag::DelayOfItem(cboDelay->ListIndex()))
        program_.RestDelay = *delay;
}

void TempSensorPanel::Check2_Click()
{
    Strip1->setMarkers(Check2->Value() != 1);
}

void TempSensorPanel::cmdCopy_Click()
{
    forms::Clipboard& clipboard = *program_.services().clipboard;
    clipboard.clear();
    clipboard.setText(text::ListTextBlock(*List2));
}

void TempSensorPanel::Strip1_PointSelected(double x)
{
    const Program& p = program_;
    const int i = diag::PointIndex(x);
    // A point with no sample of the last log behind it shows nothing.
    if (i < 0 || i >= p.ThermalSamples || i >= static_cast<int>(p.RemoteTemp.size())) {
        txtY->setText(QString());
        txtX->setText(QString());
        return;
    }
    txtY->setText(diag::FormatTemp(p.RemoteTemp[i]));
    txtX->setText(diag::FormatTime(p.TimeAxis[i]));
}

void TempSensorPanel::Label29_Click() { FrmHELP->open(); }
void TempSensorPanel::Label30_Click() { FrmHELP->hide(); }
