#pragma once
// What a strip chart puts on screen, for tests that must see its line.
#include "platform/chart/strip_chart.h"

#include <QCoreApplication>
#include <QImage>
#include <cstdlib>

// A pixel of the trace's colour, its antialiased edges included.
inline bool isTraceColour(const QColor& pixel, const QColor& trace)
{
    return std::abs(pixel.red() - trace.red()) < 60 && std::abs(pixel.green() - trace.green()) < 60
           && std::abs(pixel.blue() - trace.blue()) < 60;
}

// Pixels of the chart's trace colour (antialiased edges included) in a grab of it as shown now.
inline int tracePixels(chart::StripChart& strip)
{
    QCoreApplication::processEvents();
    const QImage image = strip.grab().toImage();
    const QColor trace = strip.traceColour();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isTraceColour(image.pixelColor(x, y), trace);
    return n;
}
