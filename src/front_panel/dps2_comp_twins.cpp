#include "front_panel/dps2_comp_twins.h"

#include "app/program.h"
#include "front_panel/front_panel.h"
#include "link/text_routines.h"
#include "registers/dps2.h"
#include "registers/main_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace comp1 {

QStringList capacitanceItems()
{
    return {QStringLiteral("0 to 50nF"),      QStringLiteral("50nF to 83nF"),   QStringLiteral("83nF to 138nF"),
            QStringLiteral("138nF to 229nF"), QStringLiteral("229nF to 380nF"), QStringLiteral("380nF to 630nF"),
            QStringLiteral("630nF to 1.1uF"), QStringLiteral("1.1uF to 1.7uF"), QStringLiteral("1.7uF to 2.9uF"),
            QStringLiteral("2.9uF to 4.8uF"), QStringLiteral("4.8uF to 7.9uF"), QStringLiteral("7.9uF to 13uF"),
            QStringLiteral("13uF to 22uF"),   QStringLiteral("22uF to 36uF"),   QStringLiteral("36uF to 60uF"),
            QStringLiteral("60uF to 100uF")};
}

QStringList esrItems()
{
    return {QStringLiteral("0 to 1"),      QStringLiteral("1 to 1.8"),     QStringLiteral("1.8 to 3.4"),
            QStringLiteral("3.4 to 6.3"),  QStringLiteral("6.3 to 12"),    QStringLiteral("12 to 21"),
            QStringLiteral("21 to 40"),    QStringLiteral("40 to 74"),     QStringLiteral("74 to 140"),
            QStringLiteral("140 to 250 "), QStringLiteral("250 to 460 "),  QStringLiteral("460 to 860"),
            QStringLiteral("860 to 1500"), QStringLiteral("1500 to 2900"), QStringLiteral("2900 to 5400"),
            QStringLiteral("64000 to 10000")};
}

}  // namespace comp1

Dps2CompTwins::Dps2CompTwins(frmMain& window) : w_(window)
{
    using Typing = forms::Combo::Typing;

    // ---- "OTHER SETTINGS" ----
    auto* other = static_cast<QVBoxLayout*>(w_.fraOtherSettings->layout());
    auto* group = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraDps2Settings"), QString());
    auto* g = new QGridLayout(group);
    chk10k = new forms::Check(group, QStringLiteral("chk10k"), QStringLiteral("10K Resistor connected between Force/Sense"));
    g->addWidget(chk10k, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("SYSTEM FORCE/SENSE CONNECTION"), group), 1, 0, 1, 2);
    cboSysforce = new forms::Combo(group, QStringLiteral("cboSysforce"), dps2::sysForceItems(), Typing::Keep,
                                   QStringLiteral("SYSTEM FORCE/SENSE OPEN"));
    g->addWidget(cboSysforce, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("SLEW RATE"), group), 3, 0);
    cboSlew = new forms::Combo(group, QStringLiteral("cboSlew"), dps2::slewRateItems(), Typing::Keep,
                               QStringLiteral("1 V/us"));
    g->addWidget(cboSlew, 3, 1);
    chkGPO = new forms::Check(group, QStringLiteral("chkGPO"), QStringLiteral("GPO"));
    g->addWidget(chkGPO, 4, 0);
    other->addWidget(group);

    auto* gang = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraGangMode"), QStringLiteral("GANG MODE"));
    auto* gangLayout = new QVBoxLayout(gang);
    cboSlave = new forms::Combo(gang, QStringLiteral("cboSlave"), dps2::gangModeItems(), Typing::Keep,
                                QStringLiteral("MASTER - Copy Voltage"));
    gangLayout->addWidget(cboSlave);
    other->addWidget(gang);

    // ---- "COMPENSATION" ----
    QWidget* comp = w_.fraCompensation;
    auto* c = new QGridLayout;
    static_cast<QVBoxLayout*>(comp->layout())->addLayout(c);
    Option2 = new forms::OptionGroup(&w_, QStringLiteral("Option2"));
    QRadioButton* safe = Option2->add(comp, QStringLiteral("SAFE MODE"), true);
    QRadioButton* automatic = Option2->add(comp, QStringLiteral("AUTO COMPENSATION MODE"));
    c->addWidget(automatic, 0, 0, 1, 3);
    c->addWidget(safe, 1, 0, 1, 3);
    cboRC = new forms::Combo(comp, QStringLiteral("cboRC"), comp1::esrItems(), Typing::Keep, QStringLiteral("Choose ESR"));
    c->addWidget(cboRC, 2, 0);
    lblMilli = new forms::Label(comp, QStringLiteral("lblMilli"), QStringLiteral("m"));
    lblOhm = new forms::Label(comp, QStringLiteral("lblOhm"), QString(QChar(0x03A9)));
    auto* esrUnit = new QHBoxLayout;
    esrUnit->setSpacing(0);
    esrUnit->addWidget(lblMilli);
    esrUnit->addWidget(lblOhm);
    esrUnit->addStretch(1);
    c->addLayout(esrUnit, 2, 1);
    cboCR = new forms::Combo(comp, QStringLiteral("cboCR"), comp1::capacitanceItems(), Typing::Keep,
                             QStringLiteral("Choose Load Capacitance, CR"));
    c->addWidget(cboCR, 3, 0);
    lblMicroFarad = new forms::Label(comp, QStringLiteral("lblMicroFarad"), QStringLiteral("uF"));
    c->addWidget(lblMicroFarad, 3, 1);
    cmdManualComp = new forms::Button(comp, QStringLiteral("cmdManualComp"), QStringLiteral("GO TO MANUAL COMP"),
                                      [this] { cmdManualComp_Click(); });
    c->addWidget(cmdManualComp, 4, 0, 1, 2, Qt::AlignLeft);
    c->setColumnStretch(0, 1);

    cboSysforce->Click = [this] { cboSysforce_Click(); };
    cboSlew->Click = [this] { cboSlew_Click(); };
    chkGPO->Click = [this] { chkGPO_Click(); };
    cboSlave->Click = [this] { cboSlave_Click(); };
    chk10k->Click = [this] { chk10k_Click(); };
    cboCR->Click = [this] { cboCR_Click(); };
    cboRC->Click = [this] { cboRC_Click(); };
    Option2->Click = [this](int index) { Option2_Click(index); };
}

// Each handler sets its field, then the register window's twin (whose handler runs nested and,
// should that window have been closed, reloads it with its start words first), then sends the
// image as it stands after both.

void Dps2CompTwins::cboSysforce_Click()
{
    Program& p = w_.program();
    const int k = cboSysforce->ListIndex();
    p.Dps2Word = dps2::withSysForce(p.Dps2Word, k);
    p.frmMAINQX7310().dps2->cboSysforce->setListIndex(k);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::cboSlew_Click()
{
    Program& p = w_.program();
    const int k = cboSlew->ListIndex();
    p.Dps2Word = dps2::withSlewRate(p.Dps2Word, k);
    p.frmMAINQX7310().dps2->cboSlew->setListIndex(k);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::chkGPO_Click()
{
    Program& p = w_.program();
    p.Dps2Word = dps2::withGpo(p.Dps2Word, chkGPO->Value() == 1);
    const int state = (p.Dps2Word & dps2::kGpoBit) ? 1 : 0;
    p.frmMAINQX7310().dps2->chkGPO->setValue(state);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::cboSlave_Click()
{
    Program& p = w_.program();
    const int k = cboSlave->ListIndex();
    p.Dps2Word = dps2::withGangMode(p.Dps2Word, k);
    p.frmMAINQX7310().dps2->cboSlave->setListIndex(k);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::chk10k_Click()
{
    Program& p = w_.program();
    p.Dps2Word = dps2::with10k(p.Dps2Word, chk10k->Value() == 1);
    const int state = (p.Dps2Word & dps2::k10kBit) ? 1 : 0;
    p.frmMAINQX7310().dps2->chk10k->setValue(state);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::sendComp1()
{
    Program& p = w_.program();
    const int32_t word = p.Comp1Word;
    p.frmMAINQX7310().SPIout(word);
    w_.txtWrite->setText(boardlink::HexPad(word, 6));
}

void Dps2CompTwins::cboCR_Click()
{
    Program& p = w_.program();
    p.Comp1Word = comp1::withCapacitance(p.Comp1Word, cboCR->ListIndex());
    sendComp1();
}

void Dps2CompTwins::cboRC_Click()
{
    Program& p = w_.program();
    p.Comp1Word = comp1::withEsr(p.Comp1Word, cboRC->ListIndex());
    sendComp1();
}

void Dps2CompTwins::Option2_Click(int index)
{
    Program& p = w_.program();
    p.Comp1Word = comp1::withCompensationMode(p.Comp1Word, index);
    const bool automatic = index == 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{cboRC, cboCR, lblMilli, lblOhm, lblMicroFarad})
        widget->setEnabled(automatic);
    sendComp1();
}

void Dps2CompTwins::cmdManualComp_Click()
{
    w_.cmdManualComp_Click();
}
