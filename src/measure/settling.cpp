#include "measure/settling.h"

#include "app/program.h"
#include "link/hex_entry.h"
#include "measure/measure_tabs.h"
#include "platform/forms/controls.h"
#include "words/dac.h"
#include "words/dps1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace settling {

// The order is part of the device coding, since a list's index goes into the range field
// unchanged. Index 3, ±2.5mA, puts 3 into bits 13..11, which is 0x1800 in the word. Reordering or
// inserting an item would select another range than the one displayed.
QStringList rangeItems()
{
    return {QStringLiteral("±5uA"),   QStringLiteral("±25uA"),        QStringLiteral("±250uA"),
            QStringLiteral("±2.5mA"), QStringLiteral("±25mA"),        QStringLiteral("±Ext Range 2"),
            QStringLiteral("±Ext Range1")};
}

int32_t rangeChangeWord(int32_t pmuWord, int listIndex)
{
    return dps1::withRangeKeepingUnused(pmuWord, listIndex);
}

// Not interchangeable with rangeChangeWord: the two keep different bits of pmuWord outside the
// range field. Here bit 14 passes through and bits 3..0 are cleared; there it is the other way
// round.
int32_t settlingRangeWord(int32_t pmuWord, int listIndex)
{
    return dps1::withRangeKeepingReserved(pmuWord, listIndex);
}

// The cast keeps the value because codes arrive here from codeOf, which takes 0xFFFF as its limit.
int32_t finDacWord(uint32_t code)
{
    return spi::word(dac::kFinX1, static_cast<int32_t>(code));
}

}  // namespace settling

namespace {

forms::Entry* display(QWidget* parent, const QString& name)
{
    auto* box = new forms::Entry(parent, name);
    box->setReadOnly(true);
    box->setMinimumWidth(100);
    return box;
}

// A control with its label over it.
void labelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* widget)
{
    // The label takes the widget's parent, so the widget must already have been created inside its
    // frame. Each call fills two grid rows, the caption in row and the widget in row + 1; a second
    // call for the same column has to start at row + 2.
    auto* label = new QLabel(caption, widget->parentWidget());
    label->setWordWrap(true);
    grid->addWidget(label, row, column);
    grid->addWidget(widget, row + 1, column);
}

}  // namespace

SettlingPanel::SettlingPanel(MeasureTabs& window) : w_(window)
{
    QWidget* page = w_.SSTab1->page(2);
    if (!page->layout())
        new QVBoxLayout(page);

    auto* area = new QWidget(page);
    area->setObjectName(QStringLiteral("settlingArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    // The two tests side by side fill the tab; in each, its settings, its button and what it
    // wrote share the frame's height.
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);

    // Range change.
    fraRangeChange = new forms::Frame(area, QStringLiteral("fraRangeChange"), QStringLiteral("RANGE CHANGE TRANSIENTS"));
    auto* rl = new QVBoxLayout(fraRangeChange);
    fraCurrentRangeChange = new forms::Frame(fraRangeChange, QStringLiteral("fraCurrentRangeChange"),
                                             QStringLiteral("Current Range Change"));
    auto* cg = new QGridLayout(fraCurrentRangeChange);
    txtdin = new forms::Entry(fraCurrentRangeChange, QStringLiteral("txtdin"), QStringLiteral("0000"));
    txtdin->setMinimumWidth(100);
    cboCurrent1 = new forms::Combo(fraCurrentRangeChange, QStringLiteral("cboCurrent1"), settling::rangeItems(),
                                   forms::Combo::Typing::Keep, QStringLiteral("±5uA"));
    cboCurrent2 = new forms::Combo(fraCurrentRangeChange, QStringLiteral("cboCurrent2"), settling::rangeItems(),
                                   forms::Combo::Typing::Keep, QStringLiteral("±5uA"));
    labelled(cg, 0, 0, QStringLiteral("FORCE VOLTAGE DAC CODE"), txtdin);
    labelled(cg, 0, 1, QStringLiteral("1st Range"), cboCurrent1);
    labelled(cg, 0, 2, QStringLiteral("2nd Range"), cboCurrent2);
    rl->addWidget(fraCurrentRangeChange);
    rl->addStretch(1);
    cmdRangeChange = new forms::Button(fraRangeChange, QStringLiteral("cmdRangeChange"), QStringLiteral("UPDATE"),
                                       [this] { cmdRangeChange_Click(); });
    rl->addWidget(cmdRangeChange);
    rl->addWidget(new QLabel(QStringLiteral("Delay of about 200ms between writes."), fraRangeChange));
    rl->addStretch(1);
    auto* rd = new QGridLayout;
    txtfincode = display(fraRangeChange, QStringLiteral("txtfincode"));
    txtrange1 = display(fraRangeChange, QStringLiteral("txtrange1"));
    txtrange2 = display(fraRangeChange, QStringLiteral("txtrange2"));
    labelled(rd, 0, 0, QStringLiteral("FIN DAC CODE"), txtfincode);
    labelled(rd, 0, 1, QStringLiteral("1st WRITE"), txtrange1);
    labelled(rd, 0, 2, QStringLiteral("2nd WRITE"), txtrange2);
    rl->addLayout(rd);
    rl->addStretch(1);
    row->addWidget(fraRangeChange, 1);

    // Settling.
    fraSettling = new forms::Frame(area, QStringLiteral("fraSettling"), QStringLiteral("SETTLING TIMES"));
    auto* sl = new QVBoxLayout(fraSettling);
    fraFinX1 = new forms::Frame(fraSettling, QStringLiteral("fraFinX1"), QStringLiteral("FIN DAC X1"));
    auto* fg = new QGridLayout(fraFinX1);
    cboFINREG = new forms::Combo(fraFinX1, QStringLiteral("cboFINREG"), settling::rangeItems(),
                                 forms::Combo::Typing::Keep, QStringLiteral("±5uA"));
    txtFINSET1 = new forms::Entry(fraFinX1, QStringLiteral("txtFINSET1"), QStringLiteral("0000"));
    txtFINSET2 = new forms::Entry(fraFinX1, QStringLiteral("txtFINSET2"), QStringLiteral("8000"));
    txtFINSET1->setMinimumWidth(100);
    txtFINSET2->setMinimumWidth(100);
    labelled(fg, 0, 0, QStringLiteral("Current Range"), cboFINREG);
    labelled(fg, 0, 1, QStringLiteral("first code"), txtFINSET1);
    labelled(fg, 0, 2, QStringLiteral("second code"), txtFINSET2);
    sl->addWidget(fraFinX1);
    sl->addStretch(1);
    cmdWRITESET = new forms::Button(fraSettling, QStringLiteral("cmdWRITESET"), QStringLiteral("WRITE DAC CODES"),
                                    [this] { cmdWRITESET_Click(); });
    sl->addWidget(cmdWRITESET);
    sl->addStretch(1);
    auto* sd = new QGridLayout;
    Text7 = display(fraSettling, QStringLiteral("Text7"));
    Text6 = display(fraSettling, QStringLiteral("Text6"));
    labelled(sd, 0, 0, QStringLiteral("first code"), Text7);
    labelled(sd, 0, 1, QStringLiteral("second code"), Text6);
    sl->addLayout(sd);
    sl->addWidget(new QLabel(QStringLiteral("Delay of about 200ms between writes."), fraSettling));
    sl->addStretch(1);
    row->addWidget(fraSettling, 1);

    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
        box->insertWidget(0, area, 1);
    else
        page->layout()->addWidget(area);

    for (forms::Combo* list : {cboCurrent1, cboCurrent2, cboFINREG})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboCurrent1->Click = [this] { cboCurrent1_Click(); };
    cboCurrent2->Click = [this] { cboCurrent2_Click(); };
    cboFINREG->Click = [this] { cboFINREG_Click(); };
    txtdin->KeyPress = [this](int& k) { txtdin_KeyPress(k); };
    txtFINSET1->KeyPress = [this](int& k) { txtFINSET1_KeyPress(k); };
    txtFINSET2->KeyPress = [this](int& k) { txtFINSET2_KeyPress(k); };
}

// Turns the chosen item into a range word and shows it in the window's Text1 without sending it.
// The word goes to the caller's member, so PmuWord keeps its own range and stays the base for the
// next choice.
void SettlingPanel::rangeListClick(forms::Combo* list, int32_t& word)
{
    Program& p = w_.program();
    const int k = list->ListIndex();
    word = settling::rangeChangeWord(p.PmuWord, k);
    // With no item chosen the index is -1: the word then carries range 0, while RangeIndex keeps
    // its previous value.
    if (k >= 0 && k <= 6)
        p.RangeIndex = static_cast<int16_t>(k);
    w_.Text1->setText(w_.NumberToHex(word, 6));
}

void SettlingPanel::cboCurrent1_Click()
{
    rangeListClick(cboCurrent1, TestWord1);
}

void SettlingPanel::cboCurrent2_Click()
{
    rangeListClick(cboCurrent2, TestWord2);
}

// Unlike the other two lists, this one leaves RangeIndex and Text1 alone. It overwrites the
// TestWord1 that cboCurrent1_Click also sets, which is why the buttons call their list handler
// again before sending.
void SettlingPanel::cboFINREG_Click()
{
    TestWord1 = settling::settlingRangeWord(w_.program().PmuWord, cboFINREG->ListIndex());
}

std::optional<uint32_t> SettlingPanel::codeOf(forms::Entry* box)
{
    uint32_t value = 0;
    switch (entry::checkHex(box->Text(), entry::code16Range(), &value)) {
    case entry::HexVerdict::Accepted:
        return value;
    case entry::HexVerdict::NotANumber:
        entry::refuseEntry(*box, w_.program().boxes(), entry::kNotValidNumber);
        break;
    case entry::HexVerdict::OutOfRange:
        entry::refuseEntry(*box, w_.program().boxes(), entry::kCode16TooLarge);
        break;
    }
    return std::nullopt;
}

void SettlingPanel::cmdRangeChange_Click()
{
    const auto code = codeOf(txtdin);
    if (!code)
        return;
    cboCurrent1_Click();
    FinWord = settling::finDacWord(*code);
    w_.program().SPIout(TestWord1);
    w_.program().SPIout(FinWord);
    txtfincode->setText(w_.NumberToHex(FinWord, 6));
    txtrange1->setText(w_.NumberToHex(TestWord1, 6));
    cboCurrent2_Click();
    w_.runContext.WaitSeconds(0.2f);
    txtrange2->setText(w_.NumberToHex(TestWord2, 6));
    w_.program().SPIout(TestWord2);
}

void SettlingPanel::cmdWRITESET_Click()
{
    const auto first = codeOf(txtFINSET1);
    if (!first)
        return;
    const auto second = codeOf(txtFINSET2);
    if (!second)
        return;
    cboFINREG_Click();
    w_.program().SPIout(TestWord1);
    TestWord1 = settling::finDacWord(*first);
    TestWord2 = settling::finDacWord(*second);
    Text7->setText(w_.NumberToHex(TestWord1, 8));
    Text6->setText(w_.NumberToHex(TestWord2, 8));
    w_.program().SPIout(TestWord1);
    w_.runContext.WaitSeconds(0.2f);
    w_.program().SPIout(TestWord2);
}

void SettlingPanel::codeKeyPress(forms::Entry* box, int& keyAscii)
{
    entry::hexEntryKeyPress(*box, keyAscii, w_.program().boxes(), entry::code16Range(), {});
}

void SettlingPanel::txtdin_KeyPress(int& keyAscii)
{
    codeKeyPress(txtdin, keyAscii);
}

void SettlingPanel::txtFINSET1_KeyPress(int& keyAscii)
{
    codeKeyPress(txtFINSET1, keyAscii);
}

void SettlingPanel::txtFINSET2_KeyPress(int& keyAscii)
{
    codeKeyPress(txtFINSET2, keyAscii);
}
