/*
 * Reads DAC and ramp registers back from the device and shows their codes. The selector lists do
 * not read anything themselves: their handlers turn the chosen index into a read word stored in
 * Program and preview it in Text1. A read button reruns the handlers of its lists, sends the
 * resulting word with SPIout, fetches the answer with USBRead24 and fills the code box. For the
 * comparator DACs the word grows in stages, from base to range to register, so those handlers
 * depend on each other's results. The panel also listens to the write panel's tabs to load the FIN
 * x1 code there.
 */
#include "registers/dac_read.h"

#include "app/program.h"
#include "registers/dac_write.h"
#include "registers/register_tabs.h"
#include "words/dac.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// These read words are worked out at compile time; the list handlers add whole address steps to
// the bases.
constexpr int32_t kCplBase = spi::readWord(dac::kCplX1);
constexpr int32_t kCphBase = spi::readWord(dac::kCphX1);
// The voltage range has its own words because cboCurrentRange_Click does not reach it by adding
// rows to the base.
constexpr int32_t kCplVoltageRange = spi::readWord(dac::kCplVoltageX1);
constexpr int32_t kCphVoltageRange = spi::readWord(dac::kCphVoltageX1);
// Distance between the same register of two neighbouring current ranges.
constexpr int32_t kRowStep = spi::addressBits(dac::kRowStride);
// One register further, which is how x1, m and c follow each other.
constexpr int32_t kNextRegister = spi::addressBits(1);
constexpr int32_t kClampBase = spi::readWord(dac::kCllX1);
constexpr int32_t kOffsetRead = spi::readWord(dac::kOffset);
constexpr int32_t kFinX1Read = spi::readWord(dac::kFinX1);
constexpr int32_t kRampEndRead = spi::readWord(ramp::kEnd);
constexpr int32_t kRampStepRead = spi::readWord(ramp::kStep);
constexpr int32_t kRampDividerRead = spi::readWord(ramp::kDivider);
// The order must match the items of cboDAC, whose index picks the entry.
constexpr int32_t kDacReadWords[] = {spi::readWord(dac::kFinX1), spi::readWord(dac::kFinM), spi::readWord(dac::kFinC),
                                     spi::readWord(dac::kOsd), spi::readWord(dac::kDgs)};

forms::Entry* readBox(QWidget* parent, const QString& name)
{
    auto* box = new forms::Entry(parent, name);
    box->setReadOnly(true);
    // Wide enough for six hex digits, the length the read codes are formatted to, plus the frame.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 18);
    return box;
}

forms::Combo* selector(QWidget* parent, const QString& name, const QStringList& items, const QString& design)
{
    auto* list = new forms::Combo(parent, name, items, forms::Combo::Typing::Keep, design);
    // Together with the size policy this bases the width on twelve characters instead of the
    // longest item, so long entries do not stretch the frame.
    list->setMinimumContentsLength(12);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

}  // namespace

// Takes the expected address off the answer and accepts the rest only from 0 to widest; otherwise
// it falls back to the data bits. For address 2 and widest 0xFFFF, 0x028000 gives 0x8000, while
// 0x008000 goes negative and 0x828000 leaves 0x808000, so both of these fall back.
int32_t answerLessAddress(int32_t answer, int address, int32_t widest)
{
    const int32_t code = answer - spi::addressBits(address);
    return code < 0 || code > widest ? spi::data(answer) : code;
}

DacReadPanel::DacReadPanel(RegisterTabs& window, DacWritePanel& dac) : w_(window), dac_(dac)
{
    QWidget* page = w_.page(9);
    auto* area = new QWidget(page);
    area->setObjectName(QStringLiteral("dacReadArea"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    // Comparator DACs: side, row, register of the row.
    auto* comp = new forms::Frame(area, QStringLiteral("fraCompDacs"), QStringLiteral("COMPARATOR DACs"));
    auto* compLayout = new QGridLayout(comp);
    // The design text stands until an item is chosen, so the handlers have to cope with an index
    // that matches no item.
    cboCOMPDACs = selector(comp, QStringLiteral("cboCOMPDACs"), {QStringLiteral("CPL"), QStringLiteral("CPH")},
                           QStringLiteral("CPL DAC"));
    // The order is part of the address calculation: cboCurrentRange_Click multiplies index 1 to 6
    // by the row step, so a range inserted in the middle would shift the registers read.
    cboCurrentRange = selector(comp, QStringLiteral("cboCurrentRange"),
                               {QStringLiteral("5uA"), QStringLiteral("25uA"), QStringLiteral("250uA"),
                                QStringLiteral("2.5mA"), QStringLiteral("25mA"), QStringLiteral("Ext1 Range"),
                                QStringLiteral("Ext2 Range"), QStringLiteral("Voltage Range")},
                               QStringLiteral("5uA"));
    Combo2 = selector(comp, QStringLiteral("Combo2"), {QStringLiteral("x1 "), QStringLiteral("m"), QStringLiteral("c")},
                      QStringLiteral("x1"));
    cmdREADCOMPDACs = new forms::Button(comp, QStringLiteral("cmdREADCOMPDACs"), QStringLiteral("READ COMPARATOR DACs"),
                                        [this] { cmdREADCOMPDACs_Click(); });
    txtDACcomp = readBox(comp, QStringLiteral("txtDACcomp"));
    compLayout->addWidget(cboCOMPDACs, 0, 0);
    compLayout->addWidget(cboCurrentRange, 0, 1);
    compLayout->addWidget(Combo2, 0, 2);
    compLayout->addWidget(cmdREADCOMPDACs, 1, 0, 1, 2);
    compLayout->addWidget(new QLabel(QStringLiteral("DAC CODE"), comp), 2, 0, Qt::AlignRight);
    compLayout->addWidget(txtDACcomp, 2, 1, Qt::AlignLeft);
    grid->addWidget(comp, 0, 0);

    auto* clamp = new forms::Frame(area, QStringLiteral("fraClampDacs"), QStringLiteral("CLAMP DACs"));
    auto* clampLayout = new QGridLayout(clamp);
    // The six entries follow the register order from CLL x1 upwards, since cboCLAMPS_Click adds
    // the index to the address.
    cboCLAMPS = selector(clamp, QStringLiteral("cboCLAMPS"),
                         {QStringLiteral("CLL DAC x1"), QStringLiteral("CLL DAC m"), QStringLiteral("CLL DAC c"),
                          QStringLiteral("CLH DAC x1"), QStringLiteral("CLH DAC m"), QStringLiteral("CLH DAC c")},
                         QStringLiteral("CLL DAC x1"));
    cmdREADCLAMPDACs = new forms::Button(clamp, QStringLiteral("cmdREADCLAMPDACs"), QStringLiteral("READ CLAMP DACs"),
                                         [this] { cmdREADCLAMPDACs_Click(); });
    txtDACC = readBox(clamp, QStringLiteral("txtDACC"));
    clampLayout->addWidget(cboCLAMPS, 0, 0, 1, 2);
    clampLayout->addWidget(cmdREADCLAMPDACs, 1, 0, 1, 2);
    clampLayout->addWidget(new QLabel(QStringLiteral("DAC CODE"), clamp), 2, 0, Qt::AlignRight);
    clampLayout->addWidget(txtDACC, 2, 1);
    clampLayout->setColumnStretch(2, 1);
    grid->addWidget(clamp, 0, 1);

    auto* fin = new forms::Frame(area, QStringLiteral("fraFinAuxDacs"), QStringLiteral("FIN + AUX DACS"));
    auto* finLayout = new QGridLayout(fin);
    cboDAC = selector(fin, QStringLiteral("cboDAC"),
                      {QStringLiteral("FIN DAC x1"), QStringLiteral("FIN DAC m"), QStringLiteral("FIN DAC c"),
                       QStringLiteral("OSD DAC"), QStringLiteral("DGS DAC")},
                      QStringLiteral("FIN DAC"));
    cmdREADDAC = new forms::Button(fin, QStringLiteral("cmdREADDAC"), QStringLiteral("READ DAC REGISTER"),
                                   [this] { cmdREADDAC_Click(); });
    txtDaccode = readBox(fin, QStringLiteral("txtDaccode"));
    txtOFFSET = readBox(fin, QStringLiteral("txtOFFSET"));
    finLayout->addWidget(cboDAC, 0, 0, 1, 2);
    finLayout->addWidget(cmdREADDAC, 1, 0, 1, 2);
    finLayout->addWidget(new QLabel(QStringLiteral("DAC CODE"), fin), 2, 0, Qt::AlignRight);
    finLayout->addWidget(txtDaccode, 2, 1);
    finLayout->addWidget(new QLabel(QStringLiteral("OFFSET DAC CODE"), fin), 3, 0, Qt::AlignRight);
    finLayout->addWidget(txtOFFSET, 3, 1);
    finLayout->setColumnStretch(2, 1);
    grid->addWidget(fin, 1, 0);

    // Each box stands in the row of the register it shows.
    auto* ramp = new forms::Frame(area, QStringLiteral("fraReadRamp"), QStringLiteral("RAMP FUNCTION"));
    auto* rampLayout = new QGridLayout(ramp);
    txtRRampEnd = readBox(ramp, QStringLiteral("txtRRampEnd"));
    txtRRampStep = readBox(ramp, QStringLiteral("txtRRampStep"));
    txtRRCLKDiv = readBox(ramp, QStringLiteral("txtRRCLKDiv"));
    cmdREADRAMPREGS = new forms::Button(ramp, QStringLiteral("cmdREADRAMPREGS"), QStringLiteral("READ RAMP"),
                                        [this] { cmdREADRAMPREGS_Click(); });
    rampLayout->addWidget(new QLabel(QStringLiteral("RAMP END CODE"), ramp), 0, 0);
    rampLayout->addWidget(txtRRampEnd, 0, 1);
    rampLayout->addWidget(new QLabel(QStringLiteral("RCLK DIVIDER"), ramp), 0, 2);
    // The names of the two boxes are crossed against their labels: txtRRampStep shows the divider
    // and txtRRCLKDiv the step size. cmdREADRAMPREGS_Click fills them the same way, so layout and
    // handler have to be changed together.
    rampLayout->addWidget(txtRRampStep, 0, 3);
    rampLayout->addWidget(cmdREADRAMPREGS, 0, 4);
    rampLayout->addWidget(new QLabel(QStringLiteral("RAMP STEP SIZE"), ramp), 1, 0);
    rampLayout->addWidget(txtRRCLKDiv, 1, 1);
    grid->addWidget(ramp, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    addToPage(page, area);

    cboCOMPDACs->Click = [this] { cboCOMPDACs_Click(); };
    cboCurrentRange->Click = [this] { cboCurrentRange_Click(); };
    Combo2->Click = [this] { Combo2_Click(); };
    cboCLAMPS->Click = [this] { cboCLAMPS_Click(); };
    cboDAC->Click = [this] { cboDAC_Click(); };
    // The tab control belongs to the write panel, which must therefore exist before this one; its
    // Click is taken here so that opening a tab can trigger a read.
    dac_.tabDACS->Click = [this](int previous) { tabDACS_Click(previous); };

    // The answer display names its fields "ADDRESS" and "DATA BITS".
    w_.txtRDAC->setLabel(23, QStringLiteral("R/W"));
    for (int bit = 0; bit <= 15; ++bit)
        w_.txtRDAC->setLabel(bit, QStringLiteral("D%1").arg(bit));
    w_.txtRDAC->renameGroup(QStringLiteral("REGISTER ADDRESS"), QStringLiteral("ADDRESS"));
    w_.txtRDAC->addGroup({QStringLiteral("DATA BITS"), 15, 0});
}

// ---- selector lists ----

void DacReadPanel::cboCOMPDACs_Click()
{
    Program& p = w_.program();
    // CPL is the base when nothing is chosen, and CompSel then keeps its earlier value.
    // CompRangeRead and CompReadWord do not follow until their own handlers run.
    p.CompReadBase = kCplBase;
    switch (cboCOMPDACs->ListIndex()) {
    case 0:
        p.CompReadBase = kCplBase;
        p.CompSel = 0.0f;
        break;
    case 1:
        p.CompReadBase = kCphBase;
        p.CompSel = 1.0f;
        break;
    default: break;
    }
    w_.Text1->setText(w_.NumberToHex(p.CompReadBase, 6));
}

void DacReadPanel::cboCurrentRange_Click()
{
    Program& p = w_.program();
    p.CompRangeRead = p.CompReadBase;
    const int row = cboCurrentRange->ListIndex();
    // Row 0 and no choice both stay on the base itself. Row 3, 2.5mA, adds three row steps, while
    // the voltage row replaces the word altogether and picks its side by CompSel instead of by the
    // base.
    if (row >= 1 && row <= 6)
        p.CompRangeRead += row * kRowStep;
    else if (row == dac::kVoltageRow)
        p.CompRangeRead = p.CompSel == 0.0f ? kCplVoltageRange : kCphVoltageRange;
    w_.Text1->setText(w_.NumberToHex(p.CompRangeRead, 6));
}

void DacReadPanel::Combo2_Click()
{
    Program& p = w_.program();
    const int k = Combo2->ListIndex();
    // Builds on the CompRangeRead left by cboCurrentRange_Click. No choice counts as x1, and c,
    // index 2, lies two registers further.
    p.CompReadWord = p.CompRangeRead + (k >= 0 ? k : 0) * kNextRegister;
    w_.Text1->setText(w_.NumberToHex(p.CompReadWord, 6));
}

void DacReadPanel::cboCLAMPS_Click()
{
    Program& p = w_.program();
    const int k = cboCLAMPS->ListIndex();
    // With nothing chosen the previous read word stays. Index 3, CLH DAC x1, lies three registers
    // above CLL DAC x1.
    if (k >= 0)
        p.ClampReadWord = kClampBase + k * kNextRegister;
    w_.Text1->setText(w_.NumberToHex(p.ClampReadWord, 6));
}

void DacReadPanel::cboDAC_Click()
{
    Program& p = w_.program();
    const int k = cboDAC->ListIndex();
    // Keeps the index inside the five-entry table; without a choice the last word stays and is
    // read again.
    if (k >= 0 && k < 5)
        p.DacReadWord = kDacReadWords[k];
    w_.Text1->setText(w_.NumberToHex(p.DacReadWord, 6));
}

// ---- reads ----

void DacReadPanel::paintAnswer(int32_t answer)
{
    Program& p = w_.program();
    p.SavedWord = answer;
    w_.DecToBinRDAC(p.SavedWord);
}

int32_t DacReadPanel::readInto(int32_t readWord, forms::Entry* codeBox)
{
    // The word must be sent before the answer is fetched, and both happen before any box changes,
    // so the display shows one matching pair of word and answer.
    w_.SPIout(readWord);
    const int32_t a = w_.program().board().USBRead24();
    w_.Text1->setText(w_.NumberToHex(readWord, 6));
    w_.lblREADSPI->setCaption(w_.NumberToHex(a, 6));
    // The code box gets the data bits alone, while lblREADSPI keeps the whole answer including its
    // upper bits.
    codeBox->setText(w_.NumberToHex(spi::data(a), 6));
    paintAnswer(a);
    return a;
}

void DacReadPanel::cmdREADCOMPDACs_Click()
{
    Program& p = w_.program();
    // The row and register come from the lists as they stand, on the last CPL/CPH base.
    cboCurrentRange_Click();
    // Has to follow the range handler because it adds to CompRangeRead. With 25uA and m the word
    // is the base plus one row step plus one register.
    Combo2_Click();
    // Runs once CompReadWord is complete, so it refreshes CompReadBase without altering the word
    // sent below.
    cboCOMPDACs_Click();
    readInto(p.CompReadWord, txtDACcomp);
}

void DacReadPanel::cmdREADCLAMPDACs_Click()
{
    Program& p = w_.program();
    cboCLAMPS_Click();
    readInto(p.ClampReadWord, txtDACC);
}

void DacReadPanel::cmdREADDAC_Click()
{
    Program& p = w_.program();
    cboDAC_Click();
    // The offset is read before the selected DAC so that readInto, coming last, leaves Text1,
    // lblREADSPI and the bit display on the selected register.
    w_.SPIout(kOffsetRead);
    const int32_t a0 = w_.program().board().USBRead24();
    // With this limit a 24-bit answer falls back to its data bits only when it is smaller than the
    // address bits.
    txtOFFSET->setText(w_.NumberToHex(answerLessAddress(a0, dac::kOffset, 0xFFFFFF), 6));
    readInto(p.DacReadWord, txtDaccode);
}

void DacReadPanel::cmdREADRAMPREGS_Click()
{
    boardlink::BoardLink& board = w_.program().board();
    // Each read word is followed by its own USBRead24 before the next one goes out, which keeps
    // every answer with its register.
    w_.SPIout(kRampEndRead);
    int32_t a = board.USBRead24();
    txtRRampEnd->setText(w_.NumberToHex(spi::data(a), 6));
    w_.SPIout(kRampStepRead);
    a = board.USBRead24();
    txtRRCLKDiv->setText(w_.NumberToHex(spi::data(a), 6));
    w_.SPIout(kRampDividerRead);
    a = board.USBRead24();
    // Text1 and lblREADSPI show just the last of the three exchanges, the divider; paintAnswer is
    // not called, so SavedWord is not updated here.
    w_.Text1->setText(w_.NumberToHex(kRampDividerRead, 6));
    w_.lblREADSPI->setCaption(w_.NumberToHex(a, 6));
    txtRRampStep->setText(w_.NumberToHex(spi::data(a), 6));
}

// ---- FIN x1 into the DAC tabs ----

void DacReadPanel::finX1Into(forms::Entry* box)
{
    w_.SPIout(kFinX1Read);
    const int32_t a = w_.program().board().USBRead24();
    // The limit 0xFFFF and the four digits restrict the box to a 16-bit code, unlike the six-digit
    // boxes on the read page.
    box->setText(w_.NumberToHex(answerLessAddress(a, dac::kFinX1, 0xFFFF), 4));
}

void DacReadPanel::tabDACS_Click(int /*previousTab*/)
{
    DacWritePanel& dac = dac_;
    // The current tab is asked from the control because the argument carries the previous one.
    // Tabs other than 0 and 1 cause no read.
    switch (dac.tabDACS->Tab()) {
    case 0:
        dac.txtstart->setText(QString());
        finX1Into(dac.txtstart);
        break;
    case 1: finX1Into(dac.txtFINx1); break;
    default: break;
    }
}
