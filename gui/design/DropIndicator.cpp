/*
 * Works out a row's drop bar from the drag state. Dragging row 1 onto row 3 shows it at row 3's
 * bottom edge.
 */
#include "gui/design/DropIndicator.h"

namespace kairu {

DropIndicator DropIndicator::of(int index, bool dragging, int dragIndex, int dropIndex)
{
    if (!dragging)
        return {};
    return {true, dropIndex == index && dropIndex != dragIndex ? 1.0 : 0.0, dragIndex < dropIndex};
}

QRectF DropIndicator::rect(const QRectF& row) const
{
    const qreal top = atBottom ? row.bottom() - height : row.top();
    return QRectF(row.left(), top, row.width(), height);
}

} // namespace kairu
