#pragma once
// The register-level window: the startup window, one tab per register to write and read back.
#include "app/ports.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"

#include <QAction>
#include <cstdint>

class Program;
class SystemControlPanel;
class Dps1Panel;
class Dps2Panel;
class AlarmPanel;
class DacWritePanel;
class DacReadPanel;
class BoardControlsPanel;

class frmMAINQX7310 : public forms::Form, public SpiPort, public ForceDacBoxes, public TabbedForm {
    Q_OBJECT
public:
    explicit frmMAINQX7310(Program& program);
    ~frmMAINQX7310() override;
    // The window as its own panels and dialog reach it: loaded again first if it was closed.
    static frmMAINQX7310& of(Program& program);

    void Form_Load() override;

    // ---- public procedures used across windows ----
    void LoadUSB();
    void SPIout(const int32_t& code) override;
    QString NumberToHex(const int32_t& number, int16_t length) const;
    QString ListTextBlock(const forms::ListBox& list) const;
    void DACLOAD(int32_t& lx, int32_t& dacadd);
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
    void paintImage(int32_t& image, void (frmMAINQX7310::*routine)(int32_t&));

    void outputV();
    void optRef_Click(int index);
    void QX7310_Click(int previousTab);

    void mnuClose_Click();
    void mnuExit_Click();
    void cmdEXIT_Click();
    void mnuMain_Click();
    void mnuPOT_Click();
    void mnuMeas_Click();
    void mnuComp_Click();
    void mnuAbout_Click();

    // ---- what the other windows use ----
    forms::Entry& txtFINx1() override;
    forms::Entry& txtFINM() override;
    forms::Entry& txtFINC() override;
    forms::Entry& OFFSETx1_0() override;
    forms::TabControl& mainTabs() override { return *QX7310; }

    Program& program() { return program_; }
    QWidget* page(int tab) const { return QX7310->page(tab); }
    // Where the board controls sit, outside the tabs.
    QWidget* boardArea() const { return boardArea_; }

    // ---- controls ----
    forms::Entry* Text1;
    forms::Label* lblREADSPI;
    forms::Button* cmdEXIT;
    forms::TabControl* QX7310;
    forms::BitDisplay* txtSYS;
    forms::BitDisplay* txtPMU;
    forms::BitDisplay* txtDPS2;
    forms::BitDisplay* txtWALM;
    forms::BitDisplay* txtDAC;
    forms::BitDisplay* txtRSYS;
    forms::BitDisplay* txtRPMU;
    forms::BitDisplay* txtRDPS2;
    forms::BitDisplay* txtALM;
    forms::BitDisplay* txtRDAC;
    forms::OptionGroup* optRef;
    forms::Entry* txtVREF;
    QAction* mnuClose;
    QAction* mnuExit;
    QAction* mnuMain;
    QAction* mnuPOT;
    QAction* mnuMeas;
    QAction* mnuComp;
    QAction* mnuAbout;

    SystemControlPanel* sys = nullptr;
    Dps1Panel* dps1 = nullptr;
    Dps2Panel* dps2 = nullptr;
    AlarmPanel* alarm = nullptr;
    DacWritePanel* dac = nullptr;
    DacReadPanel* dacRead = nullptr;
    BoardControlsPanel* boardControls = nullptr;

private:
    forms::BitDisplay* addBitDisplay(int tab, const QString& name, const QString& frame);
    Program& program_;
    QWidget* boardArea_;
};

// Adds a widget to a register tab above its bit display.
void addToPage(QWidget* page, QWidget* widget);
