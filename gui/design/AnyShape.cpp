/*
 * Each factory wraps a function that builds the outline, and nothing is computed until `path` is
 * called with a rectangle. One shape can therefore serve frames of any size.
 */
#include "gui/design/AnyShape.h"

#include "platform/ui/Paint.h"

#include <algorithm>

namespace kairu {

AnyShape AnyShape::circle()
{
    // The largest circle centred in the rectangle, as a circle shape fits its frame.
    return AnyShape([](const QRectF& rect) {
        // In a 40 × 20 rectangle at the origin the diameter is 20 and the circle's box starts at
        // (10, 0).
        const qreal diameter = std::min(rect.width(), rect.height());
        QPainterPath path;
        path.addEllipse(QRectF(QPointF(), QSizeF(diameter, diameter))
                            .translated(rect.center() - QPointF(diameter, diameter) / 2));
        return path;
    });
}

AnyShape AnyShape::rectangle()
{
    return AnyShape([](const QRectF& rect) {
        QPainterPath path;
        path.addRect(rect);
        return path;
    });
}

AnyShape AnyShape::roundedRectangle(qreal cornerRadius)
{
    return AnyShape(
        [cornerRadius](const QRectF& rect) { return ui::continuousRoundedRect(rect, cornerRadius); });
}

} // namespace kairu
