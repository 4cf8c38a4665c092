#pragma once
// The compensation window's drawings: the manual network of compensation register 2 with a switch
// line per setting, and the force loop driving the DUT load of compensation register 1.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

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
