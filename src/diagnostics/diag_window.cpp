/*
 * Builds the diagnostics window and turns its option clicks into edits of two register words kept
 * in Program, DiagWord and PmuWord. The DIAG, TSENSE and force-amplifier options go through
 * setDiagField, which stores the new word, sends it and then shows it as hex and as bits; the
 * MEASOUT options edit PmuWord and send both words. A send can end with the window closed, so
 * handlers that touch controls afterwards test isUnloaded() first. Form_Load puts DiagWord back to
 * its start value and sets up the temperature sensor.
 */
#include "diagnostics/diag_window.h"

#include "app/program.h"
#include "diagnostics/temp_sensor.h"
#include "link/text_routines.h"
#include "platform/chart/strip_chart.h"
#include "words/alarm.h"
#include "words/diag.h"
#include "words/dps1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// Passed to paint() by both bit displays. It is 2^29, far above 0xFFFFFF, the largest word that
// the 24 bits shown here can form.
constexpr int64_t kDisplayBound = 0x20000000;

QStringList diagBitLabels()
{
    // The list index is the bit number. Bits 0 to 15 are relabelled below, while bit 16 and up
    // keep the address labels, so the list must already hold at least 16 entries.
    QStringList labels = forms::BitDisplay::addressLabels();
    for (int bit = 12; bit <= 15; ++bit)
        labels[bit] = QStringLiteral("DIAG%1").arg(bit - 12);
    // Numbered from the field's lowest bit: bit 7 becomes TSEN0 and bit 11 becomes TSEN4.
    for (int bit = 7; bit <= 11; ++bit)
        labels[bit] = QStringLiteral("TSEN%1").arg(bit - 7);
    labels[6] = QStringLiteral("FA1");
    labels[5] = QStringLiteral("FA0");
    for (int bit = 0; bit <= 4; ++bit)
        labels[bit] = QStringLiteral("D%1").arg(bit);
    return labels;
}

forms::BitDisplay* diagBitDisplay(QWidget* parent, const QString& name)
{
    // Each heading gives its highest and lowest bit. The ranges must follow the labels set in
    // diagBitLabels: 15 to 12 for DIAG, 11 to 7 for TSEN, 6 to 5 for FA and 4 to 0 for D. Bit 23
    // stands under no heading.
    return new forms::BitDisplay(parent, name, diagBitLabels(),
                                 {{QStringLiteral("REGISTER ADDRESS"), 22, 16},
                                  {QStringLiteral("DIAG SELECT"), 15, 12},
                                  {QStringLiteral("TSENSE SELECT"), 11, 7},
                                  {QStringLiteral("TEST FORCE AMP"), 6, 5},
                                  {QStringLiteral("UNUSED DATA BITS"), 4, 0}});
}

// A frame of DIAG path options: the options carry no text, the label beside each names it.
forms::Frame* diagPathFrame(QWidget* parent, const QString& name, const QString& caption,
                            forms::OptionGroup* group, const QStringList& nodeLabels)
{
    // An option's index in the group is the order in which it was added, and that index is what
    // the click handler receives. All twelve are therefore added in code order first and laid out
    // in a different order afterwards.
    auto* frame = new forms::Frame(parent, name, caption);
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 11; ++i)
        group->add(frame, QString());
    group->add(frame, QString(), true);   // index 11, "DISABLED"
    // "DISABLED" heads the list, then the nodes by code.
    int row = 0;
    // Captures row by reference, so each call fills the next grid line. With DISABLED in row 0,
    // node i lands in row i + 1; for example VPTAT Lo has index 3 and stands in row 4.
    auto place = [&](int index, const QString& text) {
        grid->addWidget(group->at(index), row, 0);
        grid->addWidget(new QLabel(text, frame), row, 1);
        ++row;
    };
    // The constant has to equal 11, the index of the option added last. Another value would place
    // one node's button twice and leave the last button out of the grid.
    place(diagreg::kSelectDisabledOption, QStringLiteral("DISABLED"));
    // Reads eleven labels, so a caller must pass at least that many, ordered by option index.
    for (int i = 0; i < 11; ++i)
        place(i, nodeLabels.at(i));
    grid->setColumnStretch(1, 1);
    return frame;
}

// The option blocks of the TSENSE frame: two rows of four, close together, so the frame beside the
// word boxes takes little of the window's height.
QGridLayout* compactGrid(QWidget* block)
{
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    return grid;
}

QLabel* helpLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // Wrapping lets the long help texts fold, and the minimum width keeps their column from
    // shrinking to a few words a line.
    label->setWordWrap(true);
    label->setMinimumWidth(260);
    return label;
}

}  // namespace

frmDIAG::frmDIAG(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmDIAG"), QStringLiteral("QX7310 DIAGNOSTIC REGISTER & QXT3802")),
      DiagTabs(program)
{
    mnuClose = menuItem("File", "mnuClose", "Close", [this] { mnuClose_Click(); });
    menuExit = menuItem("File", "menuExit", "Exit", [this] { menuExit_Click(); });
    mnuSweep = menuItem("View", "mnuSweep", "Sweep Voltage Measurements", [this] { mnuSweep_Click(); });
    mnuMain = menuItem("View", "mnuMain", "QX7310 Main Menu", [this] { mnuMain_Click(); });
    mnuComp = menuItem("View", "mnuComp", "Compensation Registers", [this] { mnuComp_Click(); });
    menuAbout = menuItem("Help", "menuAbout", "About", [this] { menuAbout_Click(); });

    // Called from the constructor's body, where the virtual form() already resolves to this class.
    // The temperature panel calls it while it is being built.
    buildRegisterTabs();
}

// Defined here and not in the header, because deleting the unique_ptr's TempSensorPanel needs the
// complete type, which the header only forward declares.
frmDIAG::~frmDIAG() = default;

// Creates the widgets under Qt parents, which delete them, so the member pointers do not own what
// they point to. The TSENSE and bit display frames are built outside the tab pages because more
// than one tab shows them.
void frmDIAG::buildRegisterTabs()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    // Top row: the word boxes, RESET and EXIT.
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    frmwrite = new forms::Frame(central, QStringLiteral("frmwrite"), QString());
    auto* words = new QHBoxLayout(frmwrite);
    words->setContentsMargins(6, 2, 6, 2);
    words->addWidget(new QLabel(QStringLiteral("WRITE"), frmwrite));
    Text1 = new forms::Entry(frmwrite, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFixedWidth(90);
    words->addWidget(Text1);
    words->addWidget(new QLabel(QStringLiteral("READ"), frmwrite));
    lblREADSPI = new forms::Label(frmwrite, QStringLiteral("lblREADSPI"), QString());
    lblREADSPI->setFrameShape(QFrame::Panel);
    lblREADSPI->setFrameShadow(QFrame::Sunken);
    lblREADSPI->setMinimumWidth(90);
    words->addWidget(lblREADSPI);
    top->addWidget(frmwrite, 0, Qt::AlignVCenter);
    top->addStretch(1);
    cmdRESET = new forms::Button(central, QStringLiteral("cmdRESET"), QStringLiteral("RESET QX7310"), [this] { cmdRESET_Click(); });
    top->addWidget(cmdRESET);
    cmdEXIT = new forms::Button(central, QStringLiteral("cmdEXIT"), QStringLiteral("EXIT"), [this] { cmdEXIT_Click(); });
    top->addWidget(cmdEXIT);

    SSTab2 = new forms::TabControl(central, QStringLiteral("SSTab2"));
    column->addWidget(SSTab2, 1);
    QWidget* tab0 = SSTab2->addPage(QStringLiteral("DIAGNOSTIC REGISTER"));
    QWidget* tab1 = SSTab2->addPage(QStringLiteral("READ DIAGNOSTIC REGISTER"));
    QWidget* tab2 = SSTab2->addPage(QStringLiteral("QXT3802 TEMP SENSOR"));

    // ---- tab 0: DIAG paths, MEASOUT path, force-amplifier test ----
    auto* row0 = new QHBoxLayout(tab0);
    auto* paths = new QGridLayout;
    row0->addLayout(paths);
    // Both groups end up in the same DIAG field of the word, so index i selects the pair in row i
    // of the two label lists, such as FINP and FINM for index 1.
    optDIAGA = new forms::OptionGroup(this, QStringLiteral("optDIAGA"));
    optDIAGB = new forms::OptionGroup(this, QStringLiteral("optDIAGB"));
    paths->addWidget(diagPathFrame(tab0, QStringLiteral("fraDiagA"), QStringLiteral("DIAG A"), optDIAGA,
                                   {QStringLiteral("EXTFORCE1A"), QStringLiteral("FINP"), QStringLiteral("OUT 2.5mA"),
                                    QStringLiteral("VPTAT Lo"), QStringLiteral("VTSD Lo"), QStringLiteral("MEAS I"),
                                    QStringLiteral("MEAS V"), QStringLiteral("FORCE DAC"), QStringLiteral("CLL DAC"),
                                    QStringLiteral("CPL DAC"), QStringLiteral("OSD DAC")}),
                     0, 1);
    paths->addWidget(diagPathFrame(tab0, QStringLiteral("fraDiagB"), QStringLiteral("DIAG B"), optDIAGB,
                                   {QStringLiteral("EXTFORCE2A"), QStringLiteral("FINM"), QStringLiteral("OUT 25mA"),
                                    QStringLiteral("VPTAT hi"), QStringLiteral("VTSD Hi"), QStringLiteral("VMidCode"),
                                    QStringLiteral("VMinCode"), QStringLiteral("VOS DAC"), QStringLiteral("CLH DAC"),
                                    QStringLiteral("CPH DAC"), QStringLiteral("DGS DAC")}),
                     0, 2);
    // The MEASOUT path options stand under the frame of the path each one routes.
    optMEASAB = new forms::OptionGroup(this, QStringLiteral("optMEASAB"));
    paths->addWidget(new QLabel(QStringLiteral("MEASOUT"), tab0), 1, 0);
    // The order of these two calls matters: the first option gets index 0 and routes DIAG A, the
    // second gets index 1 and routes DIAG B.
    paths->addWidget(optMEASAB->add(tab0, QString()), 1, 1, Qt::AlignHCenter);
    paths->addWidget(optMEASAB->add(tab0, QString()), 1, 2, Qt::AlignHCenter);
    paths->setRowStretch(2, 1);

    auto* middle = new QVBoxLayout;
    row0->addLayout(middle);
    auto* testFrame = new forms::Frame(tab0, QStringLiteral("fraTESTFORCE"), QStringLiteral("TEST FORCE AMP"));
    auto* testLayout = new QVBoxLayout(testFrame);
    optTESTFORCE = new forms::OptionGroup(this, QStringLiteral("optTESTFORCE"));
    // The position in this list is the option index given to withTestForce. The empty text at 5 is
    // a placeholder that keeps EXTFORCE 2A at 6 and EXTFORCE 2B at 7.
    const QStringList testLabels = {QStringLiteral("ALL STAGES"),  QStringLiteral("EXTFORCE 1C"),
                                    QStringLiteral("EXTFORCE 1B"), QStringLiteral("EXTFORCE 1A"),
                                    QStringLiteral("ALL STAGES"),  QString(),
                                    QStringLiteral("EXTFORCE 2A"), QStringLiteral("EXTFORCE 2B")};
    for (int i = 0; i < testLabels.size(); ++i) {
        QRadioButton* option = optTESTFORCE->add(testFrame, testLabels[i], i == 0);
        if (i == 5)
            option->hide();   // the array has no element 5
        else
            testLayout->addWidget(option);
    }
    middle->addWidget(testFrame);
    cmdWRITEDIAGREG = new forms::Button(tab0, QStringLiteral("cmdWRITEDIAGREG"), QStringLiteral("WRITE DIAG REG"),
                                        [this] { cmdWRITEDIAGREG_Click(); });
    middle->addWidget(cmdWRITEDIAGREG);
    middle->addStretch(1);

    auto* helps = new QVBoxLayout;
    row0->addLayout(helps, 1);
    helps->addWidget(helpLabel(tab0, QStringLiteral("DIAG A/DIAG B bring different internal nodes onto the MEASOUT  path. ")));
    helps->addWidget(helpLabel(tab0, QStringLiteral("TEST FORCE AMP: Allows for each stage to be turned on/off to ensure correct operation. Intended only as a diagnositic function, all stages should be enabled for operation. ")));
    helps->addWidget(helpLabel(tab0, QStringLiteral("INTERNAL TEMP ARRAY : different internal point of Thermal array can be brought out to the GPO pin, where the QXT3802 may be used to monitor the QX7310 die temperature - this function is disabled by default. ")));
    helps->addStretch(1);

    // Attached after the options exist, so choosing the defaults while building cannot reach a
    // handler and send a word.
    optDIAGA->Click = [this](int i) { optDIAGA_Click(i); };
    optDIAGB->Click = [this](int i) { optDIAGB_Click(i); };
    optTESTFORCE->Click = [this](int i) { optTESTFORCE_Click(i); };
    optMEASAB->Click = [this](int i) { optMEASAB_Click(i); };

    // ---- tab 1: read-back ----
    auto* col1 = new QVBoxLayout(tab1);
    cmdREADDIAG = new forms::Button(tab1, QStringLiteral("cmdREADDIAG"), QStringLiteral("READ DIAG REG"), [this] { cmdREADDIAG_Click(); });
    col1->addWidget(cmdREADDIAG, 0, Qt::AlignLeft);
    auto* readFrame = new forms::Frame(tab1, QStringLiteral("fraREADDIAG"), QStringLiteral("DIAGNOSTIC REGISTER"));
    auto* readLayout = new QVBoxLayout(readFrame);
    txtRD1 = diagBitDisplay(readFrame, QStringLiteral("txtRD1"));
    // Shows all 24 bits as 0 until READ DIAG REG paints an answer.
    for (int bit = 0; bit < 24; ++bit)
        txtRD1->setBit(bit, false);
    readLayout->addWidget(txtRD1);
    col1->addWidget(readFrame);
    col1->addStretch(1);

    // ---- tab 2: temperature sensor ----
    tempSensor = std::make_unique<TempSensorPanel>(*this, tab2);

    // ---- outside the tabs: TSENSE options and the write bit display ----
    frmDIAGA = new forms::Frame(central, QStringLiteral("frmDIAGA"), QStringLiteral("TSENSE SELECT"));
    auto* tsense = new QHBoxLayout(frmDIAGA);
    tsense->setContentsMargins(6, 2, 6, 4);
    optTSENSE = new forms::OptionGroup(this, QStringLiteral("optTSENSE"));
    // The order of adding fixes the TSENSE indexes: 0 is DISABLED, 1 to 8 the cool block, 9 to 16
    // the PNPs and 17 to 24 the NPNs. Moving a block would change what its options select.
    tsense->addWidget(optTSENSE->add(frmDIAGA, QStringLiteral("DISABLED")));
    auto* cool = new forms::Frame(frmDIAGA, QStringLiteral("fraCOOL"), QStringLiteral("COOL BLOCK"));
    auto* coolGrid = compactGrid(cool);
    // Indexes start at 1 here, hence the i - 1: option 6 goes to row 1, column 1.
    for (int i = 1; i <= 8; ++i)
        coolGrid->addWidget(optTSENSE->add(cool, QString()), (i - 1) / 4, (i - 1) % 4);
    tsense->addWidget(cool);
    const QStringList pointLabels = {QStringLiteral("1A-1"), QStringLiteral("IA-2"), QStringLiteral("2A"),
                                     QStringLiteral("1B-1"), QStringLiteral("1B-2"), QStringLiteral("2B"),
                                     QStringLiteral("1C-1"), QStringLiteral("1C-2")};
    const QStringList blocks = {QStringLiteral("FORCE AMP PNPS"), QStringLiteral("FORCE AMP NPNS")};
    for (int b = 0; b < blocks.size(); ++b) {
        auto* block = new forms::Frame(frmDIAGA, b == 0 ? QStringLiteral("fraPNPS") : QStringLiteral("fraNPNS"), blocks[b]);
        auto* grid = compactGrid(block);
        for (int k = 0; k < 8; ++k) {
            // Works out the index that add() is about to give, only to preselect the start option.
            // For b = 1 and k = 3 it is 20, the NPN point 1B-1 in row 0, column 3.
            const int index = 9 + 8 * b + k;
            grid->addWidget(optTSENSE->add(block, pointLabels[k], index == diagreg::kStartTsenseOption), k / 4, k % 4);
        }
        tsense->addWidget(block);
    }
    tsense->addWidget(new QLabel(QStringLiteral("GPO"), frmDIAGA));
    optTSENSE->Click = [this](int i) { optTSENSE_Click(i); };
    // Beside the word boxes, so the tabs keep the height they need for the thermal log.
    top->insertWidget(1, frmDIAGA);

    frmDiagREG = new forms::Frame(central, QStringLiteral("frmDiagREG"), QStringLiteral("DIAGNOSTIC REGISTER"));
    auto* regLayout = new QVBoxLayout(frmDiagREG);
    regLayout->setContentsMargins(6, 2, 6, 4);
    txtCP1 = diagBitDisplay(frmDiagREG, QStringLiteral("txtCP1"));
    regLayout->addWidget(txtCP1);
    column->addWidget(frmDiagREG);

    // SSTab2_Click hides and shows these three frames. Keeping their room stops the tabs from
    // changing size with each switch.
    for (QWidget* frame : {static_cast<QWidget*>(frmwrite), static_cast<QWidget*>(frmDIAGA), static_cast<QWidget*>(frmDiagREG)})
        forms::keepRoomWhenHidden(frame);
    // Attached last, since the handler uses frames that exist only from here on.
    SSTab2->Click = [this](int previous) { SSTab2_Click(previous); };
}

// ---- load ----

void frmDIAG::Form_Load()
{
    Program& p = program_;
    boardlink::BoardLink& board = p.board();
    // Must come before optTSENSE_Click, which changes one field of whatever word is stored.
    // Otherwise fields left from an earlier opening of the window would be sent again.
    p.DiagWord = diagreg::kStartWord;
    SSTab2->setTab(2);
    // The data comes first and the sensor register second, as in the panel's WRITE TO: this puts
    // 0x00 into register 0x09.
    board.I2CWrite(0x00, 0x09);
    board.I2CWrite(0x82, 0x0D);
    board.I2CWrite(0x0A, 0x0A);
    board.I2CWrite(0x82, 0x19);
    // In seconds, and equal to the 100ms that the panel's delay list starts with.
    p.RestDelay = 0.1f;
    // Called directly to put the preselected TSENSE option into the word, send it and show it, so
    // register and controls agree from the start.
    optTSENSE_Click(diagreg::kStartTsenseOption);
    if (isUnloaded())
        return;
    // The same state SSTab2_Click gives tab 2, where the word boxes are hidden.
    frmwrite->hide();
    board.I2CWrite(0x00, 0x0C);
    const int32_t local = board.I2CRead(0x00);
    // The same reading is shown in decimal here and in hex in the READ box: 25 appears as 25 and
    // as 19.
    tempSensor->txtLocal->setText(QString::number(local));
    lblREADSPI->setCaption(QString::number(local, 16).toUpper());
    // The log's chart before its first log: no point markers, 200 points from X = 0.
    chart::StripChart* chart = tempSensor->Strip1;
    // Agrees with Check2, which starts ticked and stands for no markers.
    chart->setMarkers(false);
    chart->setPointCount(200);
    chart->setXRange(0, 200);
}

// ---- public procedures ----

QString frmDIAG::NumberToHex(int32_t number, int16_t length) const
{
    return text::NumberToHex(number, length);
}

// Paints through the caller's own variable, which may come back changed. The read-back passes a
// local, and paintDiag restores DiagWord.
void frmDIAG::DecToBinRDIAG(int32_t& word) { txtRD1->paint(word, kDisplayBound); }
void frmDIAG::DecToBinDIAG(int32_t& word) { txtCP1->paint(word, kDisplayBound); }

// ---- diagnostic register ----

void frmDIAG::sendDiag(int32_t word)
{
    // The register window may be loaded again by this; its start-up does not touch DiagWord.
    program_.SPIout(word);
}

// DecToBinDIAG takes DiagWord by reference, so the word is saved and put back around the call.
// Without that, a change made while painting would become the base of the next field edit and be
// sent.
void frmDIAG::paintDiag()
{
    Program& p = program_;
    p.SavedWord = p.DiagWord;
    DecToBinDIAG(p.DiagWord);
    p.DiagWord = p.SavedWord;
}

void frmDIAG::setDiagField(int32_t word)
{
    Program& p = program_;
    p.DiagWord = word;
    // The word is stored before it is sent, so code that runs during the send already sees the new
    // value.
    sendDiag(p.DiagWord);
    if (isUnloaded())
        return;
    Text1->setText(NumberToHex(p.DiagWord, 6));
    paintDiag();
}

// The A and B handlers write the same field, so the latest click in either group decides it. Every
// handler here starts from the current DiagWord, which keeps the fields set by the others.
void frmDIAG::optDIAGA_Click(int index) { setDiagField(diagreg::withSelect(program_.DiagWord, index)); }
void frmDIAG::optDIAGB_Click(int index) { setDiagField(diagreg::withSelect(program_.DiagWord, index)); }
void frmDIAG::optTSENSE_Click(int index) { setDiagField(diagreg::withTsense(program_.DiagWord, index)); }
void frmDIAG::optTESTFORCE_Click(int index) { setDiagField(diagreg::withTestForce(program_.DiagWord, index)); }

void frmDIAG::optMEASAB_Click(int index)
{
    Program& p = program_;
    // A closed register window's start-up rewrites PmuWord; let it run before the field is set,
    // or its start value would go out in place of the chosen path.
    p.form(FormId::frmMAINQX7310);
    // Loading the register window can end with this one closed, and then neither word is changed
    // or sent.
    if (isUnloaded())
        return;
    // Only index 1 selects DIAG B; any other index falls back to DIAG A.
    const int path = index == 1 ? dps1::kSourceDiagB : dps1::kSourceDiagA;
    p.PmuWord = dps1::withMeasoutSourceKeepingReserved(p.PmuWord, path);
    Text1->setText(NumberToHex(p.DiagWord, 6));
    // The diagnostic word goes out before PmuWord, as in WRITE DIAG REG. One test after both sends
    // is enough, because no control is touched between them.
    sendDiag(p.DiagWord);
    sendDiag(p.PmuWord);
    if (isUnloaded())
        return;
    Text1->setText(NumberToHex(p.DiagWord, 6));
    paintDiag();
}

// Edits no field; it sends both stored words again. READ TEMPS also calls it before polling the
// sensor, then tests for itself whether the window was closed.
void frmDIAG::cmdWRITEDIAGREG_Click()
{
    Program& p = program_;
    sendDiag(p.DiagWord);
    sendDiag(p.PmuWord);
    if (isUnloaded())
        return;
    Text1->setText(NumberToHex(p.DiagWord, 6));
    paintDiag();
}

void frmDIAG::cmdREADDIAG_Click()
{
    // The read command has to go out first, as USBRead24 then fetches its answer. It is not stored
    // in DiagWord, so reading leaves the word being edited alone.
    sendDiag(diagreg::kReadWord);
    int32_t answer = program_.board().USBRead24();
    if (isUnloaded())
        return;
    lblREADSPI->setCaption(NumberToHex(answer, 6));
    Text1->setText(NumberToHex(diagreg::kReadWord, 6));
    // Paints the read-back display on tab 1, not the write display below the tabs, so the two can
    // be compared.
    DecToBinRDIAG(answer);
}

void frmDIAG::cmdRESET_Click()
{
    // The reset goes out before the status word. DiagWord, PmuWord and the chosen options are not
    // assigned here, and WRITE DIAG REG can send the stored words again.
    program_.board().request(boardlink::req::Reset);
    sendDiag(alarmreg::kStatusReadClearWord);
}

void frmDIAG::SSTab2_Click(int /*previousTab*/)
{
    // Asks the control for the current tab, since the argument is the one just left. Tab 0 shows
    // all three frames, tab 1 only the word boxes, and tab 2 the register and TSENSE frames.
    const int tab = SSTab2->Tab();
    frmDiagREG->setVisible(tab != 1);
    frmDIAGA->setVisible(tab != 1);
    frmwrite->setVisible(tab != 2);
}

// EXIT and the Exit menu item end the whole program, while Close unloads only this window.
void frmDIAG::cmdEXIT_Click() { program_.endProcess(); }
void frmDIAG::menuExit_Click() { program_.endProcess(); }
void frmDIAG::mnuClose_Click() { unload(); }
void frmDIAG::menuAbout_Click() { program_.show(FormId::frmAbout); }
void frmDIAG::mnuComp_Click() { program_.show(FormId::frmCompensation); }
void frmDIAG::mnuMain_Click() { program_.show(FormId::frmMAINQX7310); }
void frmDIAG::mnuSweep_Click() { program_.show(FormId::frmMeasure); }
