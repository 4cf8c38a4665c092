/*
 * Writes a register's field names onto its bit display and widens lists to fit their longest text.
 */
#include "registers/bit_labels.h"

#include <QFontMetrics>
#include <algorithm>

const char* const kActiveLowNote = "BITS in BOLD are ACTIVE LOW";

void labelRegisterBits(forms::BitDisplay* display, const BitLabels& labels)
{
    // Names past bit 23 are ignored, and a shorter list leaves the higher bits with their labels.
    for (int bit = 0; bit < labels.names.size() && bit < 24; ++bit)
        if (!labels.names[bit].isEmpty())
            display->setLabel(bit, labels.names[bit]);
    for (const auto& g : labels.groups)
        display->addGroup(g);
    for (const auto& s : labels.spans)
        display->spanLabel(s);
    for (int bit : labels.boldBits)
        display->setBold(bit);
}

void fitDesignText(forms::Combo* list)
{
    const QFontMetrics metrics(list->font());
    // Starts from the shown text because it need not be one of the items.
    int widest = metrics.horizontalAdvance(list->Text());
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
    // Room for the frame and the drop-down arrow.
    list->setMinimumWidth(widest + 48);
}
