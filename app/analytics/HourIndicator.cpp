/*
 * Turns an hour map into bar rectangles: the map 0, 1, 1 gives bars at x 8 and 16.
 */
#include "app/analytics/HourIndicator.h"

namespace kairu {

QList<QRectF> HourIndicator::bars() const
{
    QList<QRectF> out;
    for (int h = 0; h < hours; ++h) {
        if (highlightedMap.isEmpty() || (h < highlightedMap.size() && highlightedMap[h] == 1))
            out.append(QRectF(pitch * h, 0, barWidth, barHeight));
    }
    return out;
}

} // namespace kairu
