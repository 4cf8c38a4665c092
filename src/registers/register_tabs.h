#pragma once
// What the register tabs' panels reach of the register-level window: the program, the pages, the
// word path, the WRITE box, the READ label and the bit displays. The window implements it and hands
// it to each panel it builds, so no panel needs the window's header.
#include "app/ports.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <QString>
#include <cstdint>

class Program;

class RegisterTabs : public SpiPort {
public:
    explicit RegisterTabs(Program& program) : program_(program) {}

    Program& program() { return program_; }
    // The window itself, owner of the option groups a panel builds.
    virtual forms::Form& form() = 0;
    virtual QWidget* page(int tab) const = 0;
    // Where the board controls sit, outside the tabs.
    virtual QWidget* boardArea() const = 0;
    virtual void DACLOAD(int32_t lx, int32_t dacadd) = 0;
    QString NumberToHex(int32_t number, int16_t length) const;

    // Bit displays: each consumes its argument (it ends shifted right by 24); a caller that keeps the
    // word paints a copy.
    void DecToBin(int32_t& word);
    void DecToBinSYS(int32_t& word);
    void DecToBinPMU(int32_t& word);
    void DecToBinDPS2(int32_t& word);
    void DecToBinWALM(int32_t& word);
    void DecToBinRSYS(int32_t& word);
    void DecToBinRPMU(int32_t& word);
    void DecToBinRDPS2(int32_t& word);
    void DecToBinALM(int32_t& word);
    void DecToBinRDAC(int32_t& word);
    // Paints an image through SavedWord so the image keeps its word.
    void paintImage(int32_t& image, void (RegisterTabs::*routine)(int32_t&));

    forms::Entry* Text1 = nullptr;
    forms::Label* lblREADSPI = nullptr;
    forms::BitDisplay* txtSYS = nullptr;
    forms::BitDisplay* txtPMU = nullptr;
    forms::BitDisplay* txtDPS2 = nullptr;
    forms::BitDisplay* txtWALM = nullptr;
    forms::BitDisplay* txtDAC = nullptr;
    forms::BitDisplay* txtRSYS = nullptr;
    forms::BitDisplay* txtRPMU = nullptr;
    forms::BitDisplay* txtRDPS2 = nullptr;
    forms::BitDisplay* txtALM = nullptr;
    forms::BitDisplay* txtRDAC = nullptr;

protected:
    ~RegisterTabs() = default;
    Program& program_;
};

// Adds a widget to a register tab above its bit display.
void addToPage(QWidget* page, QWidget* widget);
