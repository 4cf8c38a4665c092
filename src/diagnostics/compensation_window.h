#pragma once
// The compensation window: compensation register 1 (safe mode or automatic compensation) and
// compensation register 2 (the manual network), loaded and read back; a schematic of the manual
// network shows each switch as the controls set it.
#include "app/ports.h"
#include "platform/forms/controls.h"
#include "platform/forms/registry.h"
#include "words/comp1.h"
#include "words/comp2.h"

#include <QAction>
#include <QPointF>
#include <array>
#include <cstdint>

class Program;

// Items of the compensation register 2 lists.
namespace comp2 {
QStringList rzItems();
QStringList rpItems();
QStringList gmItems();
}  // namespace comp2

// One switch line of the schematic: drawn while visible.
class SwitchLine {
public:
    SwitchLine() = default;
    SwitchLine(QWidget* owner, QString name, QPointF from, QPointF to, bool visible);
    const QString& name() const { return name_; }
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    QPointF from() const { return from_; }
    QPointF to() const { return to_; }

private:
    QWidget* owner_ = nullptr;
    QString name_;
    QPointF from_, to_;
    bool visible_ = false;
};

// The manual network: gm stage, Rz with Cc0 and the switchable Cc1..Cc3, Rp, and the capacitors
// CF0..CF5 on the line to the DUT, each CF switch in its small frame Frame6(k).
class CompensationSchematic : public QWidget {
    Q_OBJECT
public:
    explicit CompensationSchematic(QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the window places its check boxes and options.
    QPoint ccBoxPlace(int k) const;   // k = 1..3
    QPoint cfOptionPlace(int k) const;   // k = 0..5, 6 for "NONE"
    // The texts the drawing carries.
    static QStringList labels();

    SwitchLine cc1ON, cc2on, cc3on;
    SwitchLine Cc1off, cc2off, cc3off;
    std::array<SwitchLine, 6> SWclosed, SWopen;
    std::array<QRectF, 6> Frame6;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The force loop driving the DUT load, a capacitance CR with its series resistance RC.
class LoadPicture : public QWidget {
    Q_OBJECT
public:
    explicit LoadPicture(QWidget* parent);
    QSize sizeHint() const override { return {300, 190}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class frmCompensation : public forms::Form, public TabbedForm {
    Q_OBJECT
public:
    explicit frmCompensation(Program& program);
    void Form_Load() override;
    Program& program() { return program_; }
    forms::TabControl& mainTabs() override { return *SSTab1; }

    // ---- public procedures ----
    void DecToBinComp1(int32_t& word);
    void DecToBinComp2(int32_t& word);

    // ---- handlers ----
    void cboCR_Click();
    void cboRC_Click();
    void Option2_Click(int index);
    void chkManualMode_Click();
    void cboRZ_Click();
    void cboRp_Click();
    void cboGM_Click();
    void Option1_Click(int index);
    void chkCc1_Click();
    void chkCc2_Click();
    void chkCc3_Click();
    void cmdWriteCOMP1_Click();
    void cmdWriteCOMP2_Click();
    void cmdREADC1_Click();
    void cmdREADC2_Click();
    void cmdRESET_Click();
    void cmdEXIT_Click();
    void mnuEnd_Click();
    void mnuClose_Click();
    void mnuAbout_Click();
    void mnuDiag_Click();
    void mnuMain_Click();
    void mnuSweepM_Click();

    // ---- controls ----
    forms::TabControl* SSTab1;
    // tab 0
    forms::OptionGroup* Option2;
    forms::Combo* cboRC;
    forms::Combo* cboCR;
    forms::Label* lblMilli;
    forms::Label* lblOhm;
    forms::Label* lblMicroFarad;
    forms::Button* cmdWriteCOMP1;
    forms::Button* cmdREADC1;
    forms::BitDisplay* txtCP1;
    LoadPicture* picLoad;
    // tab 1
    forms::Check* chkManualMode;
    forms::Combo* cboRZ;
    forms::Combo* cboRp;
    forms::Combo* cboGM;
    forms::Check* chkCc1;
    forms::Check* chkCc2;
    forms::Check* chkCc3;
    forms::OptionGroup* Option1;
    forms::Button* cmdWriteCOMP2;
    forms::Button* cmdREADC2;
    forms::BitDisplay* txtCP2;
    CompensationSchematic* schematic;
    // outside the tabs
    forms::Entry* Text1;
    forms::Label* lblREADSPI;
    forms::Button* cmdRESET;
    forms::Button* cmdEXIT;
    QAction* mnuClose;
    QAction* mnuEnd;
    QAction* mnuSweepM;
    QAction* mnuDiag;
    QAction* mnuMain;
    QAction* mnuAbout;

private:
    void showWord(int32_t word);
    void setAutomaticControls(bool enabled);
    void ccSwitch(forms::Check* box, int k, SwitchLine& closed, SwitchLine& open);
    Program& program_;
};
