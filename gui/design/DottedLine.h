#pragma once

#include <QPainterPath>

namespace kairu {

// A straight line from the drawing space's origin to (width, height) of the rectangle it is given, stroked
// with a dash pattern for the chart grids: horizontal in a frame of height 0, vertical in one of width 0,
// otherwise the diagonal. It starts at the origin, not at the rectangle's corner.
struct DottedLine
{
    QPainterPath path(const QRectF& rect) const;
};

} // namespace kairu
