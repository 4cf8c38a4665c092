/*
 * Builds the window that shows the 24-bit register words and sends them to the board, and brings
 * the device up with its start words. The constructor makes ten tab pages with a bit display on
 * each, then the panels that fill them, then ties shared settings to the same settings in other
 * windows. Form_Load sends the start words and hands the screen over to frmMain. The current words
 * live in Program, so nested handlers work on the same images. Words go out through SPIout, DAC
 * words by way of DACLOAD, and handlers check isUnloaded after calls that may have closed the
 * window.
 */
#include "registers/main_window.h"

#include "app/program.h"
#include "app/reference.h"
#include "link/text_routines.h"
#include "registers/alarm.h"
#include "registers/board_controls.h"
#include "registers/dac_read.h"
#include "registers/dac_write.h"
#include "registers/dps1.h"
#include "registers/dps2.h"
#include "registers/system_control.h"
#include "words/alarm.h"
#include "words/dac.h"
#include "words/dps1.h"
#include "words/dps2.h"
#include "words/system_control.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>

frmMAINQX7310::frmMAINQX7310(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmMAINQX7310"), QStringLiteral("QX7310 MAIN MENU")),
      RegisterTabs(program)
{
    // Every word reaches the device through this window, and its reload writes the start words:
    // closed during a run, it waits hidden until the run is over.
    keepDuringRuns();
    mnuClose = menuItem("File", "mnuClose", "Close", [this] { mnuClose_Click(); });
    mnuExit = menuItem("File", "mnuExit", "Exit", [this] { mnuExit_Click(); });
    mnuMain = menuItem("View", "mnuMain", "Main Menu", [this] { mnuMain_Click(); });
    mnuPOT = menuItem("View", "mnuPOT", "Sweep Voltage Measurements",[this] { mnuPOT_Click(); });
    mnuMeas = menuItem("View", "mnuMeas", "Diagnostic functions",[this] { mnuMeas_Click(); });
    mnuComp = menuItem("View", "mnuComp", "Compensation Registers",[this] { mnuComp_Click(); });
    mnuAbout = menuItem("Help", "mnuAbout", "About", [this] { mnuAbout_Click(); });

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    column->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("WRITE"), central));
    Text1 = new forms::Entry(central, QStringLiteral("Text1"));
    Text1->setMaximumWidth(110);
    top->addWidget(Text1);
    top->addWidget(new QLabel(QStringLiteral("READ"), central));
    lblREADSPI = new forms::Label(central, QStringLiteral("lblREADSPI"), QString());
    lblREADSPI->setFrameShape(QFrame::Panel);
    lblREADSPI->setFrameShadow(QFrame::Sunken);
    lblREADSPI->setMinimumWidth(90);
    lblREADSPI->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    top->addWidget(lblREADSPI, 0, Qt::AlignVCenter);
    // Left empty here, with no margins of its own; the board controls reach it through
    // boardArea().
    boardArea_ = new QWidget(central);
    boardArea_->setObjectName(QStringLiteral("boardArea"));
    new QHBoxLayout(boardArea_);
    boardArea_->layout()->setContentsMargins(0, 0, 0, 0);
    top->addWidget(boardArea_, 1);
    cmdEXIT = new forms::Button(central, QStringLiteral("cmdEXIT"), QStringLiteral("EXIT"), [this] { cmdEXIT_Click(); });
    top->addWidget(cmdEXIT);

    QX7310 = new forms::TabControl(central, QStringLiteral("QX7310"));
    column->addWidget(QX7310, 1);
    // The position in this list is the tab number used by addBitDisplay, page() and the switch in
    // QX7310_Click: 0 to 4 write, 5 to 9 read. Moving a caption means changing those numbers too.
    const QStringList captions = {
        QStringLiteral("WRITE SYSTEM CONTROL REG"), QStringLiteral("WRITE DPS1 REG"),
        QStringLiteral("WRITE DPS2 REG"),           QStringLiteral("ALARM SETUP REG"),
        QStringLiteral("WRITE DAC REG"),            QStringLiteral("READ SYSTEM CONTROL REG"),
        QStringLiteral("READ DPS1 REG"),            QStringLiteral("READ DPS2 REG"),
        QStringLiteral("READ ALARM STATUS"),        QStringLiteral("READ DAC REG")};
    // The stretch has to be in place first. addBitDisplay inserts just before it, and addToPage
    // counts back over both the display and the stretch.
    for (const QString& caption : captions) {
        QWidget* p = QX7310->addPage(caption);
        auto* layout = new QVBoxLayout(p);
        layout->addStretch(1);
    }

    // The displays come before the panels because addToPage inserts at count - 2. On a page
    // holding just the stretch that would be -1, which Qt takes as "append", and the control would
    // land below the stretch.
    txtSYS = addBitDisplay(0, QStringLiteral("txtSYS"), QStringLiteral("SYSTEM CONTROL REGISTER"));
    txtPMU = addBitDisplay(1, QStringLiteral("txtPMU"), QStringLiteral("DPS1 REGISTER"));
    txtDPS2 = addBitDisplay(2, QStringLiteral("txtDPS2"), QStringLiteral("DPS2 REGISTER"));
    txtWALM = addBitDisplay(3, QStringLiteral("txtWALM"), QStringLiteral("ALARM SETUP REGISTER"));
    txtDAC = addBitDisplay(4, QStringLiteral("txtDAC"), QStringLiteral("DAC INPUT REGISTER"));
    txtRSYS = addBitDisplay(5, QStringLiteral("txtRSYS"), QStringLiteral("SYSTEM CONTROL REGISTER"));
    txtRPMU = addBitDisplay(6, QStringLiteral("txtRPMU"), QStringLiteral("DPS1 REGISTER"));
    txtRDPS2 = addBitDisplay(7, QStringLiteral("txtRDPS2"), QStringLiteral("DPS2 REGISTER"));
    txtALM = addBitDisplay(8, QStringLiteral("txtALM"), QStringLiteral("ALARM STATUS REGISTER"));
    txtRDAC = addBitDisplay(9, QStringLiteral("txtRDAC"), QStringLiteral("DAC REGISTER"));

    // The reference choice; the DAC tab places its frame.
    auto* vref = new forms::Frame(page(4), QStringLiteral("fraVREF"), QStringLiteral("VREF"));
    auto* vrefLayout = new QHBoxLayout(vref);
    // optRef_Click passes the option's index unchanged to the optRef twins, so the options here
    // must stand in the same order as in frmMain and frmMeasure.
    optRef = new forms::OptionGroup(this, QStringLiteral("optRef"));
    vrefLayout->addWidget(optRef->add(vref, QStringLiteral("5V"), true));
    vrefLayout->addWidget(optRef->add(vref, QStringLiteral("2.5V")));
    vrefLayout->addWidget(optRef->add(vref, QStringLiteral("Other")));
    // The text is read when an option is clicked, by optRef_Click, and not as it is typed.
    txtVREF = new forms::Entry(vref, QStringLiteral("txtVREF"), QStringLiteral("2"));
    txtVREF->setMaximumWidth(60);
    vrefLayout->addWidget(txtVREF);
    vrefLayout->addWidget(new QLabel(QStringLiteral("V"), vref));
    // Set after the options are added, since optRef_Click ends in outputV(), which goes through
    // dac, and dac is still null at this point.
    optRef->Click = [this](int index) { optRef_Click(index); };

    // Panels are handed this window as RegisterTabs, so the pages, Text1, lblREADSPI and the
    // displays must exist by now. Order matters among them too: dacRead takes *dac and
    // boardControls takes *dps1, so dac and dps1 are made first.
    sys = std::make_unique<SystemControlPanel>(*this);
    dps1 = std::make_unique<Dps1Panel>(*this);
    dps2 = std::make_unique<Dps2Panel>(*this);
    alarm = std::make_unique<AlarmPanel>(*this);
    dac = std::make_unique<DacWritePanel>(*this, vref);
    dacRead = std::make_unique<DacReadPanel>(*this, *dac);
    boardControls = std::make_unique<BoardControlsPanel>(*this, *dps1);

    QX7310->Click = [this](int previous) { QX7310_Click(previous); };
    // Each twin by the pointer its builder holds; a control renamed in code no longer builds.
    using twin::offer;
    // Bound after the panels are made, because each offer dereferences a control that a panel has
    // built.
    program.twins().bind(FormId::frmMAINQX7310, {
        offer<twin::tempset>(*sys->tempset),
        offer<twin::MEASOUTG>(*sys->MEASOUTG),
        offer<twin::IMEASG>(*sys->IMEASG),
        offer<twin::chkPD>(*sys->chkPD),
        offer<twin::chkENABLECH>(*dps1->chkENABLECH),
        offer<twin::cboCurrent>(*dps1->cboCurrent),
        offer<twin::cboCompare>(*dps1->cboCompare),
        offer<twin::cboMEASURE>(*dps1->cboMEASURE),
        offer<twin::chkCLAMPEN>(*dps1->chkCLAMPEN),
        offer<twin::cboSysforce>(*dps2->cboSysforce),
        offer<twin::cboSlew>(*dps2->cboSlew),
        offer<twin::chkGPO>(*dps2->chkGPO),
        offer<twin::cboSlave>(*dps2->cboSlave),
        offer<twin::chk10k>(*dps2->chk10k),
        offer<twin::optRef>(*optRef)
    });
    // Wide enough for all ten tab captions without scroll arrows.
    QX7310->setUsesScrollButtons(false);
    // Scaled from the current font, not set to a fixed size: a 10 point font becomes 8.5 points.
    QFont tabFont = QX7310->tabBar()->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.85);
    QX7310->tabBar()->setFont(tabFont);
}

// The cast is unchecked. It holds as long as Program keeps a frmMAINQX7310 under this id.
frmMAINQX7310& frmMAINQX7310::of(Program& program)
{
    return static_cast<frmMAINQX7310&>(program.form(FormId::frmMAINQX7310));
}

// These four boxes belong to the DAC panel, so they can be reached only after the constructor has
// made dac.
forms::Entry& frmMAINQX7310::txtFINx1() { return *dac->txtFINx1; }
forms::Entry& frmMAINQX7310::txtFINM() { return *dac->txtFINM; }
forms::Entry& frmMAINQX7310::txtFINC() { return *dac->txtFINC; }
forms::Entry& frmMAINQX7310::OFFSETx1_0() { return *dac->OFFSETx1_0; }

// Here, where the panels are complete types; they go in reverse order, each before what it uses.
frmMAINQX7310::~frmMAINQX7310() = default;

// Puts a framed bit display on a page that so far ends in its stretch. The frame's object name is
// the display's with "fra" in front, so txtSYS sits in fratxtSYS.
forms::BitDisplay* frmMAINQX7310::addBitDisplay(int tab, const QString& name, const QString& frame)
{
    auto* box = new forms::Frame(page(tab), QStringLiteral("fra") + name, frame);
    auto* layout = new QVBoxLayout(box);
    auto* display = new forms::BitDisplay(box, name, forms::BitDisplay::addressLabels(),
                                          {{QStringLiteral("REGISTER ADDRESS"), 22, 16}});
    layout->addWidget(display);
    auto* pageLayout = static_cast<QVBoxLayout*>(page(tab)->layout());
    // count() - 1 is the index of the stretch, so the frame goes in front of it: with the stretch
    // alone, count is 1 and the frame takes index 0.
    pageLayout->insertWidget(pageLayout->count() - 1, box);
    return display;
}

// ---- start-up ----

void frmMAINQX7310::Form_Load()
{
    // The board requests come before the first word. Each register then goes the same way: store
    // the start word in Program, send it, paint it.
    Program& p = program_;
    boardlink::BoardLink& board = p.board();
    LoadUSB();
    QX7310->setTab(0);
    p.SysWord = sys::kStartWord;
    board.request(boardlink::req::MuxChannel, 1);
    board.request(boardlink::req::MuxOn);
    board.request(boardlink::req::HwInhibitOn);
    SPIout(p.SysWord);
    SPIout(p.SysWord);
    // Painting shifts its argument away, so the word goes through paintImage, which puts it back;
    // a direct call to DecToBinSYS would leave SysWord spoiled for later use.
    paintImage(p.SysWord, &frmMAINQX7310::DecToBinSYS);
    p.PmuWord = dps1::kStartWord;
    SPIout(p.PmuWord);
    paintImage(p.PmuWord, &frmMAINQX7310::DecToBinPMU);
    p.Dps2Word = dps2::kStartWord;
    SPIout(p.Dps2Word);
    paintImage(p.Dps2Word, &frmMAINQX7310::DecToBinDPS2);
    p.AlarmWord = alarmreg::kStartWord;
    SPIout(p.AlarmWord);
    paintImage(p.AlarmWord, &frmMAINQX7310::DecToBinWALM);
    p.CompReadBase = spi::readWord(dac::kCplX1);
    board.request(boardlink::req::MuxOn);
    board.request(boardlink::req::ClampEnableOn);
    // Called as if the 5V option had been clicked, so the reference voltage, the twins in the
    // other windows and the voltage readout start out in agreement.
    optRef_Click(0);
    // The cascade may have closed this window from a nested handler; then there is nothing to show.
    if (isUnloaded())
        return;
    // The sends above left later words in the WRITE box; tab 0 is in front, and its word is
    // SysWord.
    Text1->setText(NumberToHex(p.SysWord, 6));
    hide();
    p.show(FormId::frmMain);
}

void frmMAINQX7310::LoadUSB()
{
    program_.board().LoadUSB(program_.programFolder());
}

// By value: the caller's word goes out, whatever a nested handler does to its image meanwhile.
void frmMAINQX7310::SPIout(int32_t code)
{
    // A handler still running on a window that was closed meanwhile reaches the window as any
    // other caller does: loading it again, start-up and all, before the word goes out.
    if (isUnloaded()) {
        program_.SPIout(code);
        return;
    }
    // Six hex digits cover the 24 bits of a word. The box changes before the write, so it already
    // shows the word while the write is running.
    Text1->setText(NumberToHex(code, 6));
    program_.board().USBWrite24(24, code);
}

QString frmMAINQX7310::ListTextBlock(const forms::ListBox& list) const
{
    return text::ListTextBlock(list);
}

void frmMAINQX7310::DACLOAD(int32_t lx, int32_t dacadd)
{
    Program& p = program_;
    // Leaves before DacWord is touched. of() loads the window again, start-up included, and the
    // call made there then stores and sends the DAC word.
    if (isUnloaded()) {
        of(program_).DACLOAD(lx, dacadd);
        return;
    }
    // The OR joins address and code without a check, so lx must stay within the low 16 bits, below
    // the register address in bits 22 to 16. For example, 0x050000 | 0x8000 gives 0x058000, while
    // a code of 0x10000 or more would alter the address.
    p.DacWord = dacadd | lx;
    Text1->setText(NumberToHex(p.DacWord, 6));
    SPIout(p.DacWord);
    paintImage(p.DacWord, &frmMAINQX7310::DecToBin);
}

// ---- reference voltage ----

void frmMAINQX7310::optRef_Click(int index)
{
    Program& p = program_;
    // Stored before the twins are set, so a handler that runs because of them finds the new
    // voltage.
    p.VrefVolts = referenceVolts(index, txtVREF->Text(), p.VrefVolts);
    p.twins().set(FormId::frmMain, twin::optRef, index);
    p.twins().set(FormId::frmMeasure, twin::optRef, index);
    // Setting the twins can run handlers that close this window; outputV() works on its DAC panel
    // and is skipped then.
    if (isUnloaded())
        return;
    outputV();
}

void frmMAINQX7310::outputV()
{
    dac->outputV();
}

// ---- tabs and menus ----

void frmMAINQX7310::QX7310_Click(int /*previousTab*/)
{
    Program& p = program_;
    // This is what stays in the box for tabs that have no case below: 4, 5, 6 and 9.
    Text1->setText(NumberToHex(p.SysWord, 6));
    switch (QX7310->Tab()) {
    case 0: Text1->setText(NumberToHex(p.SysWord, 6)); break;
    case 1: Text1->setText(NumberToHex(p.PmuWord, 6)); break;
    case 2: Text1->setText(NumberToHex(p.Dps2Word, 6)); break;
    case 3: Text1->setText(NumberToHex(p.AlarmWord, 6)); break;
    case 7: Text1->setText(NumberToHex(p.SysWord, 6)); break;
    // Opening this tab is itself a read request: it runs the alarm panel's read handler as its
    // button would.
    case 8: alarm->READCOMP_Click(); break;
    default: break;
    }
}

// Unloads this window alone, whereas mnuExit_Click and cmdEXIT_Click end the whole process.
void frmMAINQX7310::mnuClose_Click() { unload(); }
void frmMAINQX7310::mnuExit_Click() { program_.endProcess(); }
void frmMAINQX7310::cmdEXIT_Click() { program_.endProcess(); }
void frmMAINQX7310::mnuMain_Click() { program_.show(FormId::frmMain); }
void frmMAINQX7310::mnuPOT_Click() { program_.show(FormId::frmMeasure); }
void frmMAINQX7310::mnuMeas_Click() { program_.show(FormId::frmDIAG); }
void frmMAINQX7310::mnuComp_Click() { program_.show(FormId::frmCompensation); }
void frmMAINQX7310::mnuAbout_Click() { program_.show(FormId::frmAbout); }
