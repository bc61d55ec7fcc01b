#pragma once

#include <QPainterPath>
#include <QRectF>

namespace kairu {

// A horizontal line along the top of a frame, as long as the frame is wide; its owner strokes it (the
// todo list's dashed marks).
struct Line
{
    static QPainterPath path(const QRectF& rect);
};

} // namespace kairu
