/*
 * Builds the main window and turns its menus, lists and entry boxes into device words. Handlers
 * change shared state in Program (PmuWord, DacWord, VrefVolts, RangeIndex), bring twin controls in
 * other windows in line and send the word, often through showAndSend. The constructor makes the
 * frames first, then the field groups that fill them, and binds the twins last. A force voltage
 * passes from txtV_KeyPress through the range handler and outputVrange to SetForceV, which sends
 * the DAC word. Form_Load sets the reference and gain on which the range names and the span
 * depend.
 */
#include "front_panel/front_panel.h"

#include "app/ports.h"
#include "app/program.h"
#include "app/reference.h"
#include "front_panel/alarms.h"
#include "front_panel/clamps.h"
#include "front_panel/dps2_comp_twins.h"
#include "front_panel/force_voltage.h"
#include "front_panel/system_dps1_twins.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "words/alarm.h"
#include "words/comp1.h"
#include "words/comp2.h"
#include "words/current_range.h"
#include "words/dac.h"
#include "words/dps1.h"
#include "words/dps2.h"
#include "words/system_control.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

struct RangeRow {
    const char* full;
    const char* halved;
};

// The row number is the range index 0..6 used by cboCurrent, RangeIndex and withRange, so rows may
// not be reordered. The two external rows read the same in both columns: their current depends on
// the resistor the user enters.
const RangeRow kRanges[irange::kCount] = {
    {"±5uA Current Range", "±2.5uA Current Range"},
    {"±25uA Current Range", "±12.5uA Current Range"},
    {"±250uA Current Range", "±125uA Current Range"},
    {"±2.5mA Current Range", "±1.25mA Current Range"},
    {"±25mA Current Range", "±12.5mA Current Range"},
    {"±EXT2 Current Range", "±EXT2 Current Range"},
    {"±EXT1 Current Range", "±EXT1 Current Range"},
};

forms::Entry* readout(QWidget* parent, const QString& name)
{
    auto* box = new forms::Entry(parent, name);
    box->setReadOnly(true);
    box->setMaximumWidth(80);
    return box;
}

forms::Entry* entryBox(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* box = new forms::Entry(parent, name, text);
    box->setMaximumWidth(80);
    return box;
}

}  // namespace

QStringList fullRangeNames()
{
    QStringList names;
    // The literals are decoded as UTF-8, where ± takes two bytes; fromLatin1 would show it as two
    // characters.
    for (const RangeRow& r : kRanges)
        names << QString::fromUtf8(r.full);
    return names;
}

QStringList halvedRangeNames()
{
    QStringList names;
    for (const RangeRow& r : kRanges)
        names << QString::fromUtf8(r.halved);
    return names;
}

// The order of construction matters: layouts come before the groups that cast them, buildButtons
// before any handler that writes to txtWrite, and the twin groups before the code that
// dereferences their controls.
frmMain::frmMain(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmMain"), QStringLiteral("QX7310 Main Menu")),
      FrontPanelFrames(program)
{
    mnuExit = menuItem("File", "mnuExit", "Exit", [this] { mnuExit_Click(); });
    mnuSweep = menuItem("View", "mnuSweep", "Sweep Voltage Measurements", [this] { mnuSweep_Click(); });
    mnuDiag = menuItem("View", "mnuDiag", "Diagnostic Register", [this] { mnuDiag_Click(); });
    mnuIndi = menuItem("View", "mnuIndi", "Individual Control register", [this] { mnuIndi_Click(); });
    mnuComp = menuItem("View", "mnuComp", "Compensation Register", [this] { mnuComp_Click(); });
    mnuAbout = menuItem("Help", "mnuAbout", "About", [this] { mnuAbout_Click(); });

    QWidget* central = scrollingCentralWidget();
    auto* grid = new QGridLayout(central);

    fraCompensation = new forms::Frame(central, QStringLiteral("fraCompensation"), QStringLiteral("COMPENSATION"));
    fraOtherSettings = new forms::Frame(central, QStringLiteral("fraOtherSettings"), QStringLiteral("OTHER SETTINGS"));
    fraForceAndMeasure = new forms::Frame(central, QStringLiteral("fraForceAndMeasure"), QStringLiteral("FORCE AND MEASURE"));
    // These two layouts must exist before dps2Twins is built: its constructor fetches them with
    // layout() and adds to them, and without them it would work on a null pointer.
    new QVBoxLayout(fraCompensation);
    new QVBoxLayout(fraOtherSettings);
    auto* force = new QVBoxLayout(fraForceAndMeasure);
    // The settings in two columns with the compensation under them keep the panel as low as
    // the force-and-measure frame.
    grid->addWidget(fraOtherSettings, 0, 0);
    grid->addWidget(fraCompensation, 1, 0);
    grid->addWidget(fraForceAndMeasure, 0, 1, 2, 1);
    grid->addWidget(buildButtons(central), 0, 2, 2, 1);
    grid->setRowStretch(1, 1);

    fraForceVoltage = new forms::Frame(fraForceAndMeasure, QStringLiteral("fraForceVoltage"), QStringLiteral("FORCE VOLTAGE"));
    auto* fv = new QVBoxLayout(fraForceVoltage);
    QStringList items = fullRangeNames();
    // These two spellings last until SetIrangeList writes the names of kRanges over the entries,
    // which Form_Load brings about with 5 V and a gain of 20.
    items[5] = QStringLiteral("±Ext Current Range 2");
    items[6] = QStringLiteral("±Ext Current Range1");
    cboCurrent = new forms::Combo(fraForceVoltage, QStringLiteral("cboCurrent"), items, forms::Combo::Typing::Keep,
                                  QStringLiteral("±2.5mA Current Range"));
    cboCurrent->Click = [this] { cboCurrent_Click(); };
    fv->addWidget(cboCurrent);
    force->addWidget(fraForceVoltage);

    // Z/S and F/S: the span the present calibration reaches.
    auto* spanRow = new QHBoxLayout;
    spanRow->addWidget(new QLabel(QStringLiteral("Z/S"), fraForceAndMeasure));
    txtOutputVl = readout(fraForceAndMeasure, QStringLiteral("txtOutputVl"));
    spanRow->addWidget(txtOutputVl);
    spanRow->addWidget(new QLabel(QStringLiteral("F/S"), fraForceAndMeasure));
    txtOutputVh = readout(fraForceAndMeasure, QStringLiteral("txtOutputVh"));
    spanRow->addWidget(txtOutputVh);
    spanRow->addWidget(new QLabel(QStringLiteral("V"), fraForceAndMeasure));
    spanRow->addStretch(1);
    force->addLayout(spanRow);

    fraVref = new forms::Frame(fraForceAndMeasure, QStringLiteral("fraVref"), QStringLiteral("VREF"));
    auto* vref = new QHBoxLayout(fraVref);
    optRef = new forms::OptionGroup(this, QStringLiteral("optRef"));
    // The order of the add calls fixes the index passed to optRef_Click, and from there to
    // referenceVolts and the twins: 0 for 5 V, 1 for 2.5 V, 2 for Other.
    vref->addWidget(optRef->add(fraVref, QStringLiteral("5V"), true));
    vref->addWidget(optRef->add(fraVref, QStringLiteral("2.5V")));
    vref->addWidget(optRef->add(fraVref, QStringLiteral("Other")));
    txtVREF = new forms::Entry(fraVref, QStringLiteral("txtVREF"), QStringLiteral("2"));
    txtVREF->setMaximumWidth(50);
    vref->addWidget(txtVREF);
    vref->addWidget(new QLabel(QStringLiteral("V"), fraVref));
    vref->addStretch(1);
    optRef->Click = [this](int index) { optRef_Click(index); };
    force->addWidget(fraVref);

    fraClamps = new forms::Frame(fraForceAndMeasure, QStringLiteral("fraClamps"), QStringLiteral("CLAMPS"));
    auto* clampsLayout = new QVBoxLayout(fraClamps);
    auto* clampGrid = new QGridLayout;
    clampGrid->addWidget(new QLabel(QStringLiteral("High Clamp"), fraClamps), 0, 0);
    txtclamph = entryBox(fraClamps, QStringLiteral("txtclamph"));
    clampGrid->addWidget(txtclamph, 0, 1);
    clampGrid->addWidget(new QLabel(QStringLiteral("Low Clamp"), fraClamps), 1, 0);
    txtClampl = entryBox(fraClamps, QStringLiteral("txtClampl"));
    clampGrid->addWidget(txtClampl, 1, 1);
    lblmA = new forms::Label(fraClamps, QStringLiteral("lblmA"), QStringLiteral("mA"));
    clampGrid->addWidget(lblmA, 0, 2, 2, 1);
    clampGrid->setColumnStretch(3, 1);
    clampsLayout->addLayout(clampGrid);
    force->addWidget(fraClamps);

    // The sense resistors of the two external ranges.
    auto* rsense = new forms::Frame(fraForceAndMeasure, QStringLiteral("fraRsense"), QString());
    auto* rs = new QGridLayout(rsense);
    const QString ohm(QChar(0x03A9));
    rs->addWidget(new QLabel(QStringLiteral("EXT1 Rsense"), rsense), 0, 0);
    // The start text equals the lower limit in rsenseRefusal, which is itself accepted.
    txtEXT1rsense = entryBox(rsense, QStringLiteral("txtEXT1rsense"), QStringLiteral("0.4"));
    rs->addWidget(txtEXT1rsense, 0, 1);
    rs->addWidget(new QLabel(ohm, rsense), 0, 2);
    rs->addWidget(new QLabel(QStringLiteral("EXT2 Rsense"), rsense), 1, 0);
    txtEXT2Rsense = entryBox(rsense, QStringLiteral("txtEXT2Rsense"), QStringLiteral("1"));
    rs->addWidget(txtEXT2Rsense, 1, 1);
    rs->addWidget(new QLabel(ohm, rsense), 1, 2);
    rs->setColumnStretch(3, 1);
    force->addWidget(rsense);

    // The key arrives by reference but is handed on by value, so these handlers can react to it
    // without replacing it.
    txtclamph->KeyPress = [this](int& k) { txtclamph_KeyPress(k); };
    txtClampl->KeyPress = [this](int& k) { txtClampl_KeyPress(k); };
    txtEXT1rsense->KeyPress = [this](int& k) { txtEXT1rsense_KeyPress(k); };
    txtEXT2Rsense->KeyPress = [this](int& k) { txtEXT2Rsense_KeyPress(k); };

    sysTwins = std::make_unique<SystemDps1Twins>(*this);
    dps2Twins = std::make_unique<Dps2CompTwins>(*this);
    // After the twins, so the force-voltage boxes sit under the MEASOUT list and the alarms
    // head the other settings.
    buildForceVoltage();
    alarms = std::make_unique<AlarmIndicators>(*this);
    orderOtherSettings();
    // Each twin by the pointer its builder holds; a control renamed in code no longer builds.
    using twin::offer;
    // Bound at the end because each offer dereferences its pointer, so the control must already be
    // built. The range list and the reference options belong to the form itself, the others to the
    // two twin groups.
    program.twins().bind(FormId::frmMain, {
        offer<twin::tempset>(*sysTwins->tempset),
        offer<twin::MEASOUTG>(*sysTwins->MEASOUTG),
        offer<twin::IMEASG>(*sysTwins->IMEASG),
        offer<twin::chkPD>(*sysTwins->chkPD),
        offer<twin::chkENABLECH>(*sysTwins->chkENABLECH),
        offer<twin::cboCurrent>(*cboCurrent),
        offer<twin::cboCompare>(*sysTwins->cboCompare),
        offer<twin::cboMEASURE>(*sysTwins->cboMEASURE),
        offer<twin::chkCLAMPEN>(*sysTwins->chkCLAMPEN),
        offer<twin::cboSysforce>(*dps2Twins->cboSysforce),
        offer<twin::cboSlew>(*dps2Twins->cboSlew),
        offer<twin::chkGPO>(*dps2Twins->chkGPO),
        offer<twin::cboSlave>(*dps2Twins->cboSlave),
        offer<twin::chk10k>(*dps2Twins->chk10k),
        offer<twin::optRef>(*optRef)
    });
}

void frmMain::orderOtherSettings()
{
    // The twins fill the frame as they are built; the user reads it alarms first, then the
    // force/sense group, and in a second column gang mode, compare, gains and thermal shutdown.
    auto* layout = static_cast<QVBoxLayout*>(fraOtherSettings->layout());
    // Needs the alarms and both twin groups to exist, since their frame pointers are read here.
    forms::Frame* const order[] = {alarms->fraAlarms,     dps2Twins->fraDps2Settings, dps2Twins->fraGangMode,
                                   sysTwins->fraCompare, sysTwins->fraGain,          sysTwins->fraThermal};
    constexpr int kFirstColumn = 2;
    auto* columns = new QHBoxLayout;
    QVBoxLayout* column[2] = {new QVBoxLayout, new QVBoxLayout};
    int at = 0;
    for (forms::Frame* frame : order) {
        // Taking a frame out of the old layout leaves the widget and its parent alone; it must
        // come out before it joins a column. With kFirstColumn at 2, frames 0 and 1 go left and
        // frames 2 to 5 go right.
        layout->removeWidget(frame);
        column[at++ < kFirstColumn ? 0 : 1]->addWidget(frame);
    }
    for (QVBoxLayout* c : column) {
        // The stretch takes up spare height below the frames, so the shorter column stays aligned
        // at the top.
        c->addStretch(1);
        columns->addLayout(c);
    }
    // Position 0 puts the columns above whatever else the frame's layout still holds.
    layout->insertLayout(0, columns);
}

// Here, where the field groups are complete types.
frmMain::~frmMain() = default;

// Builds the right-hand column and with it txtWrite and txtRead, which showAndSend, readRegister
// and the compensation handlers write to.
QWidget* frmMain::buildButtons(QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    auto* words = new QGridLayout;
    words->addWidget(new QLabel(QStringLiteral("Write"), column), 0, 0);
    txtWrite = new forms::Entry(column, QStringLiteral("txtWrite"));
    txtWrite->setMaximumWidth(90);
    words->addWidget(txtWrite, 0, 1);
    words->addWidget(new QLabel(QStringLiteral("Read"), column), 1, 0);
    txtRead = new forms::Entry(column, QStringLiteral("txtRead"));
    txtRead->setMaximumWidth(90);
    words->addWidget(txtRead, 1, 1);
    v->addLayout(words);

    // Capture by reference suffices because the lambda does not outlive this function. The click
    // function is moved into the button, and the pointer returned fills the matching member.
    auto button = [&](const char* name, const char* caption, std::function<void()> click) {
        auto* b = new forms::Button(column, QString::fromLatin1(name), QString::fromLatin1(caption), std::move(click));
        v->addWidget(b);
        return b;
    };
    Command4 = button("Command4", "READ DPS1", [this] { Command4_Click(); });
    readDPS2 = button("readDPS2", "READ DPS2", [this] { readDPS2_Click(); });
    readSYS = button("readSYS", "READ SYS CONTR REG", [this] { readSYS_Click(); });
    Command5 = button("Command5", "READ COMP1", [this] { Command5_Click(); });
    readcomp2 = button("readcomp2", "READ COMP2", [this] { readcomp2_Click(); });
    v->addSpacing(12);
    Command6 = button("Command6", "LOAD DACS", [this] { Command6_Click(); });
    Command1 = button("Command1", "SWEEP VOLTAGES - USE ADC", [this] { Command1_Click(); });
    Command2 = button("Command2", "DIAGNOSTIC FUNCTIONS", [this] { Command2_Click(); });
    Command3 = button("Command3", "COMPENSATION SETTINGS", [this] { Command3_Click(); });
    v->addStretch(1);
    cmdRESET = button("cmdRESET", "RESET QX7310", [this] { cmdRESET_Click(); });
    cmdEXIT = button("cmdEXIT", "EXIT", [this] { cmdEXIT_Click(); });
    return column;
}

// Adds its rows below whatever the frame's layout already holds, so the place of the call in the
// constructor decides where the boxes appear.
void frmMain::buildForceVoltage()
{
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Force Voltage"), fraForceVoltage), 0, 0);
    txtV = entryBox(fraForceVoltage, QStringLiteral("txtV"));
    g->addWidget(txtV, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("V"), fraForceVoltage), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Offset DAC"), fraForceVoltage), 1, 0);
    // Element 0 of a named control array; the start text is hexadecimal, 8000 being code 32768,
    // the middle of the 16-bit range.
    OFFSETx1_0 = entryBox(fraForceVoltage, forms::elementName(QStringLiteral("OFFSETx1"), 0), QStringLiteral("8000"));
    g->addWidget(OFFSETx1_0, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Output"), fraForceVoltage), 2, 0);
    txtOutputV = readout(fraForceVoltage, QStringLiteral("txtOutputV"));
    g->addWidget(txtOutputV, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("V"), fraForceVoltage), 2, 2);
    g->addWidget(new QLabel(QStringLiteral("DAC code"), fraForceVoltage), 3, 0);
    txtDaccode = readout(fraForceVoltage, QStringLiteral("txtDaccode"));
    g->addWidget(txtDaccode, 3, 1);
    g->setColumnStretch(3, 1);
    static_cast<QVBoxLayout*>(fraForceVoltage->layout())->addLayout(g);

    txtV->KeyPress = [this](int& k) { txtV_KeyPress(k); };
    OFFSETx1_0->KeyPress = [this](int& k) { OFFSETx1_KeyPress(0, k); };
}

void frmMain::Form_Load()
{
    // Entry 3 is the ±2.5mA range, matching the start text given in the constructor.
    cboCurrent->setListIndex(3);
    // 5 V matches the option preset in optRef. Reference and gain must both be set before
    // SetIrangeList, which picks the names from them.
    program_.VrefVolts = 5.0f;
    program_.ImeasGain = 20.0f;
    SetIrangeList();
}

// Displays the word before sending it. Nothing is stored here: callers put the word into its image
// in Program themselves.
void frmMain::showAndSend(int32_t word)
{
    txtWrite->setText(text::HexPad(word, 6));
    program_.SPIout(word);
}

// ---- navigation ----

void frmMain::Command1_Click() { program_.show(FormId::frmMeasure); }
void frmMain::mnuSweep_Click() { program_.show(FormId::frmMeasure); }
void frmMain::Command2_Click() { program_.show(FormId::frmDIAG); }
void frmMain::mnuDiag_Click() { program_.show(FormId::frmDIAG); }
void frmMain::Command3_Click() { program_.show(FormId::frmCompensation); }
void frmMain::mnuComp_Click() { program_.show(FormId::frmCompensation); }
void frmMain::mnuIndi_Click() { program_.show(FormId::frmMAINQX7310); }
void frmMain::mnuAbout_Click() { program_.show(FormId::frmAbout); }
void frmMain::cmdEXIT_Click() { program_.endProcess(); }
void frmMain::mnuExit_Click() { program_.endProcess(); }

// Also the target of the button that Dps2CompTwins places in the compensation frame.
void frmMain::cmdManualComp_Click()
{
    program_.showOnTab(FormId::frmCompensation, 1);
}

void frmMain::Command6_Click()
{
    program_.showOnTab(FormId::frmMAINQX7310, 4);
}

void frmMain::cmdRESET_Click()
{
    // The reset goes to the board as a request, and the word that reads and clears the alarm
    // status follows it through SPIout; its answer is not fetched here.
    program_.board().request(boardlink::req::Reset, 0, 0);
    program_.SPIout(alarmreg::kStatusReadClearWord);
}

// ---- register reads ----

void frmMain::readRegister(int32_t readWord)
{
    Program& p = program_;
    // USBRead24 fetches the answer to the word just sent, so no other word may go out between
    // these two calls. The boxes change after both, showing word and answer together.
    p.SPIout(readWord);
    const int32_t answer = p.board().USBRead24();
    txtWrite->setText(text::HexPad(readWord, 6));
    txtRead->setText(text::HexPad(answer, 6));
}

// The five read buttons differ only in the read word of their register.
void frmMain::Command4_Click() { readRegister(dps1::kReadWord); }
void frmMain::readDPS2_Click() { readRegister(dps2::kReadWord); }
void frmMain::readSYS_Click() { readRegister(sys::kReadWord); }
void frmMain::Command5_Click() { readRegister(comp1::kReadWord); }
void frmMain::readcomp2_Click() { readRegister(comp2::kReadWord); }

// ---- current range and names ----

void frmMain::cboCurrent_Click()
{
    Program& p = program_;
    const int k = cboCurrent->ListIndex();
    // Typed text leaves no entry chosen; the device then keeps the range it has.
    if (k >= 0 && k <= 6) {
        // The image gets the range first, then the register window's twin is set, whose handler
        // may run in between. RangeIndex and the unit caption follow, so they end up at k whatever
        // that handler did.
        p.PmuWord = dps1::withRange(p.PmuWord, k);
        p.twins().set(FormId::frmMAINQX7310, twin::cboCurrent, k);
        // clampEntry takes the unit scale and the sense resistor from RangeIndex, so it must
        // change together with the range in PmuWord.
        p.RangeIndex = static_cast<int16_t>(k);
        lblmA->setCaption(QString::fromLatin1(irange::unitCaption(k)));
    }
    // Sent in either case: with no valid entry this repeats the stored image, and RangeIndex and
    // the caption stay as they were.
    showAndSend(p.PmuWord);
}

// The names follow VREF divided by gain: 5/20 and 2.5/10 both give 0.25 and the full names, 2.5/20
// gives 0.125 and the halved ones. 5/10 gives 0.5, twice the full range, so the list stays as it
// is and a message appears. The comparisons are exact, and other pairs change nothing.
void frmMain::SetIrangeList()
{
    const float vref = program_.VrefVolts;
    const float gain = program_.ImeasGain;
    auto write = [this](const QStringList& names) {
        // Texts are replaced in place, keeping each entry's position, because that position is the
        // range index.
        for (int i = 0; i < names.size() && i < cboCurrent->count(); ++i)
            cboCurrent->setItemText(i, names[i]);
    };
    if (vref == 5.0f && gain == 20.0f)
        write(fullRangeNames());
    if (vref == 2.5f && gain == 10.0f)
        write(fullRangeNames());
    if (vref == 2.5f && gain == 20.0f)
        write(halvedRangeNames());
    if (vref == 5.0f && gain == 10.0f)
        program_.boxes().show(
            QStringLiteral("This combination of VREF = 5 and MI Gain = 10 isn't intended to double the Irange. "
                           "The QX7310 can only deliver up to the rated Iranges"),
            entry::kEntryErrorTitle, forms::Icon::Exclamation);
}

// ---- clamps ----

void frmMain::clampEntry(forms::Entry& box, clamps::Side side, int keyAscii)
{
    // Both clamp boxes come here, with side selecting the DAC and the permitted sign; keys other
    // than Enter do nothing. The chain stops at the first refusal, so DacWord changes and a word
    // goes out only when number, resistor and level all pass.
    if (keyAscii != forms::kEnterKey)
        return;
    Program& p = program_;
    const auto entry = text::parseSingle(box.Text());
    if (!entry) {
        entry::refuseEntry(box, p.boxes(), entry::kNotValidNumber);
        return;
    }
    // The range last applied is used, not the text now in the list, so typed text that matches no
    // entry leaves the clamp on the earlier range.
    const int range = p.RangeIndex;
    float resistor = 0;
    if (const auto r = irange::internalResistor(range)) {
        resistor = static_cast<float>(*r);
    } else if (range == irange::kExt2 || range == irange::kExt1) {
        // The external resistor box is checked only on its own Enter; a clamp needs a usable one.
        forms::Entry& rbox = range == irange::kExt2 ? *txtEXT2Rsense : *txtEXT1rsense;
        const auto r = clamps::usableRsense(rbox.Text());
        if (!r) {
            // The refusal goes to the resistor box, not the clamp box. The dereference holds
            // because whenever usableRsense is empty, rsenseRefusal returns a message for the same
            // text.
            entry::refuseEntry(rbox, p.boxes(), *clamps::rsenseRefusal(rbox.Text()));
            return;
        }
        resistor = *r;
    } else {
        // A range with neither an internal nor an external resistor gives nothing to compute with,
        // so the entry ends without a message or a word.
        return;
    }
    const auto outcome = clamps::clampWord(side, *entry, range, resistor, p.VrefVolts, p.ImeasGain);
    // With EXT1 at 0.4 ohm and a 5 V reference, for example, a high clamp above 0.64 / 0.4 = 1.6 A
    // comes back with a refusal and no word.
    if (!outcome.word) {
        entry::refuseEntry(box, p.boxes(), outcome.refusal);
        return;
    }
    p.DacWord = *outcome.word;
    showAndSend(p.DacWord);
}

void frmMain::txtclamph_KeyPress(int KeyAscii) { clampEntry(*txtclamph, clamps::Side::High, KeyAscii); }
void frmMain::txtClampl_KeyPress(int KeyAscii) { clampEntry(*txtClampl, clamps::Side::Low, KeyAscii); }

// Checks the text on Enter and stores nothing: clampEntry reads the box afresh, so a new resistor
// takes effect with the next clamp entry.
void frmMain::rsenseEntry(forms::Entry& box, int keyAscii)
{
    if (keyAscii != forms::kEnterKey)
        return;
    if (const auto refusal = clamps::rsenseRefusal(box.Text()))
        entry::refuseEntry(box, program_.boxes(), *refusal);
}

void frmMain::txtEXT1rsense_KeyPress(int KeyAscii) { rsenseEntry(*txtEXT1rsense, KeyAscii); }
void frmMain::txtEXT2Rsense_KeyPress(int KeyAscii) { rsenseEntry(*txtEXT2Rsense, KeyAscii); }

// ---- force voltage ----

bool frmMain::outputVrange()
{
    // Works out the span from the offset box here and the m and c boxes of the register window at
    // the present VrefVolts. It returns false before writing anything, so unreadable codes leave
    // the earlier span in Program and in both readouts.
    Program& p = program_;
    ForceDacBoxes& dac = p.port<ForceDacBoxes>(FormId::frmMAINQX7310);
    const auto cal = force::readCalibration(OFFSETx1_0->Text(), dac.txtFINM().Text(), dac.txtFINC().Text());
    if (!cal)
        return false;
    const force::Span s = force::span(*cal, p.VrefVolts);
    p.FullScaleV = static_cast<float>(s.fullScale);
    p.ZeroScaleV = static_cast<float>(s.zeroScale);
    txtOutputVh->setText(formatVolts(p.FullScaleV));
    txtOutputVl->setText(formatVolts(p.ZeroScaleV));
    return true;
}

void frmMain::txtV_KeyPress(int KeyAscii)
{
    if (KeyAscii != forms::kEnterKey)
        return;
    Program& p = program_;
    const auto volts = text::parseSingle(txtV->Text());
    if (!volts) {
        entry::refuseEntry(*txtV, p.boxes(), entry::kNotValidNumber);
        return;
    }
    // The chosen range is applied and sent before the voltage, so the force DAC word reaches the
    // device after its range.
    cboCurrent_Click();
    p.SPIout(p.PmuWord);
    // The span is recomputed on each entry because the offset, m or c box may have changed since
    // the last one.
    if (!outputVrange()) {
        // The voltage itself is fine: it stays for another Enter once the codes are mended.
        p.boxes().show(force::kUnreadableCodes, entry::kEntryErrorTitle, forms::Icon::Exclamation);
        return;
    }
    // Both ends belong to the span: a voltage equal to Z/S or F/S is accepted.
    if (p.ZeroScaleV <= *volts && *volts <= p.FullScaleV) {
        SetForceV();
        txtV->setText(txtV->Text().toUpper());
    } else {
        entry::refuseEntry(*txtV, p.boxes(), force::kVoltageOutOfSpan);
    }
}

void frmMain::SetForceV()
{
    Program& p = program_;
    // Repeats the span and limit checks from its own reading of the box, so it does not rely on
    // what the caller tested.
    if (!outputVrange()) {
        p.boxes().show(force::kUnreadableCodes, entry::kEntryErrorTitle, forms::Icon::Exclamation);
        return;
    }
    const auto volts = text::parseDecimal(txtV->Text());
    if (!volts || *volts < p.ZeroScaleV || *volts > p.FullScaleV) {
        entry::refuseEntry(*txtV, p.boxes(), force::kVoltageOutOfSpan);
        return;
    }
    ForceDacBoxes& dac = p.port<ForceDacBoxes>(FormId::frmMAINQX7310);
    const auto cal = force::readCalibration(OFFSETx1_0->Text(), dac.txtFINM().Text(), dac.txtFINC().Text());
    // Without a calibration the code is empty too, so the test below also covers the later use of
    // *cal. Only the offset enters this code; m and c come in with outputVolts.
    const auto code = cal ? force::inputCode(*volts, cal->offset, p.VrefVolts) : std::nullopt;
    if (!code) {
        entry::refuseEntry(*txtV, p.boxes(), force::kVoltageOutOfSpan);
        return;
    }
    // Four hexadecimal digits hold any 16-bit code; 32768 gives 8000. The panel's readout and the
    // register window's box get the same digits.
    const QString digits = text::HexPad(*code, 4);
    txtDaccode->setText(digits);
    dac.txtFINx1().setText(digits);
    // Shows what the rounded code yields after m and c, which can differ from the typed voltage.
    const float out = static_cast<float>(force::outputVolts(*code, *cal, p.VrefVolts));
    txtOutputV->setText(formatVolts(out));
    // inputCode has already limited the code to 0..65535, so it fits the 16 bits of the FIN field.
    p.DacWord = spi::word(dac::kFinX1, *code);
    p.SPIout(p.DacWord);
    txtWrite->setText(text::HexPad(p.DacWord, 6));
}

void frmMain::OFFSETx1_KeyPress(int /*Index*/, int KeyAscii)
{
    Program& p = program_;
    // The offset is sent first and then copied to the register window; outputVrange comes last
    // because a new offset moves Z/S and F/S. The index is ignored, as this handler serves element
    // 0 alone.
    entry::hexEntryKeyPress(*OFFSETx1_0, KeyAscii, p.boxes(), entry::code16Range(),
                                [this, &p](uint32_t code) {
                                    p.DacWord = spi::word(dac::kOffset, static_cast<int32_t>(code));
                                    showAndSend(p.DacWord);
                                    p.port<ForceDacBoxes>(FormId::frmMAINQX7310).OFFSETx1_0().setText(OFFSETx1_0->Text());
                                    outputVrange();
                                });
}

// ---- reference ----

void frmMain::optRef_Click(int index)
{
    Program& p = program_;
    // Set first, because the span and the range names below are computed from it.
    p.VrefVolts = referenceVolts(index, txtVREF->Text(), p.VrefVolts);
    p.twins().set(FormId::frmMAINQX7310, twin::optRef, index);
    p.twins().set(FormId::frmMeasure, twin::optRef, index);
    // Once the form is unloaded its boxes and list are left alone, while the reference and the
    // twins have already been updated.
    if (isUnloaded())
        return;
    outputVrange();
    // At a gain of 20, changing from 5 V to 2.5 V renames entry 3 from ±2.5mA to ±1.25mA.
    SetIrangeList();
}
