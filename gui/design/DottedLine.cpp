/*
 * Builds the path from the rectangle's size alone; its position is ignored.
 */
#include "gui/design/DottedLine.h"

namespace kairu {

QPainterPath DottedLine::path(const QRectF& rect) const
{
    QPainterPath line(QPointF(0, 0));
    line.lineTo(rect.width(), rect.height());
    return line;
}

} // namespace kairu
