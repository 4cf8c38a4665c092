#include "front_panel/front_panel.h"

#include "app/program.h"
#include "front_panel/dps2_comp_twins.h"
#include "front_panel/system_dps1_twins.h"
#include "link/text_routines.h"
#include "measure/measure_window.h"
#include "registers/dps1.h"
#include "registers/main_window.h"
#include "registers/reference.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

struct RangeRow {
    const char* full;
    const char* halved;
    const char* unit;
};

const RangeRow kRanges[7] = {
    {"±5uA Current Range", "±2.5uA Current Range", "uA"},
    {"±25uA Current Range", "±12.5uA Current Range", "uA"},
    {"±250uA Current Range", "±125uA Current Range", "uA"},
    {"±2.5mA Current Range", "±1.25mA Current Range", "mA"},
    {"±25mA Current Range", "±12.5mA Current Range", "mA"},
    {"±EXT2 Current Range", "±EXT2 Current Range", "A"},
    {"±EXT1 Current Range", "±EXT1 Current Range", "A"},
};

}  // namespace

QStringList fullRangeNames()
{
    QStringList names;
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

frmMain::frmMain(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmMain"), QStringLiteral("QX7310 Main Menu")),
      program_(program)
{
    auto* file = menuBar()->addMenu(QStringLiteral("File"));
    mnuExit = file->addAction(QStringLiteral("Exit"), this, [this] { program_.endProcess(); });
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);

    auto* words = new QHBoxLayout;
    words->addWidget(new QLabel(QStringLiteral("Write"), central));
    txtWrite = new forms::Entry(central, QStringLiteral("txtWrite"));
    txtWrite->setMaximumWidth(90);
    words->addWidget(txtWrite);
    words->addWidget(new QLabel(QStringLiteral("Read"), central));
    txtRead = new forms::Entry(central, QStringLiteral("txtRead"));
    txtRead->setMaximumWidth(90);
    words->addWidget(txtRead);
    words->addStretch(1);
    grid->addLayout(words, 0, 0, 1, 2);

    fraCompensation = new forms::Frame(central, QStringLiteral("fraCompensation"), QStringLiteral("COMPENSATION"));
    fraOtherSettings = new forms::Frame(central, QStringLiteral("fraOtherSettings"), QStringLiteral("OTHER SETTINGS"));
    fraForceAndMeasure = new forms::Frame(central, QStringLiteral("fraForceAndMeasure"), QStringLiteral("FORCE AND MEASURE"));
    new QVBoxLayout(fraCompensation);
    new QVBoxLayout(fraOtherSettings);
    auto* force = new QVBoxLayout(fraForceAndMeasure);
    grid->addWidget(fraOtherSettings, 1, 0, 2, 1);
    grid->addWidget(fraForceAndMeasure, 1, 1);
    grid->addWidget(fraCompensation, 2, 1);

    fraForceVoltage = new forms::Frame(fraForceAndMeasure, QStringLiteral("fraForceVoltage"), QStringLiteral("FORCE VOLTAGE"));
    auto* fv = new QVBoxLayout(fraForceVoltage);
    QStringList items = fullRangeNames();
    items[5] = QStringLiteral("±Ext Current Range 2");
    items[6] = QStringLiteral("±Ext Current Range1");
    cboCurrent = new forms::Combo(fraForceVoltage, QStringLiteral("cboCurrent"), items, forms::Combo::Typing::Keep,
                                  QStringLiteral("±2.5mA Current Range"));
    cboCurrent->Click = [this] { cboCurrent_Click(); };
    fv->addWidget(cboCurrent);
    force->addWidget(fraForceVoltage);

    fraVref = new forms::Frame(fraForceAndMeasure, QStringLiteral("fraVref"), QStringLiteral("VREF"));
    auto* vref = new QHBoxLayout(fraVref);
    optRef = new forms::OptionGroup(this, QStringLiteral("optRef"));
    vref->addWidget(optRef->add(fraVref, QStringLiteral("5V"), true));
    vref->addWidget(optRef->add(fraVref, QStringLiteral("2.5V")));
    vref->addWidget(optRef->add(fraVref, QStringLiteral("Other")));
    txtVREF = new forms::Entry(fraVref, QStringLiteral("txtVREF"), QStringLiteral("2"));
    txtVREF->setMaximumWidth(50);
    vref->addWidget(txtVREF);
    vref->addWidget(new QLabel(QStringLiteral("V"), fraVref));
    optRef->Click = [this](int index) { optRef_Click(index); };
    force->addWidget(fraVref);

    fraClamps = new forms::Frame(fraForceAndMeasure, QStringLiteral("fraClamps"), QStringLiteral("CLAMPS"));
    auto* clamps = new QHBoxLayout(fraClamps);
    lblmA = new forms::Label(fraClamps, QStringLiteral("lblmA"), QStringLiteral("mA"));
    clamps->addWidget(lblmA);
    force->addWidget(fraClamps);

    sysTwins = new SystemDps1Twins(*this);
    dps2Twins = new Dps2CompTwins(*this);
}

frmMain::~frmMain()
{
    delete sysTwins;
    delete dps2Twins;
}

void frmMain::Form_Load()
{
    cboCurrent->setListIndex(3);
    program_.VrefVolts = 5.0f;
    program_.ImeasGain = 20.0f;
    SetIrangeList();
}

void frmMain::showAndSend(int32_t word)
{
    txtWrite->setText(boardlink::HexPad(word, 6));
    program_.frmMAINQX7310().SPIout(word);
}

void frmMain::cboCurrent_Click()
{
    Program& p = program_;
    p.PmuWord &= 0x287F0;
    const int k = cboCurrent->ListIndex();
    if (k >= 0 && k <= 6) {
        p.PmuWord |= k << 11;
        p.frmMAINQX7310().dps1->cboCurrent->setListIndex(k);
        p.RangeIndex = static_cast<int16_t>(k);
        lblmA->setCaption(QString::fromUtf8(kRanges[k].unit));
    }
    showAndSend(p.PmuWord);
}

void frmMain::SetIrangeList()
{
    const float vref = program_.VrefVolts;
    const float gain = program_.ImeasGain;
    auto write = [this](const QStringList& names) {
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
            QStringLiteral("Entry Error"), forms::Icon::Exclamation);
}

void frmMain::optRef_Click(int index)
{
    Program& p = program_;
    p.VrefVolts = referenceVolts(index, txtVREF->Text(), p.VrefVolts);
    p.frmMAINQX7310().optRef->select(index);
    p.frmMeasure().optRef->select(index);
    if (isUnloaded())
        return;
    SetIrangeList();
}
