/*
 * Gives the panels their shared helpers: placing a control on a page, formatting a word as hex and
 * painting a word into its bit display.
 */
#include "registers/register_tabs.h"

#include "app/program.h"
#include "link/text_routines.h"

#include <QVBoxLayout>

// A page holds its controls, then its bit display right under them, then the spare room.
void addToPage(QWidget* page, QWidget* widget)
{
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // The last two items are the display and the stretch. With one control already there, count is
    // 3 and the new widget goes in at 1, below that control.
    layout->insertWidget(layout->count() - 2, widget);
}

QString RegisterTabs::NumberToHex(int32_t number, int16_t length) const
{
    return text::NumberToHex(number, length);
}

// ---- bit displays ----

void RegisterTabs::paintImage(int32_t& image, void (RegisterTabs::*routine)(int32_t&))
{
    // The routine shifts a 24-bit word down to 0, so the copy restores it. SavedWord is shared, so
    // image must not be SavedWord itself.
    program_.SavedWord = image;
    (this->*routine)(image);
    image = program_.SavedWord;
}

void RegisterTabs::DecToBin(int32_t& w) { txtDAC->paint(w, 0x20000000); }
void RegisterTabs::DecToBinSYS(int32_t& w) { txtSYS->paint(w, 0x20000000); }
void RegisterTabs::DecToBinPMU(int32_t& w) { txtPMU->paint(w, 0x20000000); }
void RegisterTabs::DecToBinDPS2(int32_t& w) { txtDPS2->paint(w, 0x1000000); }
void RegisterTabs::DecToBinWALM(int32_t& w) { txtWALM->paint(w, 0x1000000); }
void RegisterTabs::DecToBinRSYS(int32_t& w) { txtRSYS->paint(w, 0x1000000); }
void RegisterTabs::DecToBinRPMU(int32_t& w) { txtRPMU->paint(w, 0x1000000); }
void RegisterTabs::DecToBinRDPS2(int32_t& w) { txtRDPS2->paint(w, 0x1000000); }
void RegisterTabs::DecToBinALM(int32_t& w) { txtALM->paint(w, 0x1000000); }
void RegisterTabs::DecToBinRDAC(int32_t& w) { txtRDAC->paint(w, 0x1000000); }
