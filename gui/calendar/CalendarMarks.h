#pragma once

#include <QPainterPath>

namespace kairu {

// The day calendar's grid: 25 hour lines (00:00 to the 24:00 that ends the day) from 42 points in to the
// grid's width cut to a whole number, and a 14-point tick at the left edge half an hour below each, at the
// integer half of the hour height. Stroked by the day calendar in its own colour.
struct CalendarMarks
{
    static constexpr int rows = 25;
    static constexpr qreal lineStart = 42;
    static constexpr qreal tickLength = 14;

    CalendarMarks(int height, qreal maxWidth) : height(height), maxWidth(maxWidth) {}

    // Points per hour.
    int height;
    // The grid's width; finite.
    qreal maxWidth;
    // The top of the first hour line.
    int offset = 0;

    QPainterPath path() const;
    // The marks of row `i` alone (its hour line and the tick below it): every row's are the first row's
    // moved down by whole rows.
    QPainterPath row(int i) const;
};

} // namespace kairu
