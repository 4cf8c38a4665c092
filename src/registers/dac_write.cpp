/*
 * Builds the DAC write page and sends the codes typed into its boxes to the device. A key press in
 * a box runs its handler, which has the shared entry routine check the text against a range and
 * then passes the value to load for a DAC register or to the ramp path. DAC codes leave through
 * the window's DACLOAD, ramp words through SPIout. Changes to the FIN x1 or offset code also
 * refresh the calculated output voltage, and a new clamp m or c value is followed by the clamp's
 * x1 code. The builders must run before any handler, since they fill the box pointers the handlers
 * use.
 */
#include "registers/dac_write.h"

#include "app/program.h"
#include "app/reference.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "registers/register_tabs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Range messages of the code boxes (the one of 16-bit codes is the entry procedure's).
const QString kRangeB = QStringLiteral("Number too large. Please reenter code between 0 and 7FFF.");
// This text and the next belong to the CLH x1 box, which reports the two ends of its range
// separately.
const QString kRangeC = QStringLiteral("Number too large. Please reenter code between 0 and 0xFFFF.");
const QString kRangeD = QStringLiteral("Number too small. Please reenter code between 0x8000 and 0xFFFF.");
// The ramp limits are narrower than a DAC code: at most 127 for the step and 255 for the divider.
const QString kRampStepRange = QStringLiteral("Number too large. Please reenter code between 0 and x7F.");
const QString kRclkDividerRange = QStringLiteral("Number too large. Please reenter code between 0 and xFF.");

// The only key used in the clamp maps, and also part of the boxes' object names. Handlers called
// with another index find no box and do nothing.
constexpr int kClampElement = 4;

const QString kNoteMC = QStringLiteral(
    "NOTE: m and c registers are not loaded until the relevant X1 register is reloaded. After an M or C update, "
    "please also hit enter in the X1 reg text box to update the device.");
const QString kNoteVref =
    QStringLiteral("NOTE: For correct FV output calculation, VREF selection on eval board must match this selection.");

// The position here is the row index of the comparator arrays and the index given to
// dac::comparatorAddress, so reordering the labels alone would put them beside the wrong
// registers. The plus-minus sign takes more than one byte, which is why the labels are converted
// with fromUtf8.
const char* const kRowLabels[8] = {"±5uA", "±25uA", "±250uA", "±2.5mA", "±25mA", "±Ext 1", "±Ext 2", "Voltage Range"};

// Wide enough for an eight-digit entry.
forms::Entry* codeBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new forms::Entry(parent, name, text);
    // The width follows the font: with digits 7 pixels wide it is 8 * 7 + 18 = 74 pixels.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000FFFF")) + 18);
    return box;
}

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* note(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Takes over vrefFrame, which the caller has built, and moves it into the side column. The
// handlers capture this, so the panel must outlive the events of its boxes.
DacWritePanel::DacWritePanel(RegisterTabs& window, QWidget* vrefFrame) : w_(window)
{
    QWidget* page = w_.page(4);
    auto* area = new QWidget(page);
    area->setObjectName(QStringLiteral("dacWriteArea"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    tabDACS = new forms::TabControl(area, QStringLiteral("tabDACS"));
    const QString captions[] = {QStringLiteral("RAMP FIN DAC"), QStringLiteral("FIN DAC"),
                                QStringLiteral("CLL + CLH DACs"), QStringLiteral("CPL + CPH DACs")};
    // Runs parallel to captions: entry n builds the content of tab n. Both lists have to change
    // together, and the loop bound with them. The read panel also follows this tab control, so the
    // positions of the FIN tabs matter outside this class.
    QWidget* (DacWritePanel::*builders[])() = {&DacWritePanel::buildRampTab, &DacWritePanel::buildFinTab,
                                               &DacWritePanel::buildClampTab, &DacWritePanel::buildComparatorTab};
    for (int tab = 0; tab < 4; ++tab) {
        QWidget* p = tabDACS->addPage(captions[tab]);
        auto* layout = new QVBoxLayout(p);
        // The builders return widgets without a parent; adding them to the page's layout gives
        // them one, and with it an owner that deletes them.
        layout->addWidget((this->*builders[tab])());
        layout->addStretch(1);
    }
    tabDACS->setTab(0);
    row->addWidget(tabDACS, 1, Qt::AlignTop);
    row->addWidget(buildSideColumn(vrefFrame), 0, Qt::AlignTop);
    addToPage(page, area);

    // The bit display of the words this tab sends.
    w_.txtDAC->setLabel(23, QStringLiteral("R/W"));
    // Only the 16 data bits and bit 23 are renamed; bits 16 to 22 keep the labels they already
    // have.
    for (int bit = 0; bit <= 15; ++bit)
        w_.txtDAC->setLabel(bit, QStringLiteral("D%1").arg(bit));
}

// Lays the tab out as a grid: the FIN box above the status row in column 0, and the ramp frame
// across both rows in column 1. The numbered captions give the user the order of entry, with the
// start button as step 4.
QWidget* DacWritePanel::buildRampTab()
{
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);

    auto* fin = new forms::Frame(tab, QStringLiteral("fraRampFinDac"), QStringLiteral("FIN DAC"));
    auto* finLayout = new QGridLayout(fin);
    txtstart = codeBox(fin, QStringLiteral("txtstart"), QStringLiteral("8000"));
    txtstart->KeyPress = [this](int& k) { txtstart_KeyPress(k); };
    finLayout->addWidget(heading(fin, QStringLiteral("x1 reg")), 0, 0);
    finLayout->addWidget(txtstart, 1, 0);
    auto* rampNote = note(fin, QStringLiteral("The Ramp operates from the current FIN DAC Code."));
    // A wrapping label may be squeezed very narrow by the layout; the minimum keeps the sentence
    // to a few lines.
    rampNote->setMinimumWidth(150);
    finLayout->addWidget(rampNote, 2, 0);
    layout->addWidget(fin, 0, 0, Qt::AlignTop);

    auto* ramp = new forms::Frame(tab, QStringLiteral("fraRampFunction"), QStringLiteral("RAMP FUNCTION"));
    auto* rampLayout = new QGridLayout(ramp);
    txtRAMP = codeBox(ramp, QStringLiteral("txtRAMP"), QStringLiteral("FFFF"));
    txtRampStep = codeBox(ramp, QStringLiteral("txtRampStep"), QStringLiteral("7F"));
    txtRCLKDiv = codeBox(ramp, QStringLiteral("txtRCLKDiv"), QStringLiteral("7F"));
    txtRAMP->KeyPress = [this](int& k) { txtRAMP_KeyPress(k); };
    txtRampStep->KeyPress = [this](int& k) { txtRampStep_KeyPress(k); };
    txtRCLKDiv->KeyPress = [this](int& k) { txtRCLKDiv_KeyPress(k); };
    const std::pair<const char*, forms::Entry*> rows[] = {
        {"RAMP END CODE", txtRAMP}, {"RAMP STEP SIZE", txtRampStep}, {"RCLK DIVIDER", txtRCLKDiv}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        rampLayout->addWidget(new forms::Label(ramp, QString(), QString::number(r + 1), true), r, 0);
        rampLayout->addWidget(new QLabel(QString::fromUtf8(caption), ramp), r, 1);
        rampLayout->addWidget(box, r, 2);
        ++r;
    }
    cmdENRAMP = new forms::Button(ramp, QStringLiteral("cmdENRAMP"), QStringLiteral("ENABLE AND START RAMP"),
                                  [this] { cmdENRAMP_Click(); });
    cmdINTRAMP = new forms::Button(ramp, QStringLiteral("cmdINTRAMP"), QStringLiteral("INTERRUPT RAMP"),
                                   [this] { cmdINTRAMP_Click(); });
    // The loop filled rows 0 to 2, so step 4 sits in row 3. A further entry in rows would need
    // this number and the rows below moved down.
    rampLayout->addWidget(new forms::Label(ramp, QString(), QStringLiteral("4"), true), 3, 0);
    rampLayout->addWidget(cmdENRAMP, 3, 1, 1, 2);
    rampLayout->addWidget(cmdINTRAMP, 4, 1, 1, 2);
    layout->addWidget(ramp, 0, 1, 2, 1, Qt::AlignTop);

    auto* status = new QWidget(tab);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    cmdReadEnableRamp = new forms::Button(status, QStringLiteral("cmdReadEnableRamp"), QStringLiteral("Read Ramp Status"),
                                          [this] { cmdReadEnableRamp_Click(); });
    txtRampStatus = codeBox(status, QStringLiteral("txtRampStatus"), QString());
    // Filled only by the status read, so typing is blocked.
    txtRampStatus->setReadOnly(true);
    statusLayout->addWidget(cmdReadEnableRamp);
    statusLayout->addWidget(txtRampStatus);
    statusLayout->addStretch(1);
    layout->addWidget(status, 1, 0, Qt::AlignTop);
    layout->setColumnStretch(2, 1);
    return tab;
}

// The voltage box has no key handler; outputV fills it from the other three boxes and the offset
// code of the side column.
QWidget* DacWritePanel::buildFinTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* fin = new forms::Frame(tab, QStringLiteral("fraFinDac"), QStringLiteral("FIN DAC"));
    auto* grid = new QGridLayout(fin);
    txtFINM = codeBox(fin, QStringLiteral("txtFINM"), QStringLiteral("FFFF"));
    txtFINC = codeBox(fin, QStringLiteral("txtFINC"), QStringLiteral("8000"));
    txtFINx1 = codeBox(fin, QStringLiteral("txtFINx1"), QStringLiteral("8000"));
    txtOutputV = codeBox(fin, QStringLiteral("txtOutputV"), QString());
    txtOutputV->setReadOnly(true);
    txtFINM->KeyPress = [this](int& k) { txtFINM_KeyPress(k); };
    txtFINC->KeyPress = [this](int& k) { txtFINC_KeyPress(k); };
    txtFINx1->KeyPress = [this](int& k) { txtFINx1_KeyPress(k); };
    grid->addWidget(heading(fin, QStringLiteral("m reg")), 0, 1);
    grid->addWidget(heading(fin, QStringLiteral("c reg")), 0, 2);
    grid->addWidget(heading(fin, QStringLiteral("x1 reg")), 0, 3);
    grid->addWidget(heading(fin, QStringLiteral("FV")), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Voltage Range"), fin), 1, 0);
    grid->addWidget(txtFINM, 1, 1);
    grid->addWidget(txtFINC, 1, 2);
    grid->addWidget(txtFINx1, 1, 3);
    grid->addWidget(txtOutputV, 1, 4);
    grid->setColumnMinimumWidth(4, txtOutputV->width());
    grid->setColumnStretch(5, 1);
    layout->addWidget(fin);
    layout->addWidget(note(tab, kNoteMC));
    return tab;
}

QWidget* DacWritePanel::buildClampTab()
{
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    // Builds one clamp frame and records its boxes in the maps passed in. It captures by
    // reference, which is fine because it is only called inside this function.
    auto frame = [&](const QString& name, const QString& caption, const QString& prefix, const QString& x1Text,
                     std::map<int, forms::Entry*>& m, std::map<int, forms::Entry*>& c, std::map<int, forms::Entry*>& x1) {
        auto* f = new forms::Frame(tab, name, caption);
        auto* grid = new QGridLayout(f);
        // Indexing the map creates the entry. The handlers use find instead, so an unknown index
        // cannot add a null pointer.
        m[kClampElement] = codeBox(f, forms::elementName(prefix + QStringLiteral("M"), kClampElement), QStringLiteral("FFFF"));
        c[kClampElement] = codeBox(f, forms::elementName(prefix + QStringLiteral("C"), kClampElement), QStringLiteral("8000"));
        x1[kClampElement] = codeBox(f, forms::elementName(prefix + QStringLiteral("x1"), kClampElement), x1Text);
        grid->addWidget(heading(f, QStringLiteral("m reg")), 0, 0);
        grid->addWidget(heading(f, QStringLiteral("c reg")), 0, 1);
        grid->addWidget(heading(f, QStringLiteral("x1 reg")), 0, 2);
        grid->addWidget(m[kClampElement], 1, 0);
        grid->addWidget(c[kClampElement], 1, 1);
        grid->addWidget(x1[kClampElement], 1, 2);
        layout->addWidget(f, 0, Qt::AlignTop);
    };
    // The x1 start texts are the outer ends of the two ranges: 0000 for CLL, which accepts up to
    // 7FFF, and FFFF for CLH, which starts at 8000.
    frame(QStringLiteral("fraCLL"), QStringLiteral("CLL DAC"), QStringLiteral("txtCLL"), QStringLiteral("0000"), txtCLLM,
          txtCLLC, txtCLLx1);
    frame(QStringLiteral("fraCLH"), QStringLiteral("CLH DAC"), QStringLiteral("txtCLH"), QStringLiteral("FFFF"), txtCLHM,
          txtCLHC, txtCLHx1);
    layout->addStretch(1);
    const int i = kClampElement;
    // The index is captured by value, since these handlers run long after this function has
    // returned.
    txtCLLx1[i]->KeyPress = [this, i](int& k) { txtCLLx1_KeyPress(i, k); };
    txtCLLM[i]->KeyPress = [this, i](int& k) { txtCLLM_KeyPress(i, k); };
    txtCLLC[i]->KeyPress = [this, i](int& k) { txtCLLC_KeyPress(i, k); };
    txtCLHx1[i]->KeyPress = [this, i](int& k) { txtCLHx1_KeyPress(i, k); };
    txtCLHM[i]->KeyPress = [this, i](int& k) { txtCLHM_KeyPress(i, k); };
    txtCLHC[i]->KeyPress = [this, i](int& k) { txtCLHC_KeyPress(i, k); };
    return tab;
}

// Same scheme as the clamp tab, but with eight rows per side held in arrays. Grid row 0 carries
// the headings, so array element r stands in grid row r + 1.
QWidget* DacWritePanel::buildComparatorTab()
{
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    auto frame = [&](const QString& name, const QString& caption, const QString& prefix, const QString& x1Text,
                     std::array<forms::Entry*, 8>& m, std::array<forms::Entry*, 8>& c, std::array<forms::Entry*, 8>& x1) {
        auto* f = new forms::Frame(tab, name, caption);
        auto* grid = new QGridLayout(f);
        grid->setVerticalSpacing(3);
        grid->addWidget(heading(f, QStringLiteral("m reg")), 0, 1);
        grid->addWidget(heading(f, QStringLiteral("c reg")), 0, 2);
        grid->addWidget(heading(f, QStringLiteral("x1 reg")), 0, 3);
        for (int r = 0; r < 8; ++r) {
            m[r] = codeBox(f, forms::elementName(prefix + QStringLiteral("M"), r), QStringLiteral("FFFF"));
            c[r] = codeBox(f, forms::elementName(prefix + QStringLiteral("C"), r), QStringLiteral("8000"));
            x1[r] = codeBox(f, forms::elementName(prefix + QStringLiteral("x1"), r), x1Text);
            grid->addWidget(new QLabel(QString::fromUtf8(kRowLabels[r]), f), r + 1, 0);
            grid->addWidget(m[r], r + 1, 1);
            grid->addWidget(c[r], r + 1, 2);
            grid->addWidget(x1[r], r + 1, 3);
        }
        layout->addWidget(f, 0, Qt::AlignTop);
    };
    frame(QStringLiteral("fraCPL"), QStringLiteral("CPL DAC"), QStringLiteral("txtCPL"), QStringLiteral("0000"), txtCPLM,
          txtCPLC, txtCPLx1);
    frame(QStringLiteral("fraCPH"), QStringLiteral("CPH DAC"), QStringLiteral("txtCPH"), QStringLiteral("FFFF"), txtCPHM,
          txtCPHC, txtCPHx1);
    layout->addStretch(1);
    for (int r = 0; r < 8; ++r) {
        // Each handler needs its own copy of r; a reference to the loop variable would dangle once
        // the loop ends.
        txtCPLx1[r]->KeyPress = [this, r](int& k) { txtCPLx1_KeyPress(r, k); };
        txtCPLM[r]->KeyPress = [this, r](int& k) { txtCPLM_KeyPress(r, k); };
        txtCPLC[r]->KeyPress = [this, r](int& k) { txtCPLC_KeyPress(r, k); };
        txtCPHx1[r]->KeyPress = [this, r](int& k) { txtCPHx1_KeyPress(r, k); };
        txtCPHM[r]->KeyPress = [this, r](int& k) { txtCPHM_KeyPress(r, k); };
        txtCPHC[r]->KeyPress = [this, r](int& k) { txtCPHC_KeyPress(r, k); };
    }
    return tab;
}

// This column stands beside the tab control, not inside it, so the offset and DGS codes stay
// visible whichever DAC tab is open.
QWidget* DacWritePanel::buildSideColumn(QWidget* vrefFrame)
{
    auto* side = new QWidget;
    side->setFixedWidth(290);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* codes = new QWidget(side);
    auto* grid = new QGridLayout(codes);
    grid->setContentsMargins(0, 0, 0, 0);
    OFFSETx1_0 = codeBox(codes, forms::elementName(QStringLiteral("OFFSETx1"), 0), QStringLiteral("8000"));
    txtDGS = codeBox(codes, QStringLiteral("txtDGS"), QStringLiteral("8000"));
    OFFSETx1_0->KeyPress = [this](int& k) { OFFSETx1_KeyPress(0, k); };
    txtDGS->KeyPress = [this](int& k) { txtDGS_KeyPress(k); };
    grid->addWidget(new QLabel(QStringLiteral("OFFSET DAC CODE"), codes), 0, 0);
    grid->addWidget(OFFSETx1_0, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("DGS DAC CODE"), codes), 1, 0);
    grid->addWidget(txtDGS, 1, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(codes);

    auto* hit = new forms::Label(side, QString(), QStringLiteral("HIT ENTER TO LOAD DATA"), true);
    layout->addWidget(hit);
    layout->addWidget(note(side, kNoteMC));
    // Moves the frame out of its former parent; from here on it is shown and deleted with this
    // column.
    vrefFrame->setParent(side);
    layout->addWidget(vrefFrame);
    layout->addWidget(note(side, kNoteVref));
    return side;
}

// ---- entry ----

void DacWritePanel::load(uint32_t code, int address)
{
    // The codes are 16-bit values, so the change to a signed type keeps them: 0xFFFF becomes
    // 65535, not -1.
    int32_t lx = static_cast<int32_t>(code);
    int32_t dacadd = spi::addressBits(address);
    w_.DACLOAD(lx, dacadd);
}

// Common path of the plain code boxes: the entry routine gets the upper limit, no lower limit and
// the range message, and calls load with the value. Its result is handed back so that a caller can
// add a step after a successful write, as the offset and clamp handlers do.
bool DacWritePanel::writeCode(forms::Entry& box, int keyAscii, int address, const QString& message, uint32_t maximum)
{
    return entry::hexEntryKeyPress(box, keyAscii, w_.program().boxes(), {maximum, std::nullopt, message},
                                  [&](uint32_t value) { load(value, address); });
}

void DacWritePanel::txtstart_KeyPress(int KeyAscii)
{
    writeCode(*txtstart, KeyAscii, dac::kFinX1, entry::kCode16TooLarge);
}

// Does its own checking instead of using writeCode, because the entry depends on a second box.
// With 8000 here and text that is no number in the offset box, nothing is sent and the refusal is
// reported on this box. Keys other than Enter are left alone.
void DacWritePanel::txtFINx1_KeyPress(int KeyAscii)
{
    if (KeyAscii != forms::kEnterKey)
        return;
    // The readout needs the offset code as well, so both boxes must hold numbers.
    const auto x1 = text::parseHex(txtFINx1->Text());
    const auto offset = text::parseHex(OFFSETx1_0->Text());
    if (!x1 || !offset) {
        entry::refuseEntry(*txtFINx1, w_.program().boxes(), entry::kNotValidNumber);
        return;
    }
    // Checked after parsing, so 10000 gets the range message while text that is no number gets the
    // other one.
    if (*x1 > 0xFFFF) {
        entry::refuseEntry(*txtFINx1, w_.program().boxes(), entry::kCode16TooLarge);
        return;
    }
    // The voltage is worked out from the texts, which have passed the checks by now. The code sent
    // below is the number parsed at the start, so rewriting the box in between cannot change it.
    outputV();
    QString typed = txtFINx1->Text().toUpper();
    txtFINx1->setText(text::NormaliseHex(typed));
    load(*x1, dac::kFinX1);
}

void DacWritePanel::txtFINM_KeyPress(int KeyAscii)
{
    writeCode(*txtFINM, KeyAscii, dac::kFinM, entry::kCode16TooLarge);
}

void DacWritePanel::txtFINC_KeyPress(int KeyAscii)
{
    writeCode(*txtFINC, KeyAscii, dac::kFinC, entry::kCode16TooLarge);
}

void DacWritePanel::txtDGS_KeyPress(int KeyAscii)
{
    writeCode(*txtDGS, KeyAscii, dac::kDgs, entry::kCode16TooLarge);
}

// Only element 0 has a box. The offset enters the voltage calculation, so the readout is renewed
// once the code has been written.
void DacWritePanel::OFFSETx1_KeyPress(int Index, int KeyAscii)
{
    if (Index != 0)
        return;
    if (writeCode(*OFFSETx1_0, KeyAscii, dac::kOffset, entry::kCode16TooLarge))
        outputV();
}

void DacWritePanel::txtCLLx1_KeyPress(int Index, int KeyAscii)
{
    if (auto it = txtCLLx1.find(Index); it != txtCLLx1.end())
        writeCode(*it->second, KeyAscii, dac::kCllX1, kRangeB, 0x7FFF);
}

// The entry routine takes a single range message, so the upper end is tested here first. On Enter,
// 10000 is refused with kRangeC, 7FFF goes on and falls under the minimum with kRangeD, and 8000
// is the smallest code accepted. Text that does not parse also goes on, to be handled by the entry
// routine.
void DacWritePanel::txtCLHx1_KeyPress(int Index, int KeyAscii)
{
    auto it = txtCLHx1.find(Index);
    if (it == txtCLHx1.end())
        return;
    // Too large and too small have messages of their own.
    forms::Entry& box = *it->second;
    if (KeyAscii == forms::kEnterKey) {
        const auto value = text::parseHex(box.Text());
        if (value && *value > 0xFFFF) {
            entry::refuseEntry(box, w_.program().boxes(), kRangeC);
            return;
        }
    }
    entry::hexEntryKeyPress(box, KeyAscii, w_.program().boxes(), {0xFFFF, 0x8000u, kRangeD},
                           [&](uint32_t value) { load(value, dac::kClhX1); });
}

// Writes the x1 code that stands in the box once more, because the device takes over a new m or c
// value only when x1 is reloaded. A missing box or a text that does not parse ends the call
// without a message, as the user was editing another box.
void DacWritePanel::resendClampX1(const std::map<int, forms::Entry*>& x1Boxes, int Index, int address)
{
    auto it = x1Boxes.find(Index);
    if (it == x1Boxes.end())
        return;
    const auto code = text::parseHex(it->second->Text());
    if (code && *code <= 0xFFFF)
        load(*code, address);
}

// The x1 write must come second. Entering ABCD here while the x1 box holds 0000 sends ABCD to the
// m register and then 0000 to x1. If the m entry is not accepted, x1 is not sent either.
void DacWritePanel::txtCLLM_KeyPress(int Index, int KeyAscii)
{
    if (auto it = txtCLLM.find(Index); it != txtCLLM.end() && writeCode(*it->second, KeyAscii, dac::kCllM, entry::kCode16TooLarge))
        resendClampX1(txtCLLx1, Index, dac::kCllX1);
}

void DacWritePanel::txtCLLC_KeyPress(int Index, int KeyAscii)
{
    if (auto it = txtCLLC.find(Index); it != txtCLLC.end() && writeCode(*it->second, KeyAscii, dac::kCllC, entry::kCode16TooLarge))
        resendClampX1(txtCLLx1, Index, dac::kCllX1);
}

void DacWritePanel::txtCLHM_KeyPress(int Index, int KeyAscii)
{
    if (auto it = txtCLHM.find(Index); it != txtCLHM.end() && writeCode(*it->second, KeyAscii, dac::kClhM, entry::kCode16TooLarge))
        resendClampX1(txtCLHx1, Index, dac::kClhX1);
}

void DacWritePanel::txtCLHC_KeyPress(int Index, int KeyAscii)
{
    if (auto it = txtCLHC.find(Index); it != txtCLHC.end() && writeCode(*it->second, KeyAscii, dac::kClhC, entry::kCode16TooLarge))
        resendClampX1(txtCLHx1, Index, dac::kClhX1);
}

// The address is derived from side, row and k, where 0 is x1, 1 is m and 2 is c. There is no x1
// reload here, unlike for the clamps, so the user has to press Enter in the x1 box after changing
// m or c.
void DacWritePanel::writeComparator(std::array<forms::Entry*, 8>& boxes, int Index, int keyAscii, dac::ComparatorSide side,
                                    int k)
{
    // The array's index operator does no range check, so the index is tested before it is used.
    if (Index < 0 || Index > 7)
        return;
    writeCode(*boxes[Index], keyAscii, dac::comparatorAddress(side, Index, k), entry::kCode16TooLarge);
}

void DacWritePanel::txtCPLx1_KeyPress(int Index, int KeyAscii) { writeComparator(txtCPLx1, Index, KeyAscii, dac::ComparatorSide::CPL, 0); }
void DacWritePanel::txtCPLM_KeyPress(int Index, int KeyAscii) { writeComparator(txtCPLM, Index, KeyAscii, dac::ComparatorSide::CPL, 1); }
void DacWritePanel::txtCPLC_KeyPress(int Index, int KeyAscii) { writeComparator(txtCPLC, Index, KeyAscii, dac::ComparatorSide::CPL, 2); }
void DacWritePanel::txtCPHx1_KeyPress(int Index, int KeyAscii) { writeComparator(txtCPHx1, Index, KeyAscii, dac::ComparatorSide::CPH, 0); }
void DacWritePanel::txtCPHM_KeyPress(int Index, int KeyAscii) { writeComparator(txtCPHM, Index, KeyAscii, dac::ComparatorSide::CPH, 1); }
void DacWritePanel::txtCPHC_KeyPress(int Index, int KeyAscii) { writeComparator(txtCPHC, Index, KeyAscii, dac::ComparatorSide::CPH, 2); }

// ---- readout ----

void DacWritePanel::outputV()
{
    const float volts = forceVolts({txtFINx1->Text(), txtFINM->Text(), txtFINC->Text(), OFFSETx1_0->Text()},
                                   w_.program().VrefVolts);
    txtOutputV->setText(formatVolts(volts));
}

// ---- ramp ----

void DacWritePanel::rampEntry(forms::Entry& box, int keyAscii, int address, uint32_t maximum, const QString& message)
{
    entry::hexEntryKeyPress(box, keyAscii, w_.program().boxes(), {maximum, std::nullopt, message}, [&](uint32_t value) {
        Program& p = w_.program();
        p.RampWord = spi::word(address, static_cast<int32_t>(value));
        w_.Text1->setText(w_.NumberToHex(p.RampWord, 6));
        w_.SPIout(p.RampWord);
        // The DAC input display shows the ramp word too; DacWord stays the last DAC word.
        w_.paintImage(p.RampWord, &RegisterTabs::DecToBin);
    });
}

// The three ramp boxes differ only in address and limit: FFFF for the end code, 7F for the step
// and FF for the divider. A step of 80 is therefore refused, while the same value is valid for the
// divider.
void DacWritePanel::txtRAMP_KeyPress(int KeyAscii)
{
    rampEntry(*txtRAMP, KeyAscii, ramp::kEnd, 0xFFFF, entry::kCode16TooLarge);
}

void DacWritePanel::txtRampStep_KeyPress(int KeyAscii)
{
    rampEntry(*txtRampStep, KeyAscii, ramp::kStep, 0x7F, kRampStepRange);
}

void DacWritePanel::txtRCLKDiv_KeyPress(int KeyAscii)
{
    rampEntry(*txtRCLKDiv, KeyAscii, ramp::kDivider, 0xFF, kRclkDividerRange);
}

// Sends just the start word. Codes typed into the ramp boxes but not yet entered are not picked up
// here.
void DacWritePanel::cmdENRAMP_Click()
{
    w_.SPIout(ramp::kStartWord);
}

void DacWritePanel::cmdINTRAMP_Click()
{
    w_.SPIout(ramp::kInterruptWord);
}

// The read word has to go out first; USBRead24 then collects the answer, which is shown whole,
// without removing any bits.
void DacWritePanel::cmdReadEnableRamp_Click()
{
    w_.SPIout(ramp::kStatusReadWord);
    const int32_t a = w_.program().board().USBRead24();
    txtRampStatus->setText(w_.NumberToHex(a, 6));
}
