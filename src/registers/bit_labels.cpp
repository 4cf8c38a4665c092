#include "registers/bit_labels.h"

#include <QFontMetrics>
#include <algorithm>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

const char* const kActiveLowNote = "BITS in BOLD are ACTIVE LOW";

namespace {

// The display's grid: row 0 group captions, row 1 bit labels, row 2 boxes; bit 23 in column 0.
QLabel* labelAt(QGridLayout* grid, int bit)
{
    QLayoutItem* item = grid->itemAtPosition(1, 23 - bit);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

}  // namespace

void labelRegisterBits(forms::BitDisplay* display, const BitLabels& labels)
{
    auto* grid = qobject_cast<QGridLayout*>(display->layout());
    for (int bit = 0; bit < labels.names.size() && bit < 24; ++bit)
        if (!labels.names[bit].isEmpty())
            display->setLabel(bit, labels.names[bit]);

    QFont small = display->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    for (const auto& g : labels.groups) {
        auto* caption = new QLabel(g.caption, display);
        caption->setFont(small);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameShape(QFrame::Box);
        caption->setWordWrap(true);
        grid->addWidget(caption, 0, 23 - g.high, 1, g.high - g.low + 1);
    }
    for (const auto& s : labels.spans) {
        QLabel* first = labelAt(grid, s.high);
        if (!first)
            continue;
        for (int bit = s.low; bit < s.high; ++bit)
            if (QLabel* other = labelAt(grid, bit)) {
                grid->removeWidget(other);
                other->hide();
            }
        grid->removeWidget(first);
        first->setText(s.caption);
        grid->addWidget(first, 1, 23 - s.high, 1, s.high - s.low + 1);
    }
    for (int bit : labels.boldBits) {
        if (QLabel* label = labelAt(grid, bit)) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        QFont f = display->box(bit)->font();
        f.setBold(true);
        display->box(bit)->setFont(f);
    }
}

void fitDesignText(forms::Combo* list)
{
    const QFontMetrics metrics(list->font());
    int widest = metrics.horizontalAdvance(list->Text());
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
    // Room for the frame and the drop-down arrow.
    list->setMinimumWidth(widest + 48);
}
