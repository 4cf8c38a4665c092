/*
 * Builds the DPS2 controls on tabs 2 and 7 of the register window and turns their clicks into
 * edits of one shared word, Program's Dps2Word. A click handler replaces its own field in that
 * word, passes the choice to the matching control on frmMain where there is one, and shows the
 * result in Text1. The WRITE button sends the word as it stands and repaints the bit display. The
 * READ button asks the board for the register and shows the answer without storing it in Dps2Word.
 */
#include "registers/dps2.h"

#include "app/field_items.h"
#include "app/program.h"
#include "registers/register_tabs.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// Bits 8 to 15 take their names from the table, indexed by bit - 8: bit 12 reads labels[4], "SR0",
// and bit 15 reads labels[7], "SFO". A group gives its highest bit first, so SLEW RATE 14 to 12
// covers SR2 down to SR0.
void labelDps2Display(forms::BitDisplay& display)
{
    const char* labels[] = {"INT10k", "GANGI", "SLAVE", "GPO", "SR0", "SR1", "SR2", "SFO"};
    for (int bit = 8; bit <= 15; ++bit)
        display.setLabel(bit, QString::fromLatin1(labels[bit - 8]));
    for (int bit = 0; bit <= 7; ++bit)
        display.setLabel(bit, QStringLiteral("D%1").arg(bit));
    display.addGroup({QStringLiteral("SYS FORCE/ SENSE"), 15, 15});
    display.addGroup({QStringLiteral("SLEW RATE"), 14, 12});
    display.addGroup({QStringLiteral("GPO"), 11, 11});
    display.addGroup({QStringLiteral("SLAVE"), 10, 10});
    display.addGroup({QStringLiteral("GANGIMODE"), 9, 9});
    display.addGroup({QStringLiteral("INT10k"), 8, 8});
    display.addGroup({QStringLiteral("UNUSED DATA BITS"), 7, 0});
}

// The window must have its pages and bit displays before this runs, because both are used here.
// The combo and check handlers are attached at the end, so building the controls cannot run one of
// them and change Dps2Word.
Dps2Panel::Dps2Panel(RegisterTabs& window) : w_(window)
{
    QWidget* page = w_.page(2);
    auto* settings = new QWidget(page);
    auto* grid = new QGridLayout(settings);

    auto* gang = new forms::Frame(settings, QStringLiteral("fraGangMode"), QStringLiteral("GANG MODE"));
    auto* gangLayout = new QVBoxLayout(gang);
    cboSlave = new forms::Combo(gang, QStringLiteral("cboSlave"), dps2::gangModeItems(), forms::Combo::Typing::Keep,
                                QStringLiteral("MASTER"));
    gangLayout->addWidget(cboSlave);
    grid->addWidget(gang, 0, 0, 2, 1);

    grid->addWidget(new QLabel(QStringLiteral("SLEW RATE"), settings), 0, 1);
    cboSlew = new forms::Combo(settings, QStringLiteral("cboSlew"), dps2::slewRateItems(), forms::Combo::Typing::Keep,
                               QStringLiteral("1 V/us"));
    grid->addWidget(cboSlew, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("SYSTEM FORCE/SENSE CONNECTION"), settings), 0, 2);
    cboSysforce = new forms::Combo(settings, QStringLiteral("cboSysforce"), dps2::sysForceItems(),
                                   forms::Combo::Typing::Discard, QStringLiteral("SYSTEM FORCE/SENSE Disconnected"));
    grid->addWidget(cboSysforce, 1, 2);

    chkGPO = new forms::Check(settings, QStringLiteral("chkGPO"), QStringLiteral("GPO"));
    grid->addWidget(chkGPO, 2, 0);
    chk10k = new forms::Check(settings, QStringLiteral("chk10k"), QStringLiteral("10K Resistor connected between Force/Sense"));
    grid->addWidget(chk10k, 2, 1, 1, 2);
    Check2 = new forms::Check(settings, QStringLiteral("Check2"), QStringLiteral("Bit 7 Guard Disable"));
    grid->addWidget(Check2, 3, 0);
    cmdWriteDPS2 = new forms::Button(settings, QStringLiteral("cmdWriteDPS2"), QStringLiteral("WRITE DPS2 REGISTER"),
                                     [this] { cmdWriteDPS2_Click(); });
    grid->addWidget(cmdWriteDPS2, 3, 2);
    grid->setColumnStretch(3, 1);
    addToPage(page, settings);

    cmdReadDPS2 = new forms::Button(w_.page(7), QStringLiteral("cmdReadDPS2"), QStringLiteral("READ DPS2 REGISTER"),
                                    [this] { cmdReadDPS2_Click(); });
    cmdReadDPS2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addToPage(w_.page(7), cmdReadDPS2);

    // The write and read displays share one labelling, so the two tabs cannot drift apart. The
    // title is set only if the display's parent really is a group box; otherwise the cast gives
    // null and the step is skipped.
    for (forms::BitDisplay* display : {w_.txtDPS2, w_.txtRDPS2}) {
        if (auto* frame = qobject_cast<QGroupBox*>(display->parentWidget()))
            frame->setTitle(QStringLiteral("DPS2 REGISTER"));
        labelDps2Display(*display);
    }

    cboSlave->Click = [this] { cboSlave_Click(); };
    cboSlew->Click = [this] { cboSlew_Click(); };
    cboSysforce->Click = [this] { cboSysforce_Click(); };
    cboSysforce->KeyPress = [this](int& key) { cboSysforce_KeyPress(key); };
    chkGPO->Click = [this] { chkGPO_Click(); };
    chk10k->Click = [this] { chk10k_Click(); };
    Check2->Click = [this] { Check2_Click(); };
}

void Dps2Panel::showWord()
{
    w_.Text1->setText(w_.NumberToHex(w_.program().Dps2Word, 6));
}

// The twin's handler runs nested in each setListIndex/setValue below and sends the word itself.

void Dps2Panel::cboSlave_Click()
{
    // The image is updated before the twin is set, because the twin's nested handler already works
    // with Dps2Word. This handler also sends the word itself, while the ones below stop at
    // showWord().
    Program& p = w_.program();
    const int k = cboSlave->ListIndex();
    p.Dps2Word = dps2::withGangMode(p.Dps2Word, k);
    p.twins().set(FormId::frmMain, twin::cboSlave, k);
    showWord();
    w_.SPIout(p.Dps2Word);
}

void Dps2Panel::cboSlew_Click()
{
    Program& p = w_.program();
    const int k = cboSlew->ListIndex();
    p.Dps2Word = dps2::withSlewRate(p.Dps2Word, k);
    p.twins().set(FormId::frmMain, twin::cboSlew, k);
    showWord();
}

void Dps2Panel::cboSysforce_Click()
{
    Program& p = w_.program();
    const int k = cboSysforce->ListIndex();
    p.Dps2Word = dps2::withSysForce(p.Dps2Word, k);
    p.twins().set(FormId::frmMain, twin::cboSysforce, k);
    showWord();
}

void Dps2Panel::cboSysforce_KeyPress(int& keyAscii)
{
    // The key code comes by reference, so the caller gets 0 back in place of the typed character.
    keyAscii = 0;
}

void Dps2Panel::chkGPO_Click()
{
    Program& p = w_.program();
    p.Dps2Word = dps2::withGpo(p.Dps2Word, chkGPO->Value() == 1);
    // The twin gets the bit as it now stands in the word, not the box's own value. A box value
    // other than 1 counts as off.
    p.twins().set(FormId::frmMain, twin::chkGPO, (p.Dps2Word & dps2::kGpoBit) ? 1 : 0);
    showWord();
}

void Dps2Panel::chk10k_Click()
{
    Program& p = w_.program();
    p.Dps2Word = dps2::with10k(p.Dps2Word, chk10k->Value() == 1);
    p.twins().set(FormId::frmMain, twin::chk10k, (p.Dps2Word & dps2::k10kBit) ? 1 : 0);
    showWord();
}

void Dps2Panel::Check2_Click()
{
    // No twin is set here, so nothing is sent: the changed bit stays in the image until Dps2Word
    // next goes out, for example through the WRITE button.
    Program& p = w_.program();
    p.Dps2Word = dps2::withGuardDisable(p.Dps2Word, Check2->Value() == 1);
    showWord();
}

void Dps2Panel::cmdWriteDPS2_Click()
{
    Program& p = w_.program();
    showWord();
    w_.SPIout(p.Dps2Word);
    w_.paintImage(p.Dps2Word, &RegisterTabs::DecToBinDPS2);
}

void Dps2Panel::cmdReadDPS2_Click()
{
    Program& p = w_.program();
    // The read word has to go out first, since it tells the device which register to return;
    // USBRead24 then fetches the answer. SPIout also leaves the read word in Text1, so the answer
    // gets its own label.
    w_.SPIout(dps2::kReadWord);
    int32_t answer = p.board().USBRead24();
    w_.lblREADSPI->setCaption(w_.NumberToHex(answer, 6));
    w_.DecToBinRDPS2(answer);
}
