#pragma once

#include <QList>
#include <QRectF>

namespace kairu {

// Where the day calendar's scrolling content puts its parts, for a content `width` wide and an hour height:
// 22 points of space, then 25 rows of an hour each (row 24 the midnight that ends the day), the hour labels
// in the left margin with their middle on each row's top line, and the blocks area between the 68-point and
// 42-point margins. y grows down from the content's top.
struct NewCalendarGridGeometry
{
    static constexpr qreal paddingLeading = 68;
    static constexpr qreal paddingTrailing = 42;
    static constexpr qreal contentTop = 22;
    static constexpr int rows = 25;
    static constexpr qreal labelX = 6;
    static constexpr qreal labelRise = 5; // half the label's font size

    qreal hourHeight = 60;
    // Everything, the space above the grid included.
    QRectF content;
    // The 25 rows, from the top of row 0.
    QRectF grid;
    QRectF blocksArea;
    // Where each label's text starts, row by row.
    QList<QPointF> labels;

    // The top of row `hour` in the content.
    qreal rowTop(int hour) const { return grid.top() + hour * hourHeight; }
};

NewCalendarGridGeometry newCalendarGridGeometry(qreal width, double hourHeight);

} // namespace kairu
