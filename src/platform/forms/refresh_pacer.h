#pragma once
// Paces the redraws of a view whose content a run keeps changing, one change per event pass: a
// few redraws an interval at most, the last change shown at the latest when the interval ends.
// Redrawing a chart line or laying out a list costs as much as the view holds, so a redraw per
// pass would make every point of a run cost more than the one before.
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace forms {

class RefreshPacer {
public:
    static constexpr int kIntervalMs = 40;
    static constexpr int kPerInterval = 3;

    // redraw brings the view up to date; it runs only from here.
    explicit RefreshPacer(std::function<void()> redraw);

    // There is something new to show: `soon` (asking for the paint that will redraw) when the
    // interval has room for a redraw, and the redraw itself when the interval ends unless a paint
    // has redrawn before. The redraw does nothing when there is nothing new.
    void changed(const std::function<void()>& soon);
    // A paint is about to show the view: redraws first when the interval has room (otherwise
    // the paint shows what the view holds and the redraw follows at the interval's end).
    void beforePaint();
    // Redraws now, room or not (the view is shown for the first time).
    void now();
    void cancel() { timer_.stop(); }

private:
    bool room();
    void later();

    std::function<void()> redraw_;
    QTimer timer_;
    QElapsedTimer interval_;
    int redraws_ = 0;   // in the current interval
};

}  // namespace forms
