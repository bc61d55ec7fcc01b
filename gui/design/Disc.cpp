/*
 * Draws a borderless, antialiased circle and restores the painter, so the caller's pen, brush and
 * hints survive the call.
 */
#include "gui/design/Disc.h"

#include "gui/design/Boxes.h"

#include <QPainter>

namespace kairu {

QRectF paintDisc(QPainter& painter, const QRectF& frame, qreal side, const QColor& color)
{
    const QRectF disc = centredSquare(frame, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(disc);
    painter.restore();
    return disc;
}

} // namespace kairu
