/*
 * Builds the front panel's compare, gain, thermal, MEASOUT, clamp-enable and power controls inside
 * frames the window supplies, and sends a whole register word when one of them changes. The
 * settings live as fields in two words kept in Program, SysWord and PmuWord, which other handlers
 * change too, so a handler replaces its own field and leaves the rest. The choice is also set on
 * the matching control of the register-level window, and the gain handler updates the range names
 * as well. The window's frames and their layouts must exist before the constructor runs.
 */
#include "front_panel/system_dps1_twins.h"

#include "app/field_items.h"
#include "app/program.h"
#include "front_panel/front_panel_frames.h"
#include "link/text_routines.h"
#include "words/dps1.h"
#include "words/system_control.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace {

// The cast is unchecked: the frame must already have a box layout, so a frame made here gets its
// QVBoxLayout before the first call. A grid layout, or none, would be undefined behaviour.
void addTo(QWidget* frame, QWidget* widget)
{
    static_cast<QBoxLayout*>(frame->layout())->addWidget(widget);
}

}  // namespace

SystemDps1Twins::SystemDps1Twins(FrontPanelFrames& window) : w_(window)
{
    using Typing = forms::Combo::Typing;

    // The window later looks up fraCompare, fraGain and fraThermal by these object names to
    // arrange them, so a new name has to be changed there too.
    fraCompare = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraCompare"), QStringLiteral("COMPARE"));
    new QVBoxLayout(fraCompare);
    cboCompare = new forms::Combo(fraCompare, QStringLiteral("cboCompare"), compareItems(), Typing::Keep,
                                  QStringLiteral("Compare o/p Hi-Z"));
    addTo(fraCompare, cboCompare);
    addTo(w_.fraOtherSettings, fraCompare);

    fraGain = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraGain"), QStringLiteral("GAIN SETTING"));
    new QVBoxLayout(fraGain);
    IMEASG = new forms::Combo(fraGain, QStringLiteral("IMEASG"), imeasGainItems(), Typing::Keep,
                              QStringLiteral("I MEAS GAIN =20"));
    MEASOUTG = new forms::Combo(fraGain, QStringLiteral("MEASOUTG"), measoutGainItems(), Typing::Keep,
                                QStringLiteral("MEASOUT GAIN = 0.2"));
    addTo(fraGain, IMEASG);
    addTo(fraGain, MEASOUTG);
    addTo(w_.fraOtherSettings, fraGain);

    fraThermal = new forms::Frame(w_.fraOtherSettings, QStringLiteral("fraThermal"), QStringLiteral("DIE THERMAL SHUTDOWN"));
    new QVBoxLayout(fraThermal);
    tempset = new forms::Combo(fraThermal, QStringLiteral("tempset"), tempsetItems(), Typing::Keep,
                               QStringLiteral("ENABLED AT 130degC"));
    addTo(fraThermal, tempset);
    addTo(w_.fraOtherSettings, fraThermal);

    cboMEASURE = new forms::Combo(w_.fraForceVoltage, QStringLiteral("cboMEASURE"), measureItems(), Typing::Keep,
                                  QStringLiteral("MEASOUT = VSENSE"));
    addTo(w_.fraForceVoltage, cboMEASURE);

    chkCLAMPEN = new forms::Check(w_.fraClamps, QStringLiteral("chkCLAMPEN"), QStringLiteral("Enable Current Clamp"), 1);
    // Inserted at 0 because the window has already added the clamp grid; appending would put the
    // check box below it.
    static_cast<QBoxLayout*>(w_.fraClamps->layout())->insertWidget(0, chkCLAMPEN);

    chkPD = new forms::Check(w_.fraForceAndMeasure, QStringLiteral("chkPD"), QStringLiteral("Power Up DPS"), 1);
    chkENABLECH = new forms::Check(w_.fraForceAndMeasure, QStringLiteral("chkENABLECH"),
                                   QStringLiteral("Enable DPS(/SW-INH)"), 1);
    addTo(w_.fraForceAndMeasure, chkPD);
    addTo(w_.fraForceAndMeasure, chkENABLECH);

    // Attached last, after the controls have their starting values, so building the panel sends no
    // words.
    tempset->Click = [this] { tempset_Click(); };
    MEASOUTG->Click = [this] { MEASOUTG_Click(); };
    IMEASG->Click = [this] { IMEASG_Click(); };
    chkPD->Click = [this] { chkPD_Click(); };
    chkENABLECH->Click = [this] { chkENABLECH_Click(); };
    cboCompare->Click = [this] { cboCompare_Click(); };
    cboMEASURE->Click = [this] { cboMEASURE_Click(); };
    chkCLAMPEN->Click = [this] { chkCLAMPEN_Click(); };
}

// Each handler sets the register-level twin inside the branch that sets its field, before the
// word is shown and sent; reaching that window reloads it (start-up included) if it was closed,
// so the image is read again after the twin is set.

void SystemDps1Twins::tempset_Click()
{
    Program& p = w_.program();
    // The field is cleared before the list is read. If typed text leaves no entry chosen, the
    // field stays cleared and the word still goes out, unlike the gain lists below, which then
    // send their field unchanged.
    p.SysWord &= sys::kTempFieldMask;
    const int index = tempset->ListIndex();
    if (index >= 0 && index <= 3) {
        p.SysWord = sys::withThermalShutdown(p.SysWord, index);
        p.twins().set(FormId::frmMAINQX7310, twin::tempset, index);
    }
    w_.showAndSend(p.SysWord);
}

void SystemDps1Twins::MEASOUTG_Click()
{
    Program& p = w_.program();
    switch (MEASOUTG->ListIndex()) {
    case 0:
        p.SysWord = sys::withMeasoutGain(p.SysWord, 0);
        p.twins().set(FormId::frmMAINQX7310, twin::MEASOUTG, 0);
        break;
    case 1:
        // Gain 1 goes out at once; the dialog asks for the link change meanwhile.
        p.show(FormId::frmMEASOUTGAIN);
        p.SysWord = sys::withMeasoutGain(p.SysWord, 1);
        p.twins().set(FormId::frmMAINQX7310, twin::MEASOUTG, 1);
        break;
    default:
        break;
    }
    w_.showAndSend(p.SysWord);
}

void SystemDps1Twins::IMEASG_Click()
{
    Program& p = w_.program();
    switch (IMEASG->ListIndex()) {
    case 0:
        p.SysWord = sys::withImeasGain(p.SysWord, 0);
        p.twins().set(FormId::frmMAINQX7310, twin::IMEASG, 0);
        // The gain is kept as a number beside its field because the clamp calculation and
        // SetIrangeList read it from here. It must be stored before SetIrangeList runs: entry 1 at
        // 2.5 V gives the full range names, and at 5 V the message about doubling.
        p.ImeasGain = 20.0f;
        break;
    case 1:
        p.SysWord = sys::withImeasGain(p.SysWord, 1);
        p.twins().set(FormId::frmMAINQX7310, twin::IMEASG, 1);
        p.ImeasGain = 10.0f;
        break;
    default:
        break;
    }
    // Sent before the range names change, so a refused combination is already on the device.
    p.SPIout(p.SysWord);
    w_.txtWrite->setText(text::HexPad(p.SysWord, 6));
    w_.SetIrangeList();
}

void SystemDps1Twins::chkPD_Click()
{
    Program& p = w_.program();
    // Any value but 0 counts as powered up, and the twin gets a plain 0 or 1.
    if (chkPD->Value() == 0) {
        p.SysWord = sys::withPowerUp(p.SysWord, false);
        p.twins().set(FormId::frmMAINQX7310, twin::chkPD, 0);
    } else {
        p.SysWord = sys::withPowerUp(p.SysWord, true);
        p.twins().set(FormId::frmMAINQX7310, twin::chkPD, 1);
    }
    w_.showAndSend(p.SysWord);
}

void SystemDps1Twins::chkENABLECH_Click()
{
    Program& p = w_.program();
    const int value = chkENABLECH->Value();
    // Only 1 enables the channel; any other value clears the field, while the twin receives the
    // value as it stands. chkCLAMPEN_Click follows the same rule.
    p.PmuWord = dps1::withChannelEnable(p.PmuWord, value == 1);
    p.twins().set(FormId::frmMAINQX7310, twin::chkENABLECH, value);
    w_.showAndSend(p.PmuWord);
}

void SystemDps1Twins::cboCompare_Click()
{
    Program& p = w_.program();
    // As with tempset, the field is cleared first and refilled only for entries 0 to 3. The mask
    // leaves the other fields of PmuWord, such as the range, for the word that is sent.
    p.PmuWord &= dps1::kCompareMask;
    const int index = cboCompare->ListIndex();
    if (index >= 0 && index <= 3) {
        p.PmuWord = dps1::withCompare(p.PmuWord, index);
        p.twins().set(FormId::frmMAINQX7310, twin::cboCompare, index);
    }
    w_.showAndSend(p.PmuWord);
}

void SystemDps1Twins::cboMEASURE_Click()
{
    Program& p = w_.program();
    p.PmuWord &= dps1::kMeasoutSourceMask;
    const int index = cboMEASURE->ListIndex();
    // The same pattern with eight entries: 7 is the last one accepted, and without a choice the
    // cleared field is sent.
    if (index >= 0 && index <= 7) {
        p.PmuWord = dps1::withMeasoutSource(p.PmuWord, index);
        p.twins().set(FormId::frmMAINQX7310, twin::cboMEASURE, index);
    }
    w_.showAndSend(p.PmuWord);
}

void SystemDps1Twins::chkCLAMPEN_Click()
{
    Program& p = w_.program();
    const int value = chkCLAMPEN->Value();
    // Shares PmuWord with the range list and the channel enable, so this word also carries their
    // latest settings to the device.
    p.PmuWord = dps1::withClampEnable(p.PmuWord, value == 1);
    p.twins().set(FormId::frmMAINQX7310, twin::chkCLAMPEN, value);
    w_.showAndSend(p.PmuWord);
}
