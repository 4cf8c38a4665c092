/*
 * Asks the user to confirm a change of the MEASOUT gain from 0.2 to 1 and reminds them to take out
 * link 4, with a drawn picture of it. OK and Cancel work alike: each sets the gain field in
 * Program's SysWord, shows the word in the register window's Text1 and unloads the dialog. Neither
 * sends anything to the board.
 */
#include "registers/measout_gain_dialog.h"

#include "app/program.h"
#include "link/text_routines.h"
#include "registers/main_window.h"
#include "words/system_control.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// A corner of the evaluation board with the link header and its jumper lifted off.
class LinkPicture : public QWidget {
public:
    // The fixed size matches paintEvent, which draws at absolute positions within 150 by 110 and
    // does not scale. Change the size and the coordinates together.
    explicit LinkPicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picture"));
        setFixedSize(150, 110);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        // Board.
        g.setPen(QPen(QColor(20, 70, 30), 2));
        g.setBrush(QColor(40, 120, 60));
        g.drawRoundedRect(QRectF(4, 30, 142, 76), 6, 6);
        // Traces.
        g.setPen(QPen(QColor(200, 170, 60), 2));
        // Each trace ends at y 80, the lower edge of a header block (64 + 16), and at x 58 or 92,
        // the middle of that block.
        g.drawLine(QPointF(14, 92), QPointF(58, 92));
        g.drawLine(QPointF(58, 92), QPointF(58, 80));
        g.drawLine(QPointF(92, 80), QPointF(92, 92));
        g.drawLine(QPointF(92, 92), QPointF(136, 92));
        // The two header pins.
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(30, 30, 30));
        g.drawRect(QRectF(50, 64, 16, 16));
        g.drawRect(QRectF(84, 64, 16, 16));
        g.setBrush(QColor(220, 200, 120));
        g.drawRect(QRectF(55, 52, 6, 14));
        g.drawRect(QRectF(89, 52, 6, 14));
        // The jumper, lifted above the pins.
        g.setBrush(QColor(200, 30, 30));
        g.setPen(QPen(QColor(120, 10, 10), 1));
        // The jumper runs from x 48 to 102, so it spans both blocks, which reach from 50 to 100.
        // Its lower edge at y 28 stays clear of the pin tips at 52.
        g.drawRoundedRect(QRectF(48, 10, 54, 18), 3, 3);
        // Arrow: pull it off.
        g.setPen(QPen(Qt::black, 2));
        g.drawLine(QPointF(120, 48), QPointF(120, 12));
        QPainterPath head;
        // The head covers y 6 to 16 and the shaft stops at 12, inside it, so no gap shows between
        // them.
        head.moveTo(120, 6);
        head.lineTo(114, 16);
        head.lineTo(126, 16);
        head.closeSubpath();
        g.setBrush(Qt::black);
        g.drawPath(head);
        // Legend.
        g.setPen(Qt::white);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 0.8);
        f.setBold(true);
        g.setFont(f);
        // Drawn last because later shapes cover earlier ones; the text would otherwise vanish
        // under the board.
        g.drawText(QRectF(4, 84, 142, 20), Qt::AlignCenter, QStringLiteral("LK4"));
    }
};

}  // namespace

frmMEASOUTGAIN::frmMEASOUTGAIN(Program& program)
    : forms::Form(program.registry(), QStringLiteral("frmMEASOUTGAIN"), QStringLiteral("QX7310 MEASOUT GAIN")),
      program_(program)
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);

    picture = new LinkPicture(central);
    row->addWidget(picture, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    row->addLayout(column);
    lblChange = new forms::Label(central, QStringLiteral("lblChange"),
                                 QStringLiteral("YOU HAVE SELECTED TO CHANGE THE MEASOUT GAIN FROM 0.2 TO 1,"), true);
    lblLink = new forms::Label(central, QStringLiteral("lblLink"), QStringLiteral("IF LINK 4 IS INSERTED, PLEASE REMOVE IT NOW"));
    lblUpdates = new forms::Label(central, QStringLiteral("lblUpdates"),
                                  QStringLiteral("Updates for this program are available from your evaluation kit supplier."));
    QFont small = lblUpdates->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    lblUpdates->setFont(small);
    column->addWidget(lblChange);
    column->addWidget(lblLink);
    column->addStretch(1);
    column->addWidget(lblUpdates);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new forms::Button(central, QStringLiteral("cmdOK"), QStringLiteral("OK"), [this] { cmdOK_Click(); });
    // Despite its name, this is the Cancel button.
    cmdSysInfo = new forms::Button(central, QStringLiteral("cmdSysInfo"), QStringLiteral("Cancel"),
                                   [this] { cmdSysInfo_Click(); });
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    column->addLayout(buttons);
}

// Both buttons only settle the image; what the device has stays until the next send.
void frmMEASOUTGAIN::cmdOK_Click()
{
    Program& p = program_;
    // Selector 1 stands for the new gain of 1; Cancel passes 0 for 0.2.
    p.SysWord = sys::withMeasoutGain(p.SysWord, 1);
    // A closed register window comes back with its start-up first; the box then shows the image as it is.
    frmMAINQX7310& w = frmMAINQX7310::of(p);
    w.Text1->setText(text::HexPad(p.SysWord, 6));
    unload();
}

void frmMEASOUTGAIN::cmdSysInfo_Click()
{
    Program& p = program_;
    // The dialog keeps no copy of the word from when it opened, so Cancel writes the lower gain
    // explicitly instead of restoring an earlier state.
    p.SysWord = sys::withMeasoutGain(p.SysWord, 0);
    frmMAINQX7310& w = frmMAINQX7310::of(p);
    w.Text1->setText(text::HexPad(p.SysWord, 6));
    // Unloading comes last, after the dialog's work on the word and the box is done.
    unload();
}
