/*
 * Builds a path from the origin across the rect's width, ignoring its position.
 */
#include "gui/todo/Line.h"

namespace kairu {

QPainterPath Line::path(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(rect.width(), 0);
    return path;
}

} // namespace kairu
