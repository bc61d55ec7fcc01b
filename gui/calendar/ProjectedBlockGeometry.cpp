/*
 * Turns a block's offset and height into the rectangles that the calendar overlays paint.
 */
#include "gui/calendar/ProjectedBlockGeometry.h"

#include "app/calendar/types/NewCalendarItemModel.h"

#include <algorithm>

namespace kairu {

// For a block at 100 and line heights 10, 15 and 12, the lines start at 104, 115 and 131. Without
// heights, `lines` stays empty.
ProjectedBlockGeometry projectedBlockGeometry(const NewCalendarItemModel& block, qreal width,
                                              const QList<qreal>& lineHeights)
{
    ProjectedBlockGeometry g;
    g.block = QRectF(0, block.yOffset(), std::max<qreal>(width, 0), block.height());
    const qreal inset = ProjectedBlockGeometry::inset;
    g.content = g.block.adjusted(inset, inset, -inset, -inset);
    // A block 6 wide would leave 6 - 8 = -2, hence the floor at zero.
    g.content.setWidth(std::max<qreal>(g.content.width(), 0));
    g.content.setHeight(std::max<qreal>(g.content.height(), 0));
    qreal y = g.content.top();
    for (const qreal height : lineHeights) {
        g.lines.append(QRectF(g.content.left(), y, g.content.width(), height));
        y += height + ProjectedBlockGeometry::lineSpacing;
    }
    return g;
}

} // namespace kairu
