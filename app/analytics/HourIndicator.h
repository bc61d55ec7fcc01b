#pragma once

#include <QList>
#include <QRectF>

namespace kairu {

// The 24 hour bars of one category on the day strip, at fixed positions whatever room the strip gets.
struct HourIndicator
{
    static constexpr int hours = 24;
    static constexpr qreal pitch = 8;
    static constexpr qreal barWidth = 4;
    static constexpr qreal barHeight = 22;
    static constexpr qreal cornerSize = 3;

    // One entry per hour; 1 lights the hour. An empty map stands for every hour (the grey base).
    QList<int> highlightedMap;

    // The lit bars, left to right; hours the map does not reach stay dark.
    QList<QRectF> bars() const;
    // From the first bar's left edge to the last bar's right edge.
    static constexpr qreal width() { return pitch * (hours - 1) + barWidth; }
};

} // namespace kairu
