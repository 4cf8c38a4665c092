/*
 * Builds the write and read pages of the DPS1 register and keeps its word, the program's PmuWord,
 * in step with the write controls. A control's handler changes its own field in that shared word,
 * passes the choice to the matching control of the main form (except for MEASOUT enable), and
 * shows the word in Text1. The write button masks the word, sends it and paints its bits. The read
 * button sends a read word, fetches the answer and turns it into label texts, leaving PmuWord and
 * the write controls as they are.
 */
#include "registers/dps1.h"

#include "app/field_items.h"
#include "app/program.h"
#include "registers/bit_labels.h"
#include "registers/register_tabs.h"
#include "words/dps1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

namespace {

BitLabels dps1Bits()
{
    BitLabels b;
    // All 24 places must exist before names are assigned by bit number, as the list does not grow
    // on indexing. Places not named below stay blank; bits 10 and 9 get their shared name from the
    // span.
    for (int bit = 0; bit < 24; ++bit)
        b.names << QString();
    b.names[15] = QStringLiteral("SW_INH");
    b.names[14] = QStringLiteral("RESERVED");
    b.names[13] = QStringLiteral("i2");
    b.names[12] = QStringLiteral("i1");
    b.names[11] = QStringLiteral("i0");
    b.names[8] = QStringLiteral("ME3");
    b.names[7] = QStringLiteral("ME2");
    b.names[6] = QStringLiteral("ME1");
    b.names[5] = QStringLiteral("ME0");
    b.names[4] = QStringLiteral("CL EN");
    for (int bit = 0; bit <= 3; ++bit)
        b.names[bit] = QStringLiteral("D%1").arg(bit);
    // Each entry holds a caption, its highest bit and its lowest bit. Together they cover bits 15
    // to 0 without gap or overlap, which a change to one entry has to preserve.
    b.groups = {{QStringLiteral("CH EN"), 15, 15},        {QStringLiteral("RESERVED"), 14, 14},
                {QStringLiteral("CURRENT RANGE"), 13, 11}, {QStringLiteral("COMPARE"), 10, 9},
                {QStringLiteral("MEASURE"), 8, 5},         {QStringLiteral("CLAMP"), 4, 4},
                {QStringLiteral("UNUSED DATA BITS"), 3, 0}};
    b.spans = {{QStringLiteral("C V/I"), 10, 9}};
    b.boldBits = {15};
    return b;
}

struct Dps1Readback {
    QString channel;
    std::optional<QString> range;   // none for code 7: the label keeps its text
    QString compare;
    bool measoutHiZ;                // bit 8 clear
    QString source;
    QString clamps;
};

Dps1Readback decodeDps1(int32_t answer)
{
    // The position is the code of the range field, and Ext Range 2 comes before Ext Range 1.
    // cboCurrent lists its entries in the same order, so a range written as code 3 reads back as
    // 2.5mA.
    static const char* const ranges[7] = {
        "Current Range = 5uA",   "Current Range = 25uA",        "Current Range = 250uA",      "Current Range = 2.5mA",
        "Current Range = 25mA",  "Current Range = Ext Range 2", "Current Range = Ext Range 1"};
    // Codes 0 and 1 both mean that the comparator output is off, so they share a text. Four
    // entries cover the two-bit field.
    static const char* const compares[4] = {"COMPARATOR o/p Hi-Z", "COMPARATOR o/p Hi-Z", "COMPARE CURRENT",
                                            "COMPARE VOLTAGE"};
    static const char* const sources[8] = {"MEASOUT = Hi-Z",    "MEASOUT = I SENSE",      "MEASOUT = V SENSE",
                                           "MEASOUT = K SENSE", "MEASOUT = T SENSE",      "MEASOUT = DUTGND SENSE",
                                           "MEASOUT = DIAG A",  "MEASOUT = DIAG B"};
    Dps1Readback r;
    r.channel = answer & dps1::kChannelEnableBit ? QStringLiteral("Force Amplifier enabled") : QStringLiteral("Force Amplfier Disabled");
    const int range = dps1::range(answer);
    // A three-bit field can hold 7, but the table ends at 6. The test keeps the lookup inside it
    // and leaves range empty.
    if (range < 7)
        r.range = QString::fromLatin1(ranges[range]);
    r.compare = QString::fromLatin1(compares[dps1::compare(answer)]);
    r.measoutHiZ = (answer & dps1::kMeasoutEnableBit) == 0;
    // Decoded whether or not MEASOUT is enabled, so the source label can name a signal while the
    // state label says Hi-Z.
    r.source = QString::fromLatin1(sources[dps1::measoutSource(answer)]);
    r.clamps = answer & dps1::kClampEnableBit ? QStringLiteral("CLAMPS ENABLED") : QStringLiteral("CLAMPS DISABLED");
    return r;
}

}  // namespace

Dps1Panel::Dps1Panel(RegisterTabs& window) : w_(window)
{
    // ---- write tab ----
    QWidget* page = w_.page(1);
    auto* fields = new QWidget(page);
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    row->addLayout(left);
    fraChannelEnable = new forms::Frame(fields, QStringLiteral("fraChannelEnable"), QStringLiteral("CHANNEL ENABLE"));
    auto* channel = new QVBoxLayout(fraChannelEnable);
    chkENABLECH = new forms::Check(fraChannelEnable, QStringLiteral("chkENABLECH"), QStringLiteral("/SW-INH"), 1);
    channel->addWidget(chkENABLECH);
    left->addWidget(fraChannelEnable);
    fraClampEnable = new forms::Frame(fields, QStringLiteral("fraClampEnable"), QStringLiteral("CLAMP Enable (OR Function)"));
    auto* clamp = new QVBoxLayout(fraClampEnable);
    chkCLAMPEN = new forms::Check(fraClampEnable, QStringLiteral("chkCLAMPEN"), QStringLiteral("CL EN (Software Bit)"), 1);
    clamp->addWidget(chkCLAMPEN);
    left->addWidget(fraClampEnable);
    left->addStretch(1);

    fraForceMeasure = new forms::Frame(fields, QStringLiteral("fraForceMeasure"), QStringLiteral("FORCE AND MEASURE"));
    auto* force = new QVBoxLayout(fraForceMeasure);
    // The list position goes straight into the range field, so the order of these texts is part of
    // the register format.
    cboCurrent = new forms::Combo(fraForceMeasure, QStringLiteral("cboCurrent"),
                                  {QStringLiteral("±5uA"), QStringLiteral("±25uA"), QStringLiteral("±250uA"),
                                   QStringLiteral("±2.5mA"), QStringLiteral("±25mA"), QStringLiteral("±Ext Range 2"),
                                   QStringLiteral("±Ext Range1")},
                                  forms::Combo::Typing::Discard);
    cboCompare = new forms::Combo(fraForceMeasure, QStringLiteral("cboCompare"), compareItems(),
                                  forms::Combo::Typing::Discard, QStringLiteral("Compare o/p Hi-Z"));
    cboMEASURE = new forms::Combo(fraForceMeasure, QStringLiteral("cboMEASURE"), measureItems(),
                                  forms::Combo::Typing::Discard, QStringLiteral("MEASOUT = VSENSE"));
    chkMEASOUT = new forms::Check(fraForceMeasure, QStringLiteral("chkMEASOUT"), QStringLiteral("MEASOUT ENABLE"), 1);
    force->addWidget(cboCurrent);
    force->addWidget(cboCompare);
    force->addWidget(cboMEASURE);
    force->addWidget(chkMEASOUT);
    force->addStretch(1);
    row->addWidget(fraForceMeasure);

    auto* actions = new QVBoxLayout;
    row->addLayout(actions);
    cmdWRITEPMU = new forms::Button(fields, QStringLiteral("cmdWRITEPMU"), QStringLiteral("WRITE DPS1 REGISTER"),
                                    [this] { cmdWRITEPMU_Click(); });
    actions->addWidget(cmdWRITEPMU);
    actions->addWidget(new forms::Label(fields, QString(), QString::fromUtf8(kActiveLowNote), true));
    actions->addStretch(1);
    row->addStretch(1);
    addToPage(page, fields);

    // The title is set only if the parent is a group box; with another kind of parent the cast
    // gives null and the step is skipped.
    if (auto* frame = qobject_cast<QGroupBox*>(w_.txtPMU->parentWidget()))
        frame->setTitle(QStringLiteral("DPS1 REGISTER"));
    labelRegisterBits(w_.txtPMU, dps1Bits());

    for (forms::Combo* list : {cboCurrent, cboCompare, cboMEASURE})
        fitDesignText(list);
    // Handlers are attached after the controls are set up, so nothing done to the controls above
    // runs them. The starting choices are therefore not put into PmuWord here.
    chkENABLECH->Click = [this] { chkENABLECH_Click(); };
    cboCurrent->Click = [this] { cboCurrent_Click(); };
    cboCompare->Click = [this] { cboCompare_Click(); };
    cboMEASURE->Click = [this] { cboMEASURE_Click(); };
    chkMEASOUT->Click = [this] { chkMEASOUT_Click(); };
    chkCLAMPEN->Click = [this] { chkCLAMPEN_Click(); };
    cboCurrent->KeyPress = [this](int& k) { cboCurrent_KeyPress(k); };
    cboCompare->KeyPress = [this](int& k) { cboCompare_KeyPress(k); };
    cboMEASURE->KeyPress = [this](int& k) { cboMEASURE_KeyPress(k); };

    // ---- read tab ----
    QWidget* readPage = w_.page(6);
    auto* readFields = new QWidget(readPage);
    auto* grid = new QGridLayout(readFields);
    grid->setContentsMargins(0, 0, 0, 0);
    READPMU = new forms::Button(readFields, QStringLiteral("READPMU"), QStringLiteral("READ DPS1 REGISTER"),
                                [this] { READPMU_Click(); });
    grid->addWidget(READPMU, 0, 0);
    grid->addWidget(new forms::Label(readFields, QString(), QString::fromUtf8(kActiveLowNote), true), 0, 1);
    const char* const captions[6] = {"CHANNEL DISABLED", "CURENT RANGE", "COMPARE ?", "MEASURE MODE", "CLAMP DISABLED", ""};
    // Shown in pairs: channel and clamps, range and compare, MEASOUT state and source.
    const int places[6][2] = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {1, 1}, {3, 1}};
    // READPMU_Click addresses these labels by number, and the number is not the reading order:
    // number 4, the clamps, stands in row 1 beside number 0, the channel.
    for (int i = 0; i < 6; ++i) {
        RPMU[i] = new forms::Label(readFields, forms::elementName(QStringLiteral("RPMU"), i), QString::fromLatin1(captions[i]));
        RPMU[i]->setMinimumWidth(220);
        grid->addWidget(RPMU[i], places[i][0], places[i][1]);
    }
    // The MEASOUT state label appears only when a read finds MEASOUT in high impedance.
    RPMU[3]->hide();
    grid->setColumnStretch(2, 1);
    addToPage(readPage, readFields);

    if (auto* frame = qobject_cast<QGroupBox*>(w_.txtRPMU->parentWidget()))
        frame->setTitle(QStringLiteral("DPS1 REGISTER"));
    labelRegisterBits(w_.txtRPMU, dps1Bits());
}

void Dps1Panel::showWord()
{
    // Six digits show the 24-bit word. kWriteMask has not been applied at this point, so the text
    // may differ from what the write button later shows.
    w_.Text1->setText(w_.NumberToHex(w_.program().PmuWord, 6));
}

// ---- field handlers: mask, field, front-panel twin, then the word in Text1 ----

void Dps1Panel::chkENABLECH_Click()
{
    Program& p = w_.program();
    // Clearing the bit first lets the unchecked case leave the word alone and only update the
    // twin.
    p.PmuWord &= dps1::kChannelEnableMask;
    if (chkENABLECH->Value() == 1) {
        p.PmuWord = dps1::withChannelEnable(p.PmuWord, true);
        p.twins().set(FormId::frmMain, twin::chkENABLECH, 1);
    } else {
        p.twins().set(FormId::frmMain, twin::chkENABLECH, 0);
    }
    // Comes after the twin is set, so Text1 shows the word as it stands once the twin's handler
    // has finished.
    showWord();
}

void Dps1Panel::cboCurrent_Click()
{
    Program& p = w_.program();
    p.PmuWord &= dps1::kRangeMask;
    const int index = cboCurrent->ListIndex();
    // The index is -1 when nothing is selected. The cleared field then stays at code 0, the same
    // as ±5uA, and the twin keeps its choice.
    if (index >= 0 && index <= 6) {
        p.PmuWord = dps1::withRange(p.PmuWord, index);
        p.twins().set(FormId::frmMain, twin::cboCurrent, index);
    }
    showWord();
}

void Dps1Panel::cboCompare_Click()
{
    Program& p = w_.program();
    p.PmuWord &= dps1::kCompareMask;
    const int index = cboCompare->ListIndex();
    switch (index) {
    case 0:
        // Code 0 needs no bits, since the mask above has already cleared the field.
        p.twins().set(FormId::frmMain, twin::cboCompare, 0);
        break;
    case 1:
        p.PmuWord = dps1::withCompare(p.PmuWord, 1);
        p.twins().set(FormId::frmMain, twin::cboCompare, 1);
        break;
    case 2:
        p.PmuWord = dps1::withCompare(p.PmuWord, 2);
        p.twins().set(FormId::frmMain, twin::cboCompare, 2);
        break;
    case 3:
        // The twin's handler rebuilds the whole field from its own index, so it sends code 3.
        p.PmuWord |= dps1::kCompareHigh;
        p.twins().set(FormId::frmMain, twin::cboCompare, 3);
        // The high part alone is code 2, and the low part makes it 3. Adding it after the twin
        // call ensures that the field ends at 3 whatever the twin's handler left in it.
        p.PmuWord |= dps1::kCompareLow;
        break;
    default:
        break;
    }
    showWord();
}

void Dps1Panel::cboMEASURE_Click()
{
    Program& p = w_.program();
    p.PmuWord &= dps1::kMeasoutSourceMask;
    const int index = cboMEASURE->ListIndex();
    // The eight positions are the eight source codes. The enable bit beside them belongs to
    // chkMEASOUT_Click.
    if (index >= 0 && index <= 7) {
        p.PmuWord = dps1::withMeasoutSource(p.PmuWord, index);
        p.twins().set(FormId::frmMain, twin::cboMEASURE, index);
    }
    showWord();
}

void Dps1Panel::chkMEASOUT_Click()
{
    Program& p = w_.program();
    // Both states go through one call, so no mask is needed first. No twin is set for this box.
    p.PmuWord = dps1::withMeasoutEnable(p.PmuWord, chkMEASOUT->Value() == 1);
    showWord();
}

void Dps1Panel::chkCLAMPEN_Click()
{
    Program& p = w_.program();
    p.PmuWord &= dps1::kClampEnableMask;
    // Works like the channel enable: the bit is already clear, and only a checked box sets it
    // again.
    if (chkCLAMPEN->Value() == 1) {
        p.PmuWord = dps1::withClampEnable(p.PmuWord, true);
        p.twins().set(FormId::frmMain, twin::chkCLAMPEN, 1);
    } else {
        p.twins().set(FormId::frmMain, twin::chkCLAMPEN, 0);
    }
    showWord();
}

// A key code of 0 cancels the key press. The lists thus keep to their own entries, and the Click
// handlers can rely on the list position.
void Dps1Panel::cboCurrent_KeyPress(int& keyAscii) { keyAscii = 0; }
void Dps1Panel::cboCompare_KeyPress(int& keyAscii) { keyAscii = 0; }
void Dps1Panel::cboMEASURE_KeyPress(int& keyAscii) { keyAscii = 0; }

// ---- write and read ----

void Dps1Panel::cmdWRITEPMU_Click()
{
    Program& p = w_.program();
    // The mask is applied to the stored word itself, not to a copy, so Text1, the board and the
    // bit display get the same value and later field changes start from it.
    p.PmuWord &= dps1::kWriteMask;
    w_.Text1->setText(w_.NumberToHex(p.PmuWord, 6));
    w_.SPIout(p.PmuWord);
    w_.paintImage(p.PmuWord, &RegisterTabs::DecToBinPMU);
}

void Dps1Panel::READPMU_Click()
{
    Program& p = w_.program();
    const int32_t readWord = dps1::kReadWord;
    // The read word must go out before the fetch, because it selects the register that USBRead24
    // then returns.
    w_.SPIout(readWord);
    int32_t answer = p.board().USBRead24();
    w_.lblREADSPI->setCaption(w_.NumberToHex(answer, 6));
    const Dps1Readback r = decodeDps1(answer);
    RPMU[0]->setCaption(r.channel);
    // For range code 7 the label keeps the text of the previous read, or its starting caption.
    if (r.range)
        RPMU[1]->setCaption(*r.range);
    RPMU[2]->setCaption(r.compare);
    if (r.measoutHiZ) {
        RPMU[3]->show();
        RPMU[3]->setCaption(QStringLiteral("MEASOUT Hi-Z"));
    } else {
        // Hides a state label left over from an earlier read that found Hi-Z.
        RPMU[3]->hide();
    }
    RPMU[5]->setCaption(r.source);
    RPMU[4]->setCaption(r.clamps);
    // The bit display gets the undecoded answer, so it also shows bits for which there is no label
    // text.
    w_.DecToBinRPMU(answer);
}
