/*
 * Puts the board-level controls into the register window and turns their clicks into requests on
 * the board link. The constructor spreads them over three places: the band beside the tabs, the
 * two DPS 1 frames and page 0. Pin, multiplexer, ADC and reset actions go through the program's
 * board object, while raw words and the revision sequence go out through the window's SPIout. A
 * read takes two steps, first the request or read word and then the call that fetches the answer.
 */
#include "registers/board_controls.h"

#include "app/program.h"
#include "link/board_link.h"
#include "link/hex_entry.h"
#include "link/text_routines.h"
#include "registers/dps1.h"
#include "registers/register_tabs.h"
#include "words/alarm.h"
#include "words/system_control.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace board_controls {
// A const at namespace scope is normally private to its source file; the extern declaration in the
// header is what lets other files link to this one.
const QString kWordRangeMessage = QStringLiteral("Number too large. Please reenter code between 0 and xFFFFFF.");
}

namespace {

// Appends a widget to a frame that another panel built. A row layout is created only if the frame
// has none yet, so a second call adds beside the first widget.
void addToFrame(QWidget* frame, QWidget* widget)
{
    if (!frame->layout())
        new QHBoxLayout(frame);
    widget->setParent(frame);
    frame->layout()->addWidget(widget);
}

}  // namespace

// The window's Text1 and the DPS 1 frames must exist before this runs. dps1 is used only here and
// not kept, whereas the handlers capture this, so the panel must live as long as its controls can
// fire.
BoardControlsPanel::BoardControlsPanel(RegisterTabs& window, Dps1Panel& dps1) : w_(window)
{
    QWidget* area = w_.boardArea();

    auto* mux = new forms::Frame(area, QStringLiteral("fraMux"), QStringLiteral("QXM9071 CH Select"));
    auto* muxGrid = new QGridLayout(mux);
    // Tight, so the band over the tabs is no taller than the column of options.
    muxGrid->setContentsMargins(6, 0, 6, 2);
    muxGrid->setVerticalSpacing(0);
    Check1 = new forms::Check(mux, QStringLiteral("Check1"), QStringLiteral("SWITCH ENABLED"), 1);
    muxGrid->addWidget(Check1, 0, 0);
    muxGrid->addWidget(new QLabel(QStringLiteral("Output"), mux), 0, 1);
    optComp0 = new forms::OptionGroup(&w_.form(), QStringLiteral("optComp0"));
    const QStringList channels = {QStringLiteral("MEASOUT"), QStringLiteral("GND"), QStringLiteral("VREF"),
                                  QStringLiteral("GND")};
    // One column under "Output", channel 0 on top, each option a line of text high.
    for (int i = 0; i < channels.size(); ++i) {
        // The position in the list is the number later sent as the channel, so the two GND entries
        // stay distinct as 1 and 3.
        QRadioButton* option = optComp0->add(mux, channels[i], i == 0);
        // The taller of text and indicator decides: a 14 pixel font with a 16 pixel indicator
        // gives 18 pixels, so neither is cut.
        option->setFixedHeight(std::max(option->fontMetrics().height() + 2,
                                        option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight) + 2));
        muxGrid->addWidget(option, 1 + i, 1);
    }
    area->layout()->addWidget(mux);

    cmdREADADC = new forms::Button(area, QStringLiteral("cmdREADADC"), QStringLiteral("READ ADC"),
                                   [this] { cmdREADADC_Click(); });
    cmdRESET = new forms::Button(area, QStringLiteral("cmdRESET"), QStringLiteral("RESET QX7310"),
                                 [this] { cmdRESET_Click(); });
    area->layout()->addWidget(cmdREADADC);
    area->layout()->addWidget(cmdRESET);
    // The cast is unchecked, so the board area must come with a QHBoxLayout. The stretch goes in
    // last to keep the controls together at the left.
    static_cast<QHBoxLayout*>(area->layout())->addStretch(1);

    chkHWINHB = new forms::Check(dps1.fraChannelEnable, QStringLiteral("chkHWINHB"), QStringLiteral("/HW-INH"), 1);
    addToFrame(dps1.fraChannelEnable, chkHWINHB);
    chkCLEN = new forms::Check(dps1.fraClampEnable, QStringLiteral("chkCLEN"), QStringLiteral("CL EN (Hardware Pin)"), 1);
    addToFrame(dps1.fraClampEnable, chkCLEN);

    auto* revision = new forms::Frame(w_.page(0), QStringLiteral("fraSiliconRev"), QString());
    auto* revisionRow = new QHBoxLayout(revision);
    Command1 = new forms::Button(revision, QStringLiteral("Command1"), QStringLiteral("Read Silicon Rev"),
                                 [this] { Command1_Click(); });
    Text2 = new forms::Entry(revision, QStringLiteral("Text2"));
    Text2->setMaximumWidth(90);
    revisionRow->addWidget(Command1);
    revisionRow->addWidget(Text2);
    revisionRow->addStretch(1);
    addToPage(w_.page(0), revision);

    // The boxes received their start value 1 above, before these handlers were attached, so
    // setting it sends no request.
    Check1->Click = [this] { Check1_Click(); };
    optComp0->Click = [this](int index) { optComp0_Click(index); };
    chkHWINHB->Click = [this] { chkHWINHB_Click(); };
    chkCLEN->Click = [this] { chkCLEN_Click(); };
    w_.Text1->KeyPress = [this](int& key) { Text1_KeyPress(key); };
    w_.Text1->LostFocus = [this] { Text1_LostFocus(); };
}

void BoardControlsPanel::Check1_Click()
{
    w_.program().board().request(Check1->Value() == 1 ? boardlink::req::MuxOn : boardlink::req::MuxOff);
}

// The gain is judged from the program's SysWord, without asking the device.
void BoardControlsPanel::optComp0_Click(int index)
{
    Program& p = w_.program();
    // Multiplexer channels 0..3 are free only at MEASOUT gain 0.2.
    if (p.SysWord & sys::kMeasoutGainFifth) {
        p.board().request(boardlink::req::MuxChannel, index, 0, /*keepStatus=*/false);
        return;
    }
    // At MEASOUT gain 1 the multiplexer stays where it is; the choice falls back to option 3.
    optComp0->select(3);
}

void BoardControlsPanel::chkHWINHB_Click()
{
    w_.program().board().request(chkHWINHB->Value() == 1 ? boardlink::req::HwInhibitOn : boardlink::req::HwInhibitOff);
}

void BoardControlsPanel::chkCLEN_Click()
{
    w_.program().board().request(chkCLEN->Value() == 1 ? boardlink::req::ClampEnableOn : boardlink::req::ClampEnableOff);
}

// The conversion has to be requested before its result is fetched, otherwise the code shown would
// not belong to this click.
void BoardControlsPanel::cmdREADADC_Click()
{
    boardlink::BoardLink& board = w_.program().board();
    board.request(boardlink::req::AdcConvert);
    const int32_t code = board.USBReadADC();
    w_.lblREADSPI->setCaption(w_.NumberToHex(code, 6));
}

// After the reset the word box goes back to zero and the alarm status read-and-clear word is sent;
// its answer is not fetched here.
void BoardControlsPanel::cmdRESET_Click()
{
    w_.program().board().request(boardlink::req::Reset, 0);
    w_.Text1->setText(QStringLiteral("000000"));
    w_.SPIout(alarmreg::kStatusReadClearWord);
}

void BoardControlsPanel::Text1_KeyPress(int keyAscii)
{
    // The 24-bit maximum also keeps the cast harmless: FFFFFF is 16777215, well inside int32_t.
    entry::hexEntryKeyPress(*w_.Text1, keyAscii, w_.program().boxes(),
                           {board_controls::kMaximumWord, std::nullopt, board_controls::kWordRangeMessage},
                           [this](uint32_t value) { w_.SPIout(static_cast<int32_t>(value)); });
}

// Leaving the box sends nothing. Text that is not hexadecimal is refused, and a valid entry such
// as 00a1b2 is only rewritten as 00A1B2.
void BoardControlsPanel::Text1_LostFocus()
{
    forms::Entry& box = *w_.Text1;
    if (!text::parseHex(box.Text())) {
        entry::refuseEntry(box, w_.program().boxes(), entry::kNotValidNumber);
        return;
    }
    box.setText(box.Text().toUpper());
}

// The order of the words matters: access comes first, then test mode, then the selection, and the
// read word directly before the fetch.
void BoardControlsPanel::Command1_Click()
{
    Program& p = w_.program();
    w_.SPIout(board_controls::kTestAccessWord);
    w_.SPIout(board_controls::kTestModeWord);
    w_.SPIout(board_controls::kRevisionSelectWord);
    w_.SPIout(board_controls::kRevisionReadWord);
    // The answer is collected before the closing word goes out, because that is one more SPI
    // transfer. Only the low byte is shown, so 0xD30012 is reduced to 0x12.
    const int32_t answer = p.board().USBRead24();
    Text2->setText(w_.NumberToHex(answer & 0xFF, 6));
    w_.SPIout(board_controls::kTestCloseWord);
}
