#include "gui/calendar/CalendarMarks.h"

#include <cmath>

namespace kairu {

QPainterPath CalendarMarks::path() const
{
    const qreal width = std::trunc(maxWidth);
    const int half = height / 2;
    QPainterPath path;
    for (int i = 0; i < rows; ++i) {
        const qreal y = offset + i * height;
        path.moveTo(lineStart, y);
        path.lineTo(width, y);
        path.moveTo(0, y + half);
        path.lineTo(tickLength, y + half);
    }
    return path;
}

} // namespace kairu
