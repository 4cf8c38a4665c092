/*
 * Builds the front panel's controls for DPS register 2 and compensation register 1 and turns
 * changes in them into words sent at once. The settings handlers edit the shared image Dps2Word,
 * copy the choice to the matching control of the register window and send through the panel's
 * showAndSend. The compensation handlers edit Comp1Word and send through sendComp1, with no twin
 * to set. The frames and their box layouts belong to the panel, which must have made them before
 * this object is constructed.
 */
#include "front_panel/dps2_comp_twins.h"

#include "app/field_items.h"
#include "app/program.h"
#include "front_panel/front_panel_frames.h"
#include "link/text_routines.h"
#include "words/dps2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

Dps2CompTwins::Dps2CompTwins(FrontPanelFrames& window) : w_(window)
{
    using Typing = forms::Combo::Typing;

    // ---- "OTHER SETTINGS" ----
    auto* other = static_cast<QVBoxLayout*>(w_.fraOtherSettings->layout());
    fraDps2Settings = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraDps2Settings"), QString());
    auto* g = new QGridLayout(fraDps2Settings);
    chk10k = new forms::Check(fraDps2Settings, QStringLiteral("chk10k"), QStringLiteral("10K Resistor connected between Force/Sense"));
    g->addWidget(chk10k, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("SYSTEM FORCE/SENSE CONNECTION"), fraDps2Settings), 1, 0, 1, 2);
    cboSysforce = new forms::Combo(fraDps2Settings, QStringLiteral("cboSysforce"), dps2::sysForceItems(), Typing::Keep,
                                   QStringLiteral("SYSTEM FORCE/SENSE OPEN"));
    g->addWidget(cboSysforce, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("SLEW RATE"), fraDps2Settings), 3, 0);
    cboSlew = new forms::Combo(fraDps2Settings, QStringLiteral("cboSlew"), dps2::slewRateItems(), Typing::Keep,
                               QStringLiteral("1 V/us"));
    g->addWidget(cboSlew, 3, 1);
    chkGPO = new forms::Check(fraDps2Settings, QStringLiteral("chkGPO"), QStringLiteral("GPO"));
    g->addWidget(chkGPO, 4, 0);
    other->addWidget(fraDps2Settings);

    fraGangMode = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraGangMode"), QStringLiteral("GANG MODE"));
    auto* gangLayout = new QVBoxLayout(fraGangMode);
    cboSlave = new forms::Combo(fraGangMode, QStringLiteral("cboSlave"), dps2::gangModeItems(), Typing::Keep,
                                QStringLiteral("MASTER - Copy Voltage"));
    gangLayout->addWidget(cboSlave);
    other->addWidget(fraGangMode);

    // ---- "COMPENSATION" ----
    QWidget* comp = w_.fraCompensation;
    auto* c = new QGridLayout;
    // The panel gave this frame a QVBoxLayout; the cast is unchecked, so another layout type there
    // would be undefined behaviour.
    static_cast<QVBoxLayout*>(comp->layout())->addLayout(c);
    Option2 = new forms::OptionGroup(&w_.form(), QStringLiteral("Option2"));
    // Indexes follow the order of the add calls, not of the rows: safe mode comes first as 0 and
    // automatic second as 1, which is the value Option2_Click tests. Swapping these two calls
    // would reverse the modes.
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

    // Handlers are attached once the controls exist and carry their start choices, so setting
    // those choices above sends no word, and Option2_Click finds the widgets it enables.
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
    p.twins().set(FormId::frmMAINQX7310, twin::cboSysforce, k);
    // The image is read again here rather than kept from before the twin call, as the twin's
    // handler may have stored a new one.
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::cboSlew_Click()
{
    Program& p = w_.program();
    const int k = cboSlew->ListIndex();
    p.Dps2Word = dps2::withSlewRate(p.Dps2Word, k);
    p.twins().set(FormId::frmMAINQX7310, twin::cboSlew, k);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::chkGPO_Click()
{
    Program& p = w_.program();
    p.Dps2Word = dps2::withGpo(p.Dps2Word, chkGPO->Value() == 1);
    // The twin's state is taken from the bit in the image, not from the check box, so the register
    // window follows the word about to be sent. A Value other than 1 counts as off.
    const int state = (p.Dps2Word & dps2::kGpoBit) ? 1 : 0;
    p.twins().set(FormId::frmMAINQX7310, twin::chkGPO, state);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::cboSlave_Click()
{
    Program& p = w_.program();
    const int k = cboSlave->ListIndex();
    p.Dps2Word = dps2::withGangMode(p.Dps2Word, k);
    p.twins().set(FormId::frmMAINQX7310, twin::cboSlave, k);
    w_.showAndSend(p.Dps2Word);
}

void Dps2CompTwins::chk10k_Click()
{
    Program& p = w_.program();
    p.Dps2Word = dps2::with10k(p.Dps2Word, chk10k->Value() == 1);
    // Same path as chkGPO_Click: the bit just stored decides between 1 and 0 for the twin.
    const int state = (p.Dps2Word & dps2::k10kBit) ? 1 : 0;
    p.twins().set(FormId::frmMAINQX7310, twin::chk10k, state);
    w_.showAndSend(p.Dps2Word);
}

// The word is copied once so that txtWrite shows the very value passed to SPIout. Unlike in
// showAndSend, the word goes out before the text changes.
void Dps2CompTwins::sendComp1()
{
    Program& p = w_.program();
    const int32_t word = p.Comp1Word;
    p.SPIout(word);
    w_.txtWrite->setText(text::HexPad(word, 6));
}

void Dps2CompTwins::cboCR_Click()
{
    Program& p = w_.program();
    // The new image must be stored before sendComp1, which takes its word from Program and not
    // from a parameter.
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
    // ESR and capacitance can be chosen only in automatic mode, so index 0 disables their lists
    // and unit labels. The mode word is sent in both cases.
    const bool automatic = index == 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{cboRC, cboCR, lblMilli, lblOhm, lblMicroFarad})
        widget->setEnabled(automatic);
    sendComp1();
}

// Passes the click to the panel, which opens the compensation window with tab number 1.
void Dps2CompTwins::cmdManualComp_Click()
{
    w_.cmdManualComp_Click();
}
