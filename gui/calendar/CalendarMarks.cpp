/*
 * Builds the grid as one path of separate strokes, row by row.
 */
#include "gui/calendar/CalendarMarks.h"

#include <cmath>

namespace kairu {

QPainterPath CalendarMarks::path() const
{
    QPainterPath path;
    for (int i = 0; i < rows; ++i)
        path.addPath(row(i));
    return path;
}

QPainterPath CalendarMarks::row(int i) const
{
    const qreal width = std::trunc(maxWidth);
    const int half = height / 2;
    // With 60 per hour and no offset, row 3 has its line at 180 and its tick at 210.
    const qreal y = offset + i * height;
    QPainterPath path;
    path.moveTo(lineStart, y);
    path.lineTo(width, y);
    path.moveTo(0, y + half);
    path.lineTo(tickLength, y + half);
    return path;
}

} // namespace kairu
