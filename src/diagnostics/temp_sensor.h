#pragma once
// The diagnostics window's temperature tab: the sensor's two temperatures, register access by
// hexadecimal address, and the thermal log with its strip chart, list and clipboard copy.
#include "app/run_context.h"
#include "platform/forms/click_label.h"
#include "platform/forms/controls.h"
#include "platform/forms/help_frame.h"

#include <cstdint>

class DiagTabs;
class Program;
class QWidget;
namespace chart { class StripChart; }

class TempSensorPanel final {
public:
    // Builds the tab's controls on page.
    TempSensorPanel(DiagTabs& window, QWidget* page);

    // ---- handlers ----
    void cmdReadI2C_Click();
    void cmdREADTempSensor_Click();
    void cmdwriteTempSensor_Click();
    void txtAddrPtr_KeyPress(int keyAscii);
    void txtPTR_KeyPress(int keyAscii);
    void txtdata_KeyPress(int keyAscii);
    void cmdPLOTTEMP_Click();
    void Check1_Click();
    void cboDelay_Click();
    void Check2_Click();
    void cmdCopy_Click();
    void Strip1_PointSelected(double x);
    void Label29_Click();
    void Label30_Click();

    // ---- controls ----
    forms::Button* cmdReadI2C = nullptr;
    forms::Entry* txtLocal = nullptr;
    forms::Entry* txtExt = nullptr;
    forms::Entry* txtAddrPtr = nullptr;
    forms::Button* cmdREADTempSensor = nullptr;
    forms::Entry* txttempdata = nullptr;
    forms::Entry* txtPTR = nullptr;
    forms::Entry* txtdata = nullptr;
    forms::Button* cmdwriteTempSensor = nullptr;
    forms::Button* cmdPLOTTEMP = nullptr;
    forms::Check* Check1 = nullptr;
    forms::Combo* cboDelay = nullptr;
    forms::Entry* txtcount = nullptr;
    forms::Check* Check2 = nullptr;
    chart::StripChart* Strip1 = nullptr;
    forms::Entry* txtY = nullptr;
    forms::Entry* txtX = nullptr;
    forms::ListBox* List2 = nullptr;
    forms::Button* cmdCopy = nullptr;
    forms::ClickLabel* Label29 = nullptr;
    forms::HelpFrame* FrmHELP = nullptr;
    forms::ClickLabel* Label30 = nullptr;

    // The thermal log's clock and event pass.
    RunContext runContext;

private:
    // A sensor register from a box's text; refuses and returns false when there is none.
    bool sensorValue(forms::Entry* box, uint32_t& value);
    void hexKeyPress(forms::Entry* box, int keyAscii);

    Program& program_;
    DiagTabs& w_;
};
