/*
 * Builds the window that composes two compensation register words, sends them to the device and
 * shows what it answers. The words live in Program; each list, option or check box handler passes
 * the current word through a comp1 or comp2 helper and stores the result, and nothing is sent
 * until a LOAD button is pressed. The READ buttons send a read word and show the answer without
 * changing the stored words or the controls. LOAD and READ repaint a whole bit display, while the
 * mode options and the check boxes set only their own bit. Form_Load must supply the starting
 * words before the handlers are used.
 */
#include "diagnostics/compensation_window.h"

#include "app/field_items.h"
#include "app/program.h"
#include "link/text_routines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace comp2 {

// The position in the list, not the text, is what cboRZ_Click hands to comp2::withRz, so
// reordering the items changes what a choice selects. Eight items fit the three bits Rz0 to Rz2.
QStringList rzItems()
{
    return {QStringLiteral("Rz = 500, Fz = 3.2M"),  QStringLiteral("Rz = 1.6k, Fz = 1M"),
            QStringLiteral("Rz = 5K, Fz = 320k"),   QStringLiteral("Rz = 16k, Fz = 100k"),
            QStringLiteral("Rz = 50k, Fz = 32k"),   QStringLiteral("Rz = 160k, Fz = 10k"),
            QStringLiteral("Rz = 500k, Fz = 3.2k"), QStringLiteral("Rz = 1.6M, Fz = 1K")};
}

QStringList rpItems()
{
    return {QStringLiteral("Rp = 200, Fp = 100MHz"),  QStringLiteral("Rp = 675, Fp = 29MHz"),
            QStringLiteral("Rp = 2280, Fp = 8.7MHzk"), QStringLiteral("Rp = 7700, Fp = 2.6MHz"),
            QStringLiteral("Rp = 26k, Fp = 760kHz"),  QStringLiteral("Rp = 88k, Fp = 220kHz"),
            QStringLiteral("Rp = 296k, Fp = 67kHz"),  QStringLiteral("Rz = 1M, Fz = 20KHz")};
}

// Four items fit the two bits GM1 and GM0; here too the position is what counts.
QStringList gmItems()
{
    return {QStringLiteral("gm = 40uA/V, GBW = 64kHz"), QStringLiteral("gm = 80uA/V, GBW = 130kHz"),
            QStringLiteral("gm = 400uA/V, GBW = 640kHz"), QStringLiteral("gm = 10000uA/V, GBW = 1.6MHz")};
}

}  // namespace comp2


namespace {

// The list index is the bit number. Only entries 0 to 15 are replaced, so the register address
// bits above them keep the labels from addressLabels(). For i = 3 the loop names bit 15 CDUT3 and
// bit 11 ESR3.
QStringList comp1Labels()
{
    QStringList labels = forms::BitDisplay::addressLabels();
    for (int i = 0; i < 4; ++i) {
        labels[12 + i] = QStringLiteral("CDUT%1").arg(i);
        labels[8 + i] = QStringLiteral("ESR%1").arg(i);
    }
    labels[7] = QStringLiteral("SAFEMODE");
    for (int bit = 0; bit <= 6; ++bit)
        labels[bit] = QStringLiteral("D%1").arg(bit);
    return labels;
}

QStringList comp2Labels()
{
    QStringList labels = forms::BitDisplay::addressLabels();
    labels[15] = QStringLiteral("MANUAL");
    // For i = 2 this names bit 14 Rz2, bit 11 Rp2 and bit 6 CF2. The Cc labels below run the other
    // way, Cc1 at bit 3 down to Cc3 at bit 1, which ccSwitch relies on.
    for (int i = 0; i < 3; ++i) {
        labels[12 + i] = QStringLiteral("Rz%1").arg(i);
        labels[9 + i] = QStringLiteral("Rp%1").arg(i);
        labels[4 + i] = QStringLiteral("CF%1").arg(i);
    }
    labels[8] = QStringLiteral("GM1");
    labels[7] = QStringLiteral("GM0");
    labels[3] = QStringLiteral("Cc1");
    labels[2] = QStringLiteral("Cc2");
    labels[1] = QStringLiteral("Cc3");
    labels[0] = QStringLiteral("D0");
    return labels;
}

}  // namespace

// Creates the controls, then connects their Click handlers at the end, when the widgets those
// handlers use exist: Option1_Click, for one, needs the schematic. The widgets belong to their Qt
// parents, so the pointers kept in the class are not to be deleted.
frmCompensation::frmCompensation(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmCompensation"), QStringLiteral("QX7310 COMPENSATION REGISTERS")),
      program_(program)
{
    using Typing = forms::Combo::Typing;

    mnuClose = menuItem("File", "mnuClose", "Close", [this] { mnuClose_Click(); });
    mnuEnd = menuItem("File", "mnuEnd", "Exit", [this] { mnuEnd_Click(); });
    mnuSweepM = menuItem("View", "mnuSweepM", "Sweep Voltage Measurements", [this] { mnuSweepM_Click(); });
    mnuDiag = menuItem("View", "mnuDiag", "Diagnostic Functions", [this] { mnuDiag_Click(); });
    mnuMain = menuItem("View", "mnuMain", "QX7310 Main Menu", [this] { mnuMain_Click(); });
    mnuAbout = menuItem("Help", "mnuAbout", "About", [this] { mnuAbout_Click(); });

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    // ---- word boxes and the window's buttons ----
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    auto* words = new forms::Frame(central, QStringLiteral("fraWords"), QString());
    auto* wordRow = new QHBoxLayout(words);
    wordRow->addWidget(new QLabel(QStringLiteral("WRITE"), words));
    Text1 = new forms::Entry(words, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFixedWidth(90);
    wordRow->addWidget(Text1);
    wordRow->addSpacing(12);
    wordRow->addWidget(new QLabel(QStringLiteral("READ"), words));
    lblREADSPI = new forms::Label(words, QStringLiteral("lblREADSPI"), QString());
    lblREADSPI->setFrameShape(QFrame::Panel);
    lblREADSPI->setFrameShadow(QFrame::Sunken);
    lblREADSPI->setFixedWidth(90);
    wordRow->addWidget(lblREADSPI);
    top->addWidget(words);
    top->addStretch(1);
    cmdRESET = new forms::Button(central, QStringLiteral("cmdRESET"), QStringLiteral("RESET QX7310"),
                                 [this] { cmdRESET_Click(); });
    top->addWidget(cmdRESET);
    cmdEXIT = new forms::Button(central, QStringLiteral("cmdEXIT"), QStringLiteral("EXIT"), [this] { cmdEXIT_Click(); });
    top->addWidget(cmdEXIT);

    SSTab1 = new forms::TabControl(central, QStringLiteral("SSTab1"));
    column->addWidget(SSTab1, 1);
    QWidget* page0 = SSTab1->addPage(QStringLiteral("COMPENSATION REGISTER 1"));
    QWidget* page1 = SSTab1->addPage(QStringLiteral("COMPENSATION REGISTER 2"));

    // ---- tab 0: compensation register 1 ----
    auto* col0 = new QVBoxLayout(page0);
    auto* row0 = new QHBoxLayout;
    col0->addLayout(row0);
    auto* mode = new forms::Frame(page0, QStringLiteral("fraMode"), QString());
    auto* m = new QGridLayout(mode);
    // The order of the add calls gives the index that Option2_Click receives: 0 for safe mode, 1
    // for automatic compensation.
    Option2 = new forms::OptionGroup(this, QStringLiteral("Option2"));
    m->addWidget(Option2->add(mode, QStringLiteral("SAFE MODE"), true), 0, 0, 1, 2);
    m->addWidget(Option2->add(mode, QStringLiteral("AUTO COMPENSATION MODE")), 1, 0, 1, 2);
    cboRC = new forms::Combo(mode, QStringLiteral("cboRC"), comp1::esrItems(), Typing::Keep, QStringLiteral("Choose ESR"));
    m->addWidget(cboRC, 2, 0);
    lblMilli = new forms::Label(mode, QStringLiteral("lblMilli"), QStringLiteral("m"));
    lblOhm = new forms::Label(mode, QStringLiteral("lblOhm"), QString(QChar(0x03A9)));
    // Zero spacing makes the two labels read as one unit, milliohm.
    auto* esrUnit = new QHBoxLayout;
    esrUnit->setSpacing(0);
    esrUnit->addWidget(lblMilli);
    esrUnit->addWidget(lblOhm);
    esrUnit->addStretch(1);
    m->addLayout(esrUnit, 2, 1);
    cboCR = new forms::Combo(mode, QStringLiteral("cboCR"), comp1::capacitanceItems(), Typing::Keep,
                             QStringLiteral("Choose Load Capacitance, CR"));
    m->addWidget(cboCR, 3, 0);
    lblMicroFarad = new forms::Label(mode, QStringLiteral("lblMicroFarad"), QStringLiteral("uF"));
    m->addWidget(lblMicroFarad, 3, 1);
    for (forms::Combo* list : {cboRC, cboCR})
        list->setMinimumContentsLength(26);
    auto* buttons1 = new QHBoxLayout;
    cmdWriteCOMP1 = new forms::Button(mode, QStringLiteral("cmdWriteCOMP1"), QStringLiteral("LOAD COMP 1"),
                                      [this] { cmdWriteCOMP1_Click(); });
    cmdREADC1 = new forms::Button(mode, QStringLiteral("cmdREADC1"), QStringLiteral("READ COMP1"),
                                  [this] { cmdREADC1_Click(); });
    buttons1->addWidget(cmdWriteCOMP1);
    buttons1->addWidget(cmdREADC1);
    buttons1->addStretch(1);
    m->addLayout(buttons1, 4, 0, 1, 2);
    m->setRowStretch(5, 1);
    row0->addWidget(mode);
    picLoad = new LoadPicture(page0);
    row0->addWidget(picLoad);
    row0->addStretch(1);
    auto* frame1 = new forms::Frame(page0, QStringLiteral("fraCP1"), QStringLiteral("COMPENSATION REGISTER 1"));
    auto* frame1Layout = new QVBoxLayout(frame1);
    // Each group gives a title, its highest bit and its lowest bit. The groups follow one another
    // from 22 down to 0 without gap or overlap and must agree with the bit numbers in comp1Labels.
    txtCP1 = new forms::BitDisplay(frame1, QStringLiteral("txtCP1"), comp1Labels(),
                                   {{QStringLiteral("REGISTER ADDRESS"), 22, 16},
                                    {QStringLiteral("CDUT"), 15, 12},
                                    {QStringLiteral("DUTALM"), 11, 8},
                                    {QStringLiteral("SAFEMODE"), 7, 7},
                                    {QStringLiteral("UNUSED DATA BITS"), 6, 0}});
    frame1Layout->addWidget(txtCP1, 0, Qt::AlignLeft);
    col0->addWidget(frame1);
    col0->addStretch(1);

    // ---- tab 1: compensation register 2 ----
    auto* col1 = new QVBoxLayout(page1);
    auto* row1 = new QHBoxLayout;
    col1->addLayout(row1);
    chkManualMode = new forms::Check(page1, QStringLiteral("chkManualMode"), QStringLiteral("ENABLE MANUAL COMPENSATION MODE"));
    row1->addWidget(chkManualMode);
    row1->addSpacing(16);
    auto* lists = new QGridLayout;
    row1->addLayout(lists);
    cboRZ = new forms::Combo(page1, QStringLiteral("cboRZ"), comp2::rzItems(), Typing::Keep, QStringLiteral("Choose Rz"));
    cboRp = new forms::Combo(page1, QStringLiteral("cboRp"), comp2::rpItems(), Typing::Keep, QStringLiteral("Choose Rp"));
    cboGM = new forms::Combo(page1, QStringLiteral("cboGM"), comp2::gmItems(), Typing::Keep, QStringLiteral("Choose gm"));
    lists->addWidget(new QLabel(QStringLiteral("Rz"), page1), 0, 0);
    lists->addWidget(cboRZ, 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Rp"), page1), 1, 0);
    lists->addWidget(cboRp, 1, 1);
    lists->addWidget(new QLabel(QStringLiteral("gm"), page1), 2, 0);
    lists->addWidget(cboGM, 2, 1);
    for (forms::Combo* list : {cboRZ, cboRp, cboGM})
        list->setMinimumContentsLength(28);
    row1->addSpacing(16);
    auto* buttons2 = new QVBoxLayout;
    cmdWriteCOMP2 = new forms::Button(page1, QStringLiteral("cmdWriteCOMP2"), QStringLiteral("LOAD COMP 2"),
                                      [this] { cmdWriteCOMP2_Click(); });
    cmdREADC2 = new forms::Button(page1, QStringLiteral("cmdREADC2"), QStringLiteral("READ COMP2"),
                                  [this] { cmdREADC2_Click(); });
    buttons2->addWidget(cmdWriteCOMP2);
    buttons2->addWidget(cmdREADC2);
    buttons2->addStretch(1);
    row1->addLayout(buttons2);
    row1->addStretch(1);

    schematic = new CompensationSchematic(page1);
    col1->addWidget(schematic, 0, Qt::AlignLeft);
    // The boxes are children of the schematic, so their positions are in the drawing's own pixels
    // and they move with it. No layout manages them, which is why each needs adjustSize and move.
    chkCc1 = new forms::Check(schematic, QStringLiteral("chkCc1"), QString());
    chkCc2 = new forms::Check(schematic, QStringLiteral("chkCc2"), QString());
    chkCc3 = new forms::Check(schematic, QStringLiteral("chkCc3"), QString());
    forms::Check* const boxes[3] = {chkCc1, chkCc2, chkCc3};
    for (int k = 1; k <= 3; ++k) {
        forms::Check* box = boxes[k - 1];
        box->setToolTip(QStringLiteral("Cc%1").arg(k));
        box->adjustSize();
        box->move(schematic->ccBoxPlace(k));
    }
    Option1 = new forms::OptionGroup(this, QStringLiteral("Option1"));
    for (int k = 0; k <= 6; ++k) {
        // Index 6 is NONE. The index goes to both cfOptionPlace and, on a click, Option1_Click, so
        // the options must be added in this order.
        QRadioButton* option =
            Option1->add(schematic, k < 6 ? QStringLiteral("CF%1").arg(k) : QStringLiteral("NONE"));
        option->adjustSize();
        option->move(schematic->cfOptionPlace(k));
    }
    col1->addStretch(1);
    auto* frame2 = new forms::Frame(page1, QStringLiteral("fraCP2"), QStringLiteral("COMPENSATION REGISTER 2"));
    auto* frame2Layout = new QVBoxLayout(frame2);
    txtCP2 = new forms::BitDisplay(frame2, QStringLiteral("txtCP2"), comp2Labels(),
                                   {{QStringLiteral("REGISTER ADDRESS"), 22, 16},
                                    {QStringLiteral("MANUAL"), 15, 15},
                                    {QStringLiteral("Rz"), 14, 12},
                                    {QStringLiteral("Rp"), 11, 9},
                                    {QStringLiteral("GM"), 8, 7},
                                    {QStringLiteral("CF"), 6, 4},
                                    {QStringLiteral("CcX"), 3, 1},
                                    {QStringLiteral("UNUSED DATA BITS"), 0, 0}});
    frame2Layout->addWidget(txtCP2, 0, Qt::AlignLeft);
    col1->addWidget(frame2);

    cboCR->Click = [this] { cboCR_Click(); };
    cboRC->Click = [this] { cboRC_Click(); };
    Option2->Click = [this](int index) { Option2_Click(index); };
    chkManualMode->Click = [this] { chkManualMode_Click(); };
    cboRZ->Click = [this] { cboRZ_Click(); };
    cboRp->Click = [this] { cboRp_Click(); };
    cboGM->Click = [this] { cboGM_Click(); };
    Option1->Click = [this](int index) { Option1_Click(index); };
    chkCc1->Click = [this] { chkCc1_Click(); };
    chkCc2->Click = [this] { chkCc2_Click(); };
    chkCc3->Click = [this] { chkCc3_Click(); };

    // The window opens on the register 2 tab.
    SSTab1->setTab(1);
}

// The handlers change the words one field at a time and need this starting point. The automatic
// controls start disabled to match the SAFE MODE option.
void frmCompensation::Form_Load()
{
    Program& p = program_;
    p.Comp1Word = comp1::kStartWord;
    p.Comp2Word = comp2::kStartWord;
    setAutomaticControls(false);
}

void frmCompensation::setAutomaticControls(bool enabled)
{
    // The element type is spelled out because the pointers are of different classes and a plain
    // brace list would not deduce a common one. The LOAD and READ buttons are not in the list and
    // stay usable in safe mode.
    for (QWidget* widget : std::initializer_list<QWidget*>{cboRC, cboCR, lblMilli, lblOhm, lblMicroFarad})
        widget->setEnabled(enabled);
}

void frmCompensation::showWord(int32_t word)
{
    Text1->setText(text::HexPad(word, 6));
}

// ---- bit displays ----

void frmCompensation::DecToBinComp1(int32_t& word) { txtCP1->paint(word, 9000000); }
// The word arrives by non-const reference, so the caller's variable is open to change. The LOAD
// handlers therefore keep a copy and put it back, and the READ handlers pass a local.
void frmCompensation::DecToBinComp2(int32_t& word) { txtCP2->paint(word, 0x20000000); }

// ---- compensation register 1 ----

void frmCompensation::cboCR_Click()
{
    Program& p = program_;
    // The old word goes in and the new one replaces it, so choices made in the different register
    // 1 controls build up in a single word until LOAD COMP 1 sends it.
    p.Comp1Word = comp1::withCapacitance(p.Comp1Word, cboCR->ListIndex());
    showWord(p.Comp1Word);
}

void frmCompensation::cboRC_Click()
{
    Program& p = program_;
    p.Comp1Word = comp1::withEsr(p.Comp1Word, cboRC->ListIndex());
    showWord(p.Comp1Word);
}

// Index 1 enables the ESR and capacitance controls, index 0 greys them out. Only bit 7 of the
// display is updated at once; the rest waits for the next LOAD or READ.
void frmCompensation::Option2_Click(int index)
{
    Program& p = program_;
    p.Comp1Word = comp1::withCompensationMode(p.Comp1Word, index);
    const bool automatic = index == 1;
    txtCP1->setBit(7, automatic);
    setAutomaticControls(automatic);
    showWord(p.Comp1Word);
}

// ---- compensation register 2 ----

void frmCompensation::chkManualMode_Click()
{
    Program& p = program_;
    const bool on = chkManualMode->Value() == 1;
    p.Comp2Word = comp2::withManual(p.Comp2Word, on);
    txtCP2->setBit(15, on);
}

void frmCompensation::cboRZ_Click()
{
    Program& p = program_;
    p.Comp2Word = comp2::withRz(p.Comp2Word, cboRZ->ListIndex());
    showWord(p.Comp2Word);
}

void frmCompensation::cboRp_Click()
{
    Program& p = program_;
    p.Comp2Word = comp2::withRp(p.Comp2Word, cboRp->ListIndex());
    showWord(p.Comp2Word);
}

void frmCompensation::cboGM_Click()
{
    Program& p = program_;
    p.Comp2Word = comp2::withGm(p.Comp2Word, cboGM->ListIndex());
    showWord(p.Comp2Word);
}

// Records the CF choice and redraws the switches to match. For index 2 the loop first opens all
// six, then SWclosed[2] is shown and SWopen[2] hidden. The loop is needed because the previous
// choice is not remembered.
void frmCompensation::Option1_Click(int index)
{
    Program& p = program_;
    p.Comp2Word = comp2::withCf(p.Comp2Word, index);
    CompensationSchematic& s = *schematic;
    for (int k = 0; k < 6; ++k) {
        s.SWclosed[k].setVisible(false);
        s.SWopen[k].setVisible(true);
    }
    // NONE arrives as 6, past the end of the six-element arrays; the check skips it and leaves all
    // switches open.
    if (index >= 0 && index <= 5) {
        s.SWclosed[index].setVisible(true);
        s.SWopen[index].setVisible(false);
    }
    showWord(p.Comp2Word);
}

// Common path of the three Cc check boxes: k picks the field in the word and the cell in the
// display, and the two lines always get opposite visibility. The cell is 4 - k because the bits
// run backwards: Cc1 is bit 3, Cc2 bit 2, Cc3 bit 1.
void frmCompensation::ccSwitch(forms::Check* box, int k, SwitchLine& closed, SwitchLine& open)
{
    Program& p = program_;
    const bool on = box->Value() == 1;
    p.Comp2Word = comp2::withCc(p.Comp2Word, k, on);
    closed.setVisible(on);
    open.setVisible(!on);
    txtCP2->setBit(4 - k, on);
    showWord(p.Comp2Word);
}

// The box, the number and the pair of lines must belong to the same capacitor; nothing in ccSwitch
// checks that they do.
void frmCompensation::chkCc1_Click() { ccSwitch(chkCc1, 1, schematic->cc1ON, schematic->Cc1off); }
void frmCompensation::chkCc2_Click() { ccSwitch(chkCc2, 2, schematic->cc2on, schematic->cc2off); }
void frmCompensation::chkCc3_Click() { ccSwitch(chkCc3, 3, schematic->cc3on, schematic->cc3off); }

// ---- LOAD and READ ----

void frmCompensation::cmdWriteCOMP1_Click()
{
    Program& p = program_;
    const int32_t word = p.Comp1Word;
    p.SPIout(word);
    // If the window has been unloaded by the time SPIout returns, the handler must stop before it
    // touches the display.
    if (isUnloaded())
        return;
    // Painting gets Comp1Word itself by reference; the saved copy makes sure the stored word is
    // the same afterwards.
    p.SavedWord = p.Comp1Word;
    DecToBinComp1(p.Comp1Word);
    p.Comp1Word = p.SavedWord;
}

void frmCompensation::cmdWriteCOMP2_Click()
{
    Program& p = program_;
    // Text1 may still show a read word or the register 1 word, so the word about to be sent is
    // shown first. The READ label is cleared so that an old answer does not stand beside it.
    showWord(p.Comp2Word);
    lblREADSPI->setCaption(QString());
    const int32_t word = p.Comp2Word;
    p.SPIout(word);
    if (isUnloaded())
        return;
    p.SavedWord = p.Comp2Word;
    DecToBinComp2(p.Comp2Word);
    p.Comp2Word = p.SavedWord;
}

// The read word has to go out before USBRead24 fetches the answer. The answer goes only to the
// READ label and the bit display; Comp1Word keeps the user's choices, so a later LOAD still sends
// those. Text1 then shows the read word, not Comp1Word.
void frmCompensation::cmdREADC1_Click()
{
    Program& p = program_;
    const int32_t readWord = comp1::kReadWord;
    p.SPIout(readWord);
    if (isUnloaded())
        return;
    int32_t answer = p.board().USBRead24();
    lblREADSPI->setCaption(text::HexPad(answer, 6));
    showWord(readWord);
    DecToBinComp1(answer);
}

void frmCompensation::cmdREADC2_Click()
{
    Program& p = program_;
    const int32_t readWord = comp2::kReadWord;
    p.SPIout(readWord);
    if (isUnloaded())
        return;
    // A local is enough here: the caption is made from it first, and painting is its last use, so
    // no saved copy is needed.
    int32_t answer = p.board().USBRead24();
    lblREADSPI->setCaption(text::HexPad(answer, 6));
    showWord(readWord);
    DecToBinComp2(answer);
}

// Requests a reset from the board and shows zeros in the WRITE box. Comp1Word, Comp2Word and the
// controls are not touched here, so the next LOAD sends the word as it was composed before.
void frmCompensation::cmdRESET_Click()
{
    program_.board().request(boardlink::req::Reset);
    Text1->setText(QStringLiteral("000000"));
}

// ---- window and menus ----

void frmCompensation::cmdEXIT_Click() { program_.endProcess(); }
void frmCompensation::mnuEnd_Click() { program_.endProcess(); }
// Closes this window only, whereas both exit handlers above end the whole process.
void frmCompensation::mnuClose_Click() { unload(); }
void frmCompensation::mnuAbout_Click() { program_.show(FormId::frmAbout); }
void frmCompensation::mnuDiag_Click() { program_.show(FormId::frmDIAG); }
void frmCompensation::mnuMain_Click() { program_.show(FormId::frmMAINQX7310); }
void frmCompensation::mnuSweepM_Click() { program_.show(FormId::frmMeasure); }
