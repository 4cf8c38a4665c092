/*
 * Paints two fixed-size pictures for the compensation window: a network with switchable capacitors
 * and a force loop with its load. Small helpers draw the symbols at coordinates worked out from a
 * few constants, and the same constants tell the window where to put its check boxes and options.
 * Each switch is a pair of SwitchLine objects, one closed and one open, whose visibility the
 * caller flips together. Such a change asks the owning widget to repaint, and paintEvent then
 * draws the whole network again from those flags.
 */
#include "diagnostics/compensation_schematic.h"

#include "platform/forms/controls.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kWire(20, 20, 20);
const QColor kClosed(0, 120, 0);
const QColor kOpen(170, 0, 0);

// Geometry of the manual network, in the schematic's own pixels.
constexpr int kWidth = 800;
constexpr int kHeight = 285;
constexpr int kLineY = 70;          // gm output, Rp and the line to the DUT
constexpr int kNodeA = 160;         // gm output node, top of Rz
constexpr int kBusY = 175;          // foot of Rz, tops of the Cc branches
// Indexed by Cc number. The bus is drawn from the first entry to the last, so the outer two must
// enclose the others and kNodeA.
constexpr int kCcX[4] = {60, 120, 210, 270};
constexpr int kCfX0 = 340;
constexpr int kCfStep = 62;
constexpr int kDutX = 730;

int cfX(int k) { return kCfX0 + kCfStep * k; }

// Seven corners alternate 7 pixels to either side, and both ends lie on the axis so that straight
// leads join. With length 50 the step is 6.25: corners fall from 6.25 to 43.75 below the top, then
// the path returns to the axis at 50. drawPath also fills with the current brush, so callers need
// Qt::NoBrush.
void resistorV(QPainter& p, QPointF top, double length)
{
    QPainterPath path(top);
    const double step = length / 8.0;
    for (int i = 1; i < 8; ++i)
        path.lineTo(top.x() + (i % 2 ? 7 : -7), top.y() + step * i);
    path.lineTo(top.x(), top.y() + length);
    p.drawPath(path);
}

void resistorH(QPainter& p, QPointF left, double length)
{
    QPainterPath path(left);
    const double step = length / 8.0;
    for (int i = 1; i < 8; ++i)
        path.lineTo(left.x() + step * i, left.y() + (i % 2 ? -7 : 7));
    path.lineTo(left.x() + length, left.y());
    p.drawPath(path);
}

// Plates at y and y + 8, leads above and below.
void capacitorV(QPainter& p, double x, double y)
{
    p.drawLine(QPointF(x - 12, y), QPointF(x + 12, y));
    p.drawLine(QPointF(x - 12, y + 8), QPointF(x + 12, y + 8));
}

void ground(QPainter& p, double x, double y)
{
    p.drawLine(QPointF(x - 10, y), QPointF(x + 10, y));
    p.drawLine(QPointF(x - 6, y + 4), QPointF(x + 6, y + 4));
    p.drawLine(QPointF(x - 2, y + 8), QPointF(x + 2, y + 8));
}

void dot(QPainter& p, QPointF at)
{
    p.save();
    // The fill takes the colour of the pen in use; restoring afterwards keeps it out of the
    // resistor paths drawn later.
    p.setBrush(p.pen().color());
    p.drawEllipse(at, 2.5, 2.5);
    p.restore();
}

// A switch between top and top + 25: the closed line straight down, the open one swung aside.
SwitchLine closedLine(QWidget* owner, const QString& name, double x, double top, bool visible)
{
    // The 25 pixels equal the gap that paintEvent leaves between a switch's two dots, for example
    // kBusY + 10 to kBusY + 35.
    return SwitchLine(owner, name, QPointF(x, top), QPointF(x, top + 25), visible);
}

SwitchLine openLine(QWidget* owner, const QString& name, double x, double top, bool visible)
{
    // The free end stops 13 to the right of the lower dot and 4 above it, which shows as a break.
    return SwitchLine(owner, name, QPointF(x, top), QPointF(x + 13, top + 21), visible);
}

void drawSwitch(QPainter& p, const SwitchLine& line, const QColor& colour)
{
    if (!line.Visible())
        return;
    p.save();
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(line.from(), line.to());
    p.restore();
}

}  // namespace

SwitchLine::SwitchLine(QWidget* owner, QString name, QPointF from, QPointF to, bool visible)
    : owner_(owner), name_(std::move(name)), from_(from), to_(to), visible_(visible)
{
}

// An unchanged value returns early without a repaint. update() only queues a paint event, and Qt
// merges queued ones, so a handler can flip several lines in a row for one redraw. A
// default-constructed line has no owner and just stores the flag.
void SwitchLine::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (owner_)
        owner_->update();
}

CompensationSchematic::CompensationSchematic(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("schematic"));
    // White background and black text whatever the system theme; the controls placed on the
    // drawing inherit this palette from their parent.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    setPalette(pal);
    const double ccTop = kBusY + 10;
    cc1ON = closedLine(this, QStringLiteral("cc1ON"), kCcX[1], ccTop, false);
    cc2on = closedLine(this, QStringLiteral("cc2on"), kCcX[2], ccTop, false);
    cc3on = closedLine(this, QStringLiteral("cc3on"), kCcX[3], ccTop, false);
    Cc1off = openLine(this, QStringLiteral("Cc1off"), kCcX[1], ccTop, true);
    cc2off = openLine(this, QStringLiteral("cc2off"), kCcX[2], ccTop, true);
    cc3off = openLine(this, QStringLiteral("cc3off"), kCcX[3], ccTop, true);
    const double cfTop = kLineY + 30;
    for (int k = 0; k < 6; ++k) {
        // The drawing as it stands before any choice: CF0 closed, the others open.
        SWclosed[k] = closedLine(this, forms::elementName(QStringLiteral("SWclosed"), k), cfX(k), cfTop, k == 0);
        SWopen[k] = openLine(this, forms::elementName(QStringLiteral("SWopen"), k), cfX(k), cfTop, k != 0);
        // The frame reaches 14 left of the branch but 24 right, because the open line swings 13 to
        // the right. It runs from y = 92 to 133 around a switch that spans 100 to 125.
        Frame6[k] = QRectF(cfX(k) - 14, cfTop - 8, 38, 41);
    }
}

QSize CompensationSchematic::sizeHint() const
{
    return {kWidth, kHeight};
}

QPoint CompensationSchematic::ccBoxPlace(int k) const
{
    // Sixteen pixels to the right clears the open line, which swings out by 13; Cc1 gives (136,
    // 187). The index is not checked, and entry 0 belongs to Cc0, which has no switch.
    return QPoint(kCcX[k] + 16, kBusY + 12);
}

QPoint CompensationSchematic::cfOptionPlace(int k) const
{
    // NONE has no branch of its own, so it sits below the DUT arrow at x = 706, in the same row (y
    // = 200) as CF0 at 322.
    if (k >= 6)
        return QPoint(kDutX - 24, kLineY + 130);
    return QPoint(cfX(k) - 18, kLineY + 130);
}

QStringList CompensationSchematic::labels()
{
    // Separate copies of the strings that paintEvent draws: a changed text must be changed in both
    // places.
    return {QStringLiteral("Rz"),  QStringLiteral("gm"),  QStringLiteral("Rp"),  QStringLiteral("Cc0"),
            QStringLiteral("Cc1"), QStringLiteral("Cc2"), QStringLiteral("Cc3"), QStringLiteral("To DUT")};
}

void CompensationSchematic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(kWire, 1.5));
    p.setBrush(Qt::NoBrush);
    QFont f = font();
    p.setFont(f);

    // gm stage
    const QPolygonF triangle({QPointF(30, kLineY - 35), QPointF(30, kLineY + 35), QPointF(100, kLineY)});
    p.drawPolygon(triangle);
    p.drawText(QRectF(32, kLineY - 10, 40, 20), Qt::AlignCenter, QStringLiteral("gm"));
    p.drawLine(QPointF(8, kLineY - 18), QPointF(30, kLineY - 18));
    p.drawLine(QPointF(8, kLineY + 18), QPointF(30, kLineY + 18));
    p.drawLine(QPointF(100, kLineY), QPointF(kNodeA, kLineY));
    dot(p, QPointF(kNodeA, kLineY));

    // Rp on the way to the DUT
    p.drawLine(QPointF(kNodeA, kLineY), QPointF(200, kLineY));
    resistorH(p, QPointF(200, kLineY), 60);
    p.drawText(QRectF(205, kLineY - 32, 50, 18), Qt::AlignCenter, QStringLiteral("Rp"));
    p.drawLine(QPointF(260, kLineY), QPointF(kDutX, kLineY));
    QPolygonF arrow({QPointF(kDutX, kLineY - 5), QPointF(kDutX + 9, kLineY), QPointF(kDutX, kLineY + 5)});
    // The solid brush is confined to the arrow head; left set, it would fill the Rz zigzag that is
    // drawn next.
    p.save();
    p.setBrush(kWire);
    p.drawPolygon(arrow);
    p.restore();
    p.drawText(QRectF(kDutX - 30, kLineY - 30, 70, 18), Qt::AlignCenter, QStringLiteral("To DUT"));

    // Rz down to the Cc bus
    p.drawLine(QPointF(kNodeA, kLineY), QPointF(kNodeA, 95));
    resistorV(p, QPointF(kNodeA, 95), 50);
    p.drawText(QRectF(kNodeA + 10, 110, 30, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rz"));
    p.drawLine(QPointF(kNodeA, 145), QPointF(kNodeA, kBusY));
    p.drawLine(QPointF(kCcX[0], kBusY), QPointF(kCcX[3], kBusY));
    dot(p, QPointF(kNodeA, kBusY));

    // Cc0, always in; Cc1..Cc3 behind their switches
    const double capY = kBusY + 47;
    for (int k = 0; k < 4; ++k) {
        const double x = kCcX[k];
        if (k == 0) {
            p.drawLine(QPointF(x, kBusY), QPointF(x, capY));
        } else {
            // The wire breaks off between the two dots; the switch lines drawn after this loop go
            // into that gap.
            p.drawLine(QPointF(x, kBusY), QPointF(x, kBusY + 10));
            dot(p, QPointF(x, kBusY + 10));
            dot(p, QPointF(x, kBusY + 35));
            p.drawLine(QPointF(x, kBusY + 35), QPointF(x, capY));
        }
        capacitorV(p, x, capY);
        p.drawLine(QPointF(x, capY + 8), QPointF(x, capY + 25));
        ground(p, x, capY + 25);
        p.drawText(QRectF(x + 15, capY - 6, 36, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Cc%1").arg(k));
    }
    drawSwitch(p, cc1ON, kClosed);
    drawSwitch(p, cc2on, kClosed);
    drawSwitch(p, cc3on, kClosed);
    drawSwitch(p, Cc1off, kOpen);
    drawSwitch(p, cc2off, kOpen);
    drawSwitch(p, cc3off, kOpen);

    // CF0..CF5 from the DUT line, each switch in its small frame
    for (int k = 0; k < 6; ++k) {
        const double x = cfX(k);
        dot(p, QPointF(x, kLineY));
        p.drawLine(QPointF(x, kLineY), QPointF(x, kLineY + 30));
        p.save();
        p.setPen(QPen(QColor(140, 140, 140), 1, Qt::DashLine));
        p.drawRect(Frame6[k]);
        p.restore();
        dot(p, QPointF(x, kLineY + 30));
        dot(p, QPointF(x, kLineY + 55));
        p.drawLine(QPointF(x, kLineY + 55), QPointF(x, kLineY + 75));
        capacitorV(p, x, kLineY + 75);
        p.drawLine(QPointF(x, kLineY + 83), QPointF(x, kLineY + 105));
        ground(p, x, kLineY + 105);
        drawSwitch(p, SWclosed[k], kClosed);
        drawSwitch(p, SWopen[k], kOpen);
    }
}

LoadPicture::LoadPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picLoad"));
}

void LoadPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(kWire, 1.5));
    // force amplifier with its sense loop back from the DUT
    const QPolygonF triangle({QPointF(40, 45), QPointF(40, 125), QPointF(120, 85)});
    p.drawPolygon(triangle);
    p.drawText(QRectF(42, 75, 56, 20), Qt::AlignCenter, QStringLiteral("FORCE"));
    p.drawLine(QPointF(8, 105), QPointF(40, 105));
    p.drawText(QRectF(4, 108, 40, 16), Qt::AlignLeft, QStringLiteral("FIN"));
    p.drawLine(QPointF(120, 85), QPointF(200, 85));
    dot(p, QPointF(200, 85));
    // The sense path climbs to y = 22 to clear the triangle, whose top corner is at 45, and enters
    // the upper input at 65. FIN enters at 105, so both inputs lie 20 from the axis at 85.
    p.drawLine(QPointF(200, 85), QPointF(200, 22));
    p.drawLine(QPointF(200, 22), QPointF(22, 22));
    p.drawLine(QPointF(22, 22), QPointF(22, 65));
    p.drawLine(QPointF(22, 65), QPointF(40, 65));
    p.drawText(QRectF(206, 60, 60, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DUT"));
    // the load: series resistance RC and capacitance CR
    p.drawLine(QPointF(200, 85), QPointF(200, 100));
    // Heights must add up down the branch: resistor 100 to 136, plates at 146 and 154, ground from
    // 168 to 176, within the 190 of the size hint.
    resistorV(p, QPointF(200, 100), 36);
    p.drawText(QRectF(222, 109, 40, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RC"));
    p.drawLine(QPointF(200, 136), QPointF(200, 146));
    capacitorV(p, 200, 146);
    p.drawText(QRectF(222, 141, 40, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CR"));
    p.drawLine(QPointF(200, 154), QPointF(200, 168));
    ground(p, 200, 168);
}
