#pragma once

#include <QRectF>
#include <QSize>
#include <cmath>

namespace kairu {

// A box of `size` centred in `frame`, as a frame aligns its content by default.
inline QRectF centredIn(const QRectF& frame, const QSizeF& size)
{
    return QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

inline QRectF centredSquare(const QRectF& frame, qreal side)
{
    return centredIn(frame, QSizeF(side, side));
}

// The whole pixels a control `side` points across asks for.
inline QSize squareHint(qreal side)
{
    const int pixels = int(std::ceil(side));
    return QSize(pixels, pixels);
}

} // namespace kairu
