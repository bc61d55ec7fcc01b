/*
 * Strokes the toolkit's caret path at a given centre and angle, leaving the painter's state as it
 * was.
 */
#include "gui/design/SmallCaret.h"

#include "platform/ui/Paint.h"

#include <QPainter>

namespace kairu {

QPainterPath SmallCaret::path(const QRectF& rect) const
{
    return ui::caretPath(rect);
}

void strokeCaret(QPainter& painter, const QPointF& centre, const QSizeF& size, qreal degrees,
                 const QColor& color, qreal lineWidth)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    // The frame is centred on the origin, so the rotation turns it about its own middle.
    const QRectF frame(QPointF(-size.width() / 2, -size.height() / 2), size);
    painter.strokePath(SmallCaret().path(frame),
                       QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

} // namespace kairu
