#pragma once

#include <QPainterPath>

class QColor;
class QPainter;

namespace kairu {

// A chevron pointing right that fills its frame: an open path from the top-left corner to the middle of the
// right edge and on to the bottom-left corner, drawn by stroking. Callers rotate it to point elsewhere.
struct SmallCaret
{
    QPainterPath path(const QRectF& rect) const;
};

// Strokes a caret in a frame of `size` centred on `centre`, turned `degrees` clockwise about its centre
// (90 points it down), with round caps and joins.
void strokeCaret(QPainter& painter, const QPointF& centre, const QSizeF& size, qreal degrees,
                 const QColor& color, qreal lineWidth);

} // namespace kairu
