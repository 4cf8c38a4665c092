/*
 * Builds the write and read-back tabs of one register and ties their controls to SysWord, the word
 * image held by Program. On the write tab a field change edits SysWord and shows it as hex in the
 * window's Text1; this panel passes the word to SPIout only from the write button. On the read tab
 * a button sends the read word, fetches the answer and shows it as hex, as captions and as bits,
 * leaving SysWord alone. The constructor fills the window's pages and labels its bit displays, so
 * both must exist before the panel is built.
 */
#include "registers/system_control.h"

#include "app/field_items.h"
#include "app/program.h"
#include "registers/bit_labels.h"
#include "registers/register_tabs.h"
#include "words/system_control.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Names are indexed by bit number, so names[15] labels bit 15. The write and the read display both
// take this set, which keeps the two tabs labelled alike.
BitLabels systemControlBits()
{
    BitLabels b;
    // The entries are appended first because the assignments below index into the list and need
    // their element to exist. Bits 23..16 keep the empty name.
    for (int bit = 0; bit < 24; ++bit)
        b.names << QString();
    b.names[15] = QStringLiteral("TMP1");
    b.names[14] = QStringLiteral("TMP0");
    b.names[13] = QStringLiteral("GAIN1");
    b.names[12] = QStringLiteral("GAIN0");
    b.names[11] = QStringLiteral("FINGND");
    b.names[10] = QStringLiteral("CPO");
    b.names[9] = QStringLiteral("PD");
    // Gives B0..B8 to the bits that the UNUSED group covers.
    for (int bit = 0; bit <= 8; ++bit)
        b.names[bit] = QStringLiteral("B%1").arg(bit);
    // Each group is a caption, its high bit and its low bit. Together they cover bits 15..0
    // without gap or overlap, so moving a field means changing its names and its group together.
    b.groups = {{QStringLiteral("TEMP"), 15, 14},   {QStringLiteral("GAIN"), 13, 12},
                {QStringLiteral("FINGND"), 11, 11}, {QStringLiteral("CPO"), 10, 10},
                {QStringLiteral("POWER DOWN"), 9, 9}, {QStringLiteral("UNUSED"), 8, 0}};
    b.boldBits = {9};
    return b;
}

// A widget has one parent, so each tab gets a label of its own, which Qt deletes with that parent.
forms::Label* activeLowNote(QWidget* parent)
{
    return new forms::Label(parent, QString(), QString::fromUtf8(kActiveLowNote), true);
}

// Texts of a read-back answer, by its data bits.
struct SystemReadback {
    QString temp, gain1, gain0, fin, cpo, pd;
};

// Only builds texts and touches no control or program state, so readSYS_Click can decode first and
// set the captions afterwards. For each single-bit field the text before the colon belongs to the
// set bit.
SystemReadback decodeSystemControl(int32_t answer)
{
    static const char* const temps[4] = {"130degC", "120degC", "110degC", "100degC"};
    SystemReadback r;
    // The code indexes the table directly, so it must lie in 0..3; code 2, for example, gives
    // 110degC.
    r.temp = QString::fromLatin1(temps[sys::thermalShutdown(answer)]);
    r.gain1 = answer & sys::kMeasoutGainFifth ? QStringLiteral("MEASOUT GAIN = 0.2") : QStringLiteral("MEASOUT GAIN = 1");
    r.gain0 = answer & sys::kImeasGainTen ? QStringLiteral("ISENSE GAIN = 10") : QStringLiteral("ISENSE GAIN = 20");
    r.fin = answer & sys::kFinToGround ? QStringLiteral("Force Amp i/p = GND") : QStringLiteral("Force Amp i/p = FINDAC");
    r.cpo = answer & sys::kWindowComparator ? QStringLiteral("Window Comparator - Output on CPOH only")
                           : QStringLiteral("Comparator info on CPOL & CPOH");
    // A set bit means powered up, which agrees with the active-low name /POWER DOWN.
    r.pd = answer & sys::kPowerUp ? QStringLiteral("DPS powered up") : QStringLiteral("DPS powered down");
    return r;
}

}  // namespace

// The widgets are handed to Qt parents, while the panel keeps plain pointers to those its handlers
// use. The handlers capture this, so the panel must stay at its address for as long as its
// controls can raise events.
SystemControlPanel::SystemControlPanel(RegisterTabs& window) : w_(window)
{
    // ---- write tab ----
    QWidget* page = w_.page(0);
    // One container holds the whole block, so a single addToPage call places it and the columns
    // inside keep their own layout.
    auto* fields = new QWidget(page);
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    row->addLayout(left);
    fraThermal = new forms::Frame(fields, QStringLiteral("fraThermal"), QStringLiteral("DIE THERMAL SHUTDOWN"));
    auto* thermal = new QVBoxLayout(fraThermal);
    tempset = new forms::Combo(fraThermal, QStringLiteral("tempset"), tempsetItems(), forms::Combo::Typing::Discard,
                               QStringLiteral("ENABLED AT 130degC"));
    thermal->addWidget(tempset);
    left->addWidget(fraThermal);

    fraGain = new forms::Frame(fields, QStringLiteral("fraGain"), QStringLiteral("GAIN SETTING"));
    auto* gain = new QVBoxLayout(fraGain);
    MEASOUTG = new forms::Combo(fraGain, QStringLiteral("MEASOUTG"), measoutGainItems(), forms::Combo::Typing::Discard,
                                QStringLiteral("MEASOUT GAIN = 0.2"));
    IMEASG = new forms::Combo(fraGain, QStringLiteral("IMEASG"), imeasGainItems(), forms::Combo::Typing::Discard,
                              QStringLiteral("I MEAS GAIN =20"));
    gain->addWidget(MEASOUTG);
    gain->addWidget(IMEASG);
    left->addWidget(fraGain);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    row->addLayout(right);
    fraWindow = new forms::Frame(fields, QStringLiteral("fraWindow"), QStringLiteral("WINDOW COMPARATOR EN"));
    auto* windowLayout = new QVBoxLayout(fraWindow);
    CPEN = new forms::Check(fraWindow, QStringLiteral("CPEN"), QStringLiteral("ENABLE COMPARATOR AS WINDOW"), 0);
    windowLayout->addWidget(CPEN);
    right->addWidget(fraWindow);
    chkFINGND = new forms::Check(fields, QStringLiteral("chkFINGND"), QStringLiteral("FIN connected to GND"), 0);
    right->addWidget(chkFINGND);
    // Starts checked, and checked means powered up: chkPD_Click passes true to withPowerUp for it.
    chkPD = new forms::Check(fields, QStringLiteral("chkPD"), QStringLiteral("/POWER DOWN"), 1);
    QFont bold = chkPD->font();
    bold.setBold(true);
    chkPD->setFont(bold);
    right->addWidget(chkPD);
    right->addStretch(1);

    auto* actions = new QVBoxLayout;
    row->addLayout(actions);
    cmdWRITESYS = new forms::Button(fields, QStringLiteral("cmdWRITESYS"), QStringLiteral("WRITE SYSTEM CONTROL REGISTER"),
                                    [this] { cmdWRITESYS_Click(); });
    actions->addWidget(cmdWRITESYS);
    actions->addWidget(activeLowNote(fields));
    actions->addStretch(1);
    row->addStretch(1);
    // Needs the page's layout to end already with the bit display and the spare room, because
    // addToPage counts back from the end.
    addToPage(page, fields);

    labelRegisterBits(w_.txtSYS, systemControlBits());

    for (forms::Combo* list : {tempset, MEASOUTG, IMEASG})
        fitDesignText(list);
    // The handlers are attached after the controls have their starting texts and values, so
    // setting those up cannot edit SysWord or reach the front-panel twins.
    tempset->Click = [this] { tempset_Click(); };
    MEASOUTG->Click = [this] { MEASOUTG_Click(); };
    IMEASG->Click = [this] { IMEASG_Click(); };
    tempset->KeyPress = [this](int& k) { tempset_KeyPress(k); };
    MEASOUTG->KeyPress = [this](int& k) { MEASOUTG_KeyPress(k); };
    IMEASG->KeyPress = [this](int& k) { IMEASG_KeyPress(k); };
    CPEN->Click = [this] { CPEN_Click(); };
    chkFINGND->Click = [this] { chkFINGND_Click(); };
    chkPD->Click = [this] { chkPD_Click(); };

    // ---- read tab ----
    QWidget* readPage = w_.page(5);
    // The read tab follows the same pattern with its own container. Its captions are placeholders
    // until the first readSYS_Click replaces them.
    auto* readFields = new QWidget(readPage);
    auto* grid = new QGridLayout(readFields);
    grid->setContentsMargins(0, 0, 0, 0);
    readSYS = new forms::Button(readFields, QStringLiteral("readSYS"), QStringLiteral("READ SYSTEM CONTROL REGISTER"),
                                [this] { readSYS_Click(); });
    grid->addWidget(readSYS, 0, 0);
    grid->addWidget(activeLowNote(readFields), 0, 1);

    auto* readThermal = new forms::Frame(readFields, QStringLiteral("fraReadThermal"), QStringLiteral("DIE THERMAL SHUTDOWN"));
    auto* readThermalLayout = new QHBoxLayout(readThermal);
    readThermalLayout->addWidget(new QLabel(QStringLiteral("TEMPERATURE OF SHUTDOWN"), readThermal));
    lbltemp = new forms::Label(readThermal, QStringLiteral("lbltemp"), QStringLiteral("130degC"));
    readThermalLayout->addWidget(lbltemp);
    readThermalLayout->addStretch(1);
    grid->addWidget(readThermal, 1, 0);

    auto* readGain = new forms::Frame(readFields, QStringLiteral("fraReadGain"), QStringLiteral("GAIN SETTING"));
    auto* readGainLayout = new QVBoxLayout(readGain);
    lblGAIN1 = new forms::Label(readGain, QStringLiteral("lblGAIN1"), QStringLiteral("MEASOUT GAIN = "));
    lblGAIN0 = new forms::Label(readGain, QStringLiteral("lblGAIN0"), QStringLiteral("ISENSE GAIN = "));
    readGainLayout->addWidget(lblGAIN1);
    readGainLayout->addWidget(lblGAIN0);
    grid->addWidget(readGain, 2, 0);

    auto* states = new QVBoxLayout;
    lblfin = new forms::Label(readFields, QStringLiteral("lblfin"), QStringLiteral("FIN GND or DAC"));
    lblcpo = new forms::Label(readFields, QStringLiteral("lblcpo"), QStringLiteral("COMPARATOR"));
    lblPD = new forms::Label(readFields, QStringLiteral("lblPD"), QStringLiteral("/POWER DOWN"), true);
    states->addWidget(lblfin);
    states->addWidget(lblcpo);
    states->addWidget(lblPD);
    states->addStretch(1);
    // Starts at row 1, column 1 and spans two rows, so the state labels stand beside both the
    // thermal and the gain frame.
    grid->addLayout(states, 1, 1, 2, 1);
    // Column 2 holds nothing and takes the spare width, which keeps the other columns together on
    // the left.
    grid->setColumnStretch(2, 1);
    addToPage(readPage, readFields);

    labelRegisterBits(w_.txtRSYS, systemControlBits());
}

// Text1 belongs to the window, so showing this word replaces whatever the box held. Six hex digits
// cover the 24 bits of the word.
void SystemControlPanel::showWord()
{
    w_.Text1->setText(w_.NumberToHex(w_.program().SysWord, 6));
}

// ---- field handlers: each edits SysWord, sets its front-panel twin, then shows the word ----

void SystemControlPanel::tempset_Click()
{
    Program& p = w_.program();
    // The mask is applied before the index is looked at, so an index outside 0..3 still leaves the
    // masked word, and that is what showWord displays.
    p.SysWord &= sys::kTempFieldMask;
    const int index = tempset->ListIndex();
    switch (index) {
    case 0:
        p.SysWord = sys::withThermalShutdown(p.SysWord, 0);
        p.twins().set(FormId::frmMain, twin::tempset, 0);
        break;
    case 1:
        // The list index is also the field code and the twin's index: choosing entry 1 puts 1 in
        // both places.
        p.SysWord = sys::withThermalShutdown(p.SysWord, 1);
        p.twins().set(FormId::frmMain, twin::tempset, 1);
        break;
    case 2:
        p.SysWord = sys::withThermalShutdown(p.SysWord, 2);
        p.twins().set(FormId::frmMain, twin::tempset, 2);
        break;
    case 3:
        p.SysWord = sys::withThermalShutdown(p.SysWord, 3);
        p.twins().set(FormId::frmMain, twin::tempset, 3);
        break;
    default:
        break;
    }
    showWord();
}

// Index 1 also brings up the link confirmation, before the word is edited. An index other than 0
// or 1 changes nothing and just shows the word again.
void SystemControlPanel::MEASOUTG_Click()
{
    Program& p = w_.program();
    switch (MEASOUTG->ListIndex()) {
    case 0:
        p.SysWord = sys::withMeasoutGain(p.SysWord, 0);
        p.twins().set(FormId::frmMain, twin::MEASOUTG, 0);
        break;
    case 1:
        // The user confirms the link change while the device already runs at gain 1.
        p.show(FormId::frmMEASOUTGAIN);
        p.SysWord = sys::withMeasoutGain(p.SysWord, 1);
        p.twins().set(FormId::frmMain, twin::MEASOUTG, 1);
        break;
    default:
        break;
    }
    showWord();
}

// Keeps three things in step: the register field, the front-panel twin and ImeasGain, the numeric
// gain. Index 0 stands for 20 and index 1 for 10; changing the field without ImeasGain would leave
// the two disagreeing.
void SystemControlPanel::IMEASG_Click()
{
    Program& p = w_.program();
    switch (IMEASG->ListIndex()) {
    case 0:
        p.SysWord = sys::withImeasGain(p.SysWord, 0);
        p.twins().set(FormId::frmMain, twin::IMEASG, 0);
        p.ImeasGain = 20.0f;
        break;
    case 1:
        p.SysWord = sys::withImeasGain(p.SysWord, 1);
        p.twins().set(FormId::frmMain, twin::IMEASG, 1);
        p.ImeasGain = 10.0f;
        break;
    default:
        break;
    }
    showWord();
}

void SystemControlPanel::CPEN_Click()
{
    Program& p = w_.program();
    // Only a value of 1 counts as on. This handler sets no front-panel twin, and neither does
    // chkFINGND_Click; they change just the word and its display.
    p.SysWord = sys::withWindowComparator(p.SysWord, CPEN->Value() == 1);
    showWord();
}

void SystemControlPanel::chkFINGND_Click()
{
    Program& p = w_.program();
    p.SysWord = sys::withFinToGround(p.SysWord, chkFINGND->Value() == 1);
    showWord();
}

void SystemControlPanel::chkPD_Click()
{
    Program& p = w_.program();
    // Here 0 alone means power down and any other value means power up, with the twin set to 0 or
    // 1 to match.
    if (chkPD->Value() == 0) {
        p.SysWord = sys::withPowerUp(p.SysWord, false);
        p.twins().set(FormId::frmMain, twin::chkPD, 0);
    } else {
        p.SysWord = sys::withPowerUp(p.SysWord, true);
        p.twins().set(FormId::frmMain, twin::chkPD, 1);
    }
    showWord();
}

// Zeroing the key through the reference hands no character back to the caller, so a list's text is
// not changed by typing; the other two lists do the same.
void SystemControlPanel::tempset_KeyPress(int& keyAscii) { keyAscii = 0; }
void SystemControlPanel::MEASOUTG_KeyPress(int& keyAscii) { keyAscii = 0; }
void SystemControlPanel::IMEASG_KeyPress(int& keyAscii) { keyAscii = 0; }

// ---- write and read ----

void SystemControlPanel::cmdWRITESYS_Click()
{
    Program& p = w_.program();
    // Sends the word as the field handlers left it.
    w_.SPIout(p.SysWord);
    // DecToBinSYS consumes its argument, so SysWord is painted through paintImage. Painting it
    // directly would destroy the image that later edits and writes build on.
    w_.paintImage(p.SysWord, &RegisterTabs::DecToBinSYS);
}

void SystemControlPanel::readSYS_Click()
{
    Program& p = w_.program();
    const int32_t readWord = sys::kReadWord;
    // The read word must go out before USBRead24, which then fetches the answer to it.
    w_.SPIout(readWord);
    int32_t answer = p.board().USBRead24();
    // The hex text and the decoding both need the whole answer, so they come before the bit
    // display.
    w_.lblREADSPI->setCaption(w_.NumberToHex(answer, 6));
    const SystemReadback r = decodeSystemControl(answer);
    lbltemp->setCaption(r.temp);
    lblGAIN1->setCaption(r.gain1);
    lblGAIN0->setCaption(r.gain0);
    lblfin->setCaption(r.fin);
    lblcpo->setCaption(r.cpo);
    lblPD->setCaption(r.pd);
    // Comes last because painting shifts the answer away; it is a local that nothing needs
    // afterwards, so no copy is made.
    w_.DecToBinRSYS(answer);
}
