#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

class QColor;
class QPainter;
class QPainterPath;
class QPen;

namespace kairu::ui {

// A path stroked or filled once, antialiased, in one solid colour, and kept as the pixels that drawing made:
// laid down again where the path moves by whole device pixels, it gives the very pixels drawing the path
// there would (a source-over blend of the kept coverage is the blend drawing does), without rasterising the
// path again. Only the rows the path touches are kept. Paints that stroke the same marks many times over
// (a grid's rows, a block's bars) use it; `fits` says when a painter takes it, and the path is drawn as
// usual when it does not.
class PathPicture
{
public:
    PathPicture() = default;

    // `path` as `pen` strokes it at `opacity`; `pen` is a solid one.
    static PathPicture stroked(const QPainterPath& path, const QPen& pen, double opacity);
    // `path` filled with `color` at `opacity`.
    static PathPicture filled(const QPainterPath& path, const QColor& color, double opacity);

    bool isNull() const { return m_strips.empty(); }
    // The pixels that hold something, in the path's own coordinates.
    QRect bounds() const { return m_bounds; }

    // Whether `painter` lays a picture down pixel for pixel as it would draw the path itself: antialiased,
    // source-over, at full opacity, without a clip of its own, moved by whole pixels on a 1:1 device of
    // 8-bit colour channels.
    static bool fits(const QPainter& painter);
    // Lays the picture down with the path moved by `offset` (in the painter's coordinates), only where it
    // meets `exposed` (the same coordinates). The painter must fit.
    void draw(QPainter& painter, const QPoint& offset, const QRect& exposed) const;

private:
    struct Strip
    {
        QPoint at;
        QImage image;
    };

    static PathPicture of(const QPainterPath& path, const QPen& pen, const QColor& fill, double opacity);

    std::vector<Strip> m_strips;
    QRect m_bounds;
};

} // namespace kairu::ui
