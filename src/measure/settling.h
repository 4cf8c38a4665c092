#pragma once
// Range-change and settling tests: fixed write sequences with a pause of about 0.2 s between writes.
#include <QStringList>
#include <cstdint>
#include <optional>

class MeasureTabs;
namespace forms { class Button; class Combo; class Entry; class Frame; }

namespace settling {

// Items of the three range lists; the index is the range code of DPS register 1 bits 13..11.
QStringList rangeItems();
// DPS register 1 word of the range-change test: the range field and the reserved bit 14
// cleared, then the chosen range (no item: range 0).
int32_t rangeChangeWord(int32_t pmuWord, int listIndex);
// DPS register 1 word of the settling test: the range field and bits 3..0 cleared, then the
// chosen range (no item: range 0).
int32_t settlingRangeWord(int32_t pmuWord, int listIndex);
// The force-DAC input register word of a code.
int32_t finDacWord(uint32_t code);

}  // namespace settling

class SettlingPanel {
public:
    explicit SettlingPanel(MeasureTabs& window);

    // ---- handlers ----
    void cboCurrent1_Click();
    void cboCurrent2_Click();
    void cboFINREG_Click();
    void cmdRangeChange_Click();
    void cmdWRITESET_Click();
    void txtdin_KeyPress(int& keyAscii);
    void txtFINSET1_KeyPress(int& keyAscii);
    void txtFINSET2_KeyPress(int& keyAscii);

    // ---- controls ----
    forms::Frame* fraRangeChange = nullptr;
    forms::Frame* fraCurrentRangeChange = nullptr;
    forms::Entry* txtdin = nullptr;
    forms::Combo* cboCurrent1 = nullptr;
    forms::Combo* cboCurrent2 = nullptr;
    forms::Button* cmdRangeChange = nullptr;
    forms::Entry* txtfincode = nullptr;
    forms::Entry* txtrange1 = nullptr;
    forms::Entry* txtrange2 = nullptr;
    forms::Frame* fraSettling = nullptr;
    forms::Frame* fraFinX1 = nullptr;
    forms::Combo* cboFINREG = nullptr;
    forms::Entry* txtFINSET1 = nullptr;
    forms::Entry* txtFINSET2 = nullptr;
    forms::Button* cmdWRITESET = nullptr;
    forms::Entry* Text7 = nullptr;
    forms::Entry* Text6 = nullptr;

    // ---- the tests' words ----
    int32_t TestWord1 = 0;
    int32_t TestWord2 = 0;
    int32_t FinWord = 0;

private:
    void rangeListClick(forms::Combo* list, int32_t& word);
    // The code a button reads from its box; a box that holds no 16-bit code is refused like an
    // entry and the button sends nothing.
    std::optional<uint32_t> codeOf(forms::Entry* box);
    void codeKeyPress(forms::Entry* box, int& keyAscii);
    MeasureTabs& w_;
};
