#include "measure/measure_window.h"

#include "app/program.h"
#include "front_panel/front_panel.h"
#include "link/text_routines.h"
#include "registers/main_window.h"
#include "measure/settling.h"
#include "measure/time_run.h"
#include "registers/reference.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

frmMeasure::frmMeasure(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmMeasure"), QStringLiteral("QX7310 Voltage Measurements & QX2716")),
      program_(program)
{
    auto* file = menuBar()->addMenu(QStringLiteral("File"));
    mnuClose = file->addAction(QStringLiteral("Close"), this, [this] { mnuClose_Click(); });
    menuExit = file->addAction(QStringLiteral("Exit"), this, [this] { program_.endProcess(); });
    auto* view = menuBar()->addMenu(QStringLiteral("View"));
    mnuMain = view->addAction(QStringLiteral("QX7310 Main Menu"), this, [this] { program_.frmMAINQX7310().showModeless(); });
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    menuExit->setObjectName(QStringLiteral("menuExit"));
    mnuMain->setObjectName(QStringLiteral("mnuMain"));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);

    auto* settings = new QVBoxLayout;
    grid->addLayout(settings, 0, 0);
    auto* measure = new forms::Frame(central, QStringLiteral("fraMeasure"), QStringLiteral("MEASURE VOLTAGE/CURRENT"));
    auto* ml = new QVBoxLayout(measure);
    cboMeasureVI = new forms::Combo(measure, QStringLiteral("cboMeasureVI"),
                                    {QStringLiteral("Measure Voltage"), QStringLiteral("Measure Current")},
                                    forms::Combo::Typing::Keep);
    cboMeasureVI->Click = [this] { cboMeasureVI_Click(); };
    ml->addWidget(cboMeasureVI);
    settings->addWidget(measure);

    auto* vref = new forms::Frame(central, QStringLiteral("fraVref"), QStringLiteral("VREF"));
    auto* vl = new QGridLayout(vref);
    optRef = new forms::OptionGroup(this, QStringLiteral("optRef"));
    vl->addWidget(optRef->add(vref, QStringLiteral("5V"), true), 0, 0);
    vl->addWidget(optRef->add(vref, QStringLiteral("2.5V")), 0, 1);
    vl->addWidget(optRef->add(vref, QStringLiteral("Other")), 0, 2);
    txtVREF = new forms::Entry(vref, QStringLiteral("txtVREF"), QStringLiteral("2"));
    txtVREF->setMaximumWidth(50);
    vl->addWidget(txtVREF, 0, 3);
    vl->addWidget(new QLabel(QStringLiteral("NOTE: VREF selection must match eval board selection."), vref), 1, 0, 1, 4);
    optRef->Click = [this](int index) { optRef_Click(index); };
    settings->addWidget(vref);

    auto* words = new QHBoxLayout;
    words->addWidget(new QLabel(QStringLiteral("WRITE"), central));
    Text1 = new forms::Entry(central, QStringLiteral("Text1"));
    Text1->setMaximumWidth(90);
    words->addWidget(Text1);
    words->addWidget(new QLabel(QStringLiteral("READ"), central));
    lblREADSPI = new forms::Label(central, QStringLiteral("lblREADSPI"), QString());
    lblREADSPI->setFrameShape(QFrame::Panel);
    lblREADSPI->setFrameShadow(QFrame::Sunken);
    lblREADSPI->setMinimumWidth(80);
    words->addWidget(lblREADSPI);
    settings->addLayout(words);
    settings->addStretch(1);

    SSTab1 = new forms::TabControl(central, QStringLiteral("SSTab1"));
    SSTab1->addPage(QStringLiteral("SWEEP VOLTAGE MEASURE CURRENT/VOLTAGE"));
    SSTab1->addPage(QStringLiteral("MEASURE CURRENT/VOLTAGE VERSUS TIME"));
    SSTab1->addPage(QStringLiteral("SETTLING TIMES/RANGE CHANGE TRANSIENTS"));
    grid->addWidget(SSTab1, 0, 1);
    grid->setColumnStretch(1, 1);
    resize(1100, 650);

    timeRun = new TimeRunPanel(*this);
    settling = new SettlingPanel(*this);
}

frmMeasure::~frmMeasure()
{
    delete timeRun;
    delete settling;
}

void frmMeasure::Form_Load()
{
    SSTab1->setTab(0);
    MeasPmuWord = program_.PmuWord;
    optRef_Click(1);
    if (isUnloaded())
        return;
    cboMeasureVI->setListIndex(0);
}

void frmMeasure::optRef_Click(int index)
{
    Program& p = program_;
    p.VrefVolts = referenceVolts(index, txtVREF->Text(), p.VrefVolts);
    if (index == 0) {
        p.frmMain().optRef->select(0);
        p.frmMAINQX7310().optRef->select(0);
    } else {
        p.frmMAINQX7310().optRef->select(index);
        p.frmMain().optRef->select(index);
    }
}

void frmMeasure::cboMeasureVI_Click()
{
    MeasPmuWord &= 0x2FF10;
    switch (cboMeasureVI->ListIndex()) {
    case 0:
        MeasureMode = 0;
        MeasPmuWord |= 0x40;
        break;
    case 1:
        MeasureMode = 1;
        MeasPmuWord |= 0x20;
        break;
    default: break;
    }
    Text1->setText(NumberToHex(MeasPmuWord, 6));
}

void frmMeasure::mnuClose_Click()
{
    unload();
}

QString frmMeasure::NumberToHex(const int32_t& number, int16_t length) const
{
    return boardlink::NumberToHex(number, length);
}
