#pragma once
// The register-level window: the startup window, one tab per register to write and read back.
#include "app/ports.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"
#include "registers/register_tabs.h"

#include <QAction>
#include <cstdint>
#include <memory>

class Program;
class SystemControlPanel;
class Dps1Panel;
class Dps2Panel;
class AlarmPanel;
class DacWritePanel;
class DacReadPanel;
class BoardControlsPanel;

class frmMAINQX7310 final : public forms::Form, public RegisterTabs, public ForceDacBoxes, public TabbedForm {
    Q_OBJECT
public:
    explicit frmMAINQX7310(Program& program);
    ~frmMAINQX7310() override;
    // The window as its own panels and dialog reach it: loaded again first if it was closed.
    static frmMAINQX7310& of(Program& program);

    void Form_Load() override;

    // ---- public procedures used across windows ----
    void LoadUSB();
    void SPIout(int32_t code) override;
    QString ListTextBlock(const forms::ListBox& list) const;
    void DACLOAD(int32_t lx, int32_t dacadd) override;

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

    // ---- what its tab panels use ----
    forms::Form& form() override { return *this; }
    QWidget* page(int tab) const override { return QX7310->page(tab); }
    QWidget* boardArea() const override { return boardArea_; }

    // ---- controls ----
    forms::Button* cmdEXIT;
    forms::TabControl* QX7310;
    forms::OptionGroup* optRef;
    forms::Entry* txtVREF;
    QAction* mnuClose;
    QAction* mnuExit;
    QAction* mnuMain;
    QAction* mnuPOT;
    QAction* mnuMeas;
    QAction* mnuComp;
    QAction* mnuAbout;

    std::unique_ptr<SystemControlPanel> sys;
    std::unique_ptr<Dps1Panel> dps1;
    std::unique_ptr<Dps2Panel> dps2;
    std::unique_ptr<AlarmPanel> alarm;
    std::unique_ptr<DacWritePanel> dac;
    std::unique_ptr<DacReadPanel> dacRead;       // reads back through dac
    std::unique_ptr<BoardControlsPanel> boardControls;   // works on dps1

private:
    forms::BitDisplay* addBitDisplay(int tab, const QString& name, const QString& frame);
    QWidget* boardArea_;
};
