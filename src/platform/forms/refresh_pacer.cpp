#include "platform/forms/refresh_pacer.h"

#include <algorithm>

namespace forms {

RefreshPacer::RefreshPacer(std::function<void()> redraw) : redraw_(std::move(redraw))
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        room();
        now();
    });
}

bool RefreshPacer::room()
{
    if (!interval_.isValid() || interval_.elapsed() >= kIntervalMs) {
        interval_.start();
        redraws_ = 0;
    }
    return redraws_ < kPerInterval;
}

void RefreshPacer::later()
{
    if (!timer_.isActive())
        timer_.start(static_cast<int>(std::max<qint64>(1, kIntervalMs - interval_.elapsed())));
}

void RefreshPacer::changed(const std::function<void()>& soon)
{
    if (timer_.isActive())
        return;
    if (room())
        soon();
    // Whether or not that paint comes (a view covered by another gets none), the change shows
    // by the end of the interval.
    later();
}

void RefreshPacer::beforePaint()
{
    if (room())
        now();
    else
        later();
}

void RefreshPacer::now()
{
    timer_.stop();
    room();
    ++redraws_;
    redraw_();
}

}  // namespace forms
