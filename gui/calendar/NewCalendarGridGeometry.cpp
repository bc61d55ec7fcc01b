/*
 * Splits a given width and hour height into the day grid's rectangles and label points in one
 * pass, with no state kept.
 */
#include "gui/calendar/NewCalendarGridGeometry.h"

#include <algorithm>

namespace kairu {

NewCalendarGridGeometry newCalendarGridGeometry(qreal width, double hourHeight)
{
    using G = NewCalendarGridGeometry;
    G g;
    g.hourHeight = hourHeight;
    const qreal w = std::max<qreal>(0, width);
    g.grid = QRectF(0, G::contentTop, w, G::rows * hourHeight);
    g.content = QRectF(0, 0, w, G::contentTop + g.grid.height());
    // 500 wide leaves 500 - 68 - 42 = 390; under 110 the width is 0, not negative.
    g.blocksArea = QRectF(G::paddingLeading, G::contentTop,
                          std::max<qreal>(0, w - G::paddingLeading - G::paddingTrailing), g.grid.height());
    for (int i = 0; i < G::rows; ++i)
        g.labels.append(QPointF(G::labelX, g.rowTop(i) - G::labelRise));
    return g;
}

} // namespace kairu
