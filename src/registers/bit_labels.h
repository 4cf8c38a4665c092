#pragma once
// Field names over a register's bit display: box labels, group captions and the bold
// (active-low) bits, added beside the address labels the window already gives every display.
#include "platform/forms/controls.h"

#include <QStringList>
#include <vector>

struct BitLabels {
    QStringList names;                            // index = bit; empty entries keep their label
    std::vector<forms::BitDisplay::Group> groups;  // captions over runs of bits
    std::vector<int> boldBits;
    std::vector<forms::BitDisplay::Group> spans;   // one label over a run of bits (caption, high, low)
};

void labelRegisterBits(forms::BitDisplay* display, const BitLabels& labels);

// Widens a register list so its design text, shown while no item is chosen, is not cut.
void fitDesignText(forms::Combo* list);

// The note that stands on every tab of a register with active-low bits.
extern const char* const kActiveLowNote;
