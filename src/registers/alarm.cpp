/*
 * Builds the alarm setup and alarm status controls around two bit displays the window already
 * owns, and moves words between them and the device. On the setup side a box click changes one bit
 * of the AlarmWord held by Program and redraws it; nothing is sent until cmdALAM_Click replays the
 * ten boxes and passes the word to SPIout. On the status side both buttons go through statusRead,
 * which sends a read word, fetches the answer and spreads it over the labels, the two temperature
 * indicators and the status display.
 */
#include "registers/alarm.h"

#include "app/program.h"
#include "registers/register_tabs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace alarmreg {

// Tests bit 15 for indicator 0 and bit 14 for indicator 1. With answer 0x434000 bit 15 is 0 and
// bit 14 is 1, so the first shows HOT and the second OK.
IndicatorState temperatureState(int32_t answer, int indicator)
{
    if (answer & (1 << (15 - indicator)))
        return {kOkColour, QStringLiteral("OK")};
    return {kAlarmColour, QStringLiteral("HOT")};
}

}  // namespace alarmreg

namespace {

void labelSetupDisplay(forms::BitDisplay& display)
{
    const char* groups[] = {"TMPALM", "OSALM", "DUTALM", "CLALM", "GRDALM"};
    for (int i = 0; i < 5; ++i) {
        // The pairs run downwards from the top bit: i = 0 gives 15 and 14, i = 4 gives 7 and 6,
        // which leaves bits 5 to 0 for the unused group.
        const int latch = 15 - 2 * i;
        display.setLabel(latch, QStringLiteral("LATCH"));
        display.setLabel(latch - 1, QStringLiteral("DISABLE"));
        display.addGroup({QString::fromLatin1(groups[i]), latch, latch - 1});
    }
    for (int bit = 0; bit <= 5; ++bit)
        display.setLabel(bit, QStringLiteral("B%1").arg(bit));
    display.addGroup({QStringLiteral("UNUSED"), 5, 0});
}

void labelStatusDisplay(forms::BitDisplay& display)
{
    // Entry 0 belongs to bit 4, so the order here is the bit order and the twelve names must match
    // the loop's twelve bits.
    const char* labels[] = {"CPOH", "CPOL", "GRDALM", "LGRDALM", "CLALM", "LCLALM",
                            "DUT", "LDUT", "OSALM", "LOSALM", "TMPALM", "LTALM"};
    for (int bit = 4; bit <= 15; ++bit) {
        display.setLabel(bit, QString::fromLatin1(labels[bit - 4]));
        display.setLabelBold(bit);   // active low
    }
    for (int bit = 0; bit <= 3; ++bit)
        display.setLabel(bit, QStringLiteral("D%1").arg(bit));
    display.addGroup({QStringLiteral("TMPALM"), 15, 14});
    display.addGroup({QStringLiteral("OSALM"), 13, 12});
    display.addGroup({QStringLiteral("DUTALM"), 11, 10});
    display.addGroup({QStringLiteral("CLALM"), 9, 8});
    display.addGroup({QStringLiteral("GRDALM"), 7, 6});
    display.addGroup({QStringLiteral("COMPARATOR"), 5, 4});
    display.addGroup({QStringLiteral("UNUSED DATA BITS"), 3, 0});
}

// The frame the shell built around a bit display.
QVBoxLayout* frameLayout(forms::BitDisplay* display)
{
    // The cast is unchecked: the display must already sit in a parent whose layout is a
    // QVBoxLayout.
    return static_cast<QVBoxLayout*>(display->parentWidget()->layout());
}

}  // namespace

AlarmPanel::AlarmPanel(RegisterTabs& window) : w_(window)
{
    // ---- "ALARM SETUP REG" ----
    forms::BitDisplay* setup = w_.txtWALM;
    labelSetupDisplay(*setup);
    std::array<forms::Check*, 10> boxes{};
    for (int n = 1; n <= 10; ++n) {
        const int bit = alarmreg::kSetupBits[n - 1].bit;
        const bool latch = (bit % 2) == 1;   // the five LATCH bits start set: 0x06AA80
        boxes[n - 1] = new forms::Check(setup, QStringLiteral("chk%1").arg(n), QString(), latch ? 1 : 0);
        setup->placeUnder(bit, boxes[n - 1]);
        // n is captured by value, so each handler keeps its own box number after the loop ends.
        boxes[n - 1]->Click = [this, n] { setupBox_Click(n); };
    }
    // box() reads these members, so they must be filled before a click can reach setupBox_Click.
    chk1 = boxes[0];
    chk2 = boxes[1];
    chk3 = boxes[2];
    chk4 = boxes[3];
    chk5 = boxes[4];
    chk6 = boxes[5];
    chk7 = boxes[6];
    chk8 = boxes[7];
    chk9 = boxes[8];
    chk10 = boxes[9];
    QWidget* setupFrame = setup->parentWidget();
    cmdALAM = new forms::Button(setupFrame, QStringLiteral("cmdALAM"), QStringLiteral("WRITE ALARM REGISTER"),
                                [this] { cmdALAM_Click(); });
    frameLayout(setup)->addWidget(cmdALAM, 0, Qt::AlignLeft);

    // ---- "READ ALARM STATUS" ----
    forms::BitDisplay* status = w_.txtALM;
    labelStatusDisplay(*status);
    QWidget* statusFrame = status->parentWidget();
    auto* buttons = new QHBoxLayout;
    READCOMP = new forms::Button(statusFrame, QStringLiteral("READCOMP"), QStringLiteral("READ ALARM STATUS REGISTER"),
                                 [this] { READCOMP_Click(); });
    READALARM = new forms::Button(statusFrame, QStringLiteral("READALARM"), QStringLiteral("READ ALARM STATUS AND CLEAR"),
                                  [this] { READALARM_Click(); });
    buttons->addWidget(READCOMP);
    buttons->addWidget(READALARM);
    buttons->addStretch(1);
    frameLayout(status)->insertLayout(0, buttons);
    for (int i = 0; i < 2; ++i) {
        cmdTEMP[i] = new forms::Indicator(status, forms::elementName(QStringLiteral("cmdTEMP"), i), QString());
        cmdTEMP[i]->setState(alarmreg::kOkColour, QStringLiteral("OK"));
        // Fixed at the width of HOT so that a change of caption does not shift the row.
        cmdTEMP[i]->setFixedWidth(cmdTEMP[i]->fontMetrics().horizontalAdvance(QStringLiteral("HOT")) + 16);
        status->placeUnder(15 - i, cmdTEMP[i]);
    }
    frameLayout(status)->addWidget(new forms::Label(statusFrame, QStringLiteral("lblActiveLow"),
                                                    QStringLiteral("BITS in BOLD are ACTIVE LOW"), true));
}

// n counts from 1 to 10 and is not checked; 0 or 11 would read outside the array.
forms::Check* AlarmPanel::box(int n) const
{
    forms::Check* const all[] = {chk1, chk2, chk3, chk4, chk5, chk6, chk7, chk8, chk9, chk10};
    return all[n - 1];
}

void AlarmPanel::setupBox_Click(int n)
{
    Program& p = w_.program();
    const bool checked = box(n)->Value() == 1;
    p.AlarmWord = alarmreg::withSetupBox(p.AlarmWord, n, checked);
    w_.txtWALM->setBit(alarmreg::kSetupBits[n - 1].bit, checked);
    w_.Text1->setText(w_.NumberToHex(p.AlarmWord, 6));
}

void AlarmPanel::chk1_Click() { setupBox_Click(1); }
void AlarmPanel::chk2_Click() { setupBox_Click(2); }
void AlarmPanel::chk3_Click() { setupBox_Click(3); }
void AlarmPanel::chk4_Click() { setupBox_Click(4); }
void AlarmPanel::chk5_Click() { setupBox_Click(5); }
void AlarmPanel::chk6_Click() { setupBox_Click(6); }
void AlarmPanel::chk7_Click() { setupBox_Click(7); }
void AlarmPanel::chk8_Click() { setupBox_Click(8); }
void AlarmPanel::chk9_Click() { setupBox_Click(9); }
void AlarmPanel::chk10_Click() { setupBox_Click(10); }

void AlarmPanel::cmdALAM_Click()
{
    Program& p = w_.program();
    // The address goes in first so that the word names its register even if AlarmWord held only
    // data bits.
    p.AlarmWord |= alarmreg::kAddressBits;
    // Replaying the boxes makes the word follow what is on screen, even where AlarmWord was
    // changed elsewhere.
    chk1_Click();
    chk2_Click();
    chk3_Click();
    chk4_Click();
    chk5_Click();
    chk6_Click();
    chk7_Click();
    chk8_Click();
    chk9_Click();
    chk10_Click();
    w_.Text1->setText(w_.NumberToHex(p.AlarmWord, 6));
    w_.SPIout(p.AlarmWord);
    w_.paintImage(p.AlarmWord, &RegisterTabs::DecToBinWALM);
}

void AlarmPanel::READCOMP_Click()
{
    statusRead(alarmreg::kStatusReadWord);
}

// Same path as READCOMP_Click but through the read-and-clear address, so a latched alarm shown now
// may be gone on the next read.
void AlarmPanel::READALARM_Click()
{
    statusRead(alarmreg::kStatusReadClearWord);
}

void AlarmPanel::statusRead(int32_t readWord)
{
    Program& p = w_.program();
    // The read word has to go out before USBRead24, which fetches the answer to it.
    w_.SPIout(readWord);
    int32_t answer = p.board().USBRead24();
    w_.lblREADSPI->setCaption(w_.NumberToHex(answer, 6));
    w_.Text1->setText(w_.NumberToHex(readWord, 6));
    for (int i = 0; i < 2; ++i) {
        const alarmreg::IndicatorState state = alarmreg::temperatureState(answer, i);
        cmdTEMP[i]->setState(state.colour, state.caption);   // colour first, then caption
    }
    w_.DecToBinALM(answer);
}
