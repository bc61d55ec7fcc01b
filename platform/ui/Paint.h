#pragma once

#include <QColor>
#include <QConicalGradient>
#include <QGradientStops>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

class QImage;
class QPainter;
class QPen;

// Painting helpers every view shares. Angles are degrees clockwise from twelve o'clock, as the designs give
// them; these functions are the only place that turns them into Qt's counter-clockwise angles.
namespace kairu::ui {

// A rounded rectangle with continuous corners (circular arcs for now); the radius is capped at half the
// shorter side.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

enum class StrokeAlignment {
    Inside,  // the whole line lies within the shape
    Centred, // the line straddles the shape's edge
};
void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush);
void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QPen& pen,
                       StrokeAlignment alignment);

// A shape's blurred shadow, `radius` as the toolkit's blur radius, moved by `offset`.
struct Shadow
{
    QColor color;
    double radius = 0;
    QPointF offset;

    friend bool operator==(const Shadow&, const Shadow&) = default;
};
void drawShadow(QPainter& painter, const QRectF& shape, double cornerRadius, const Shadow& shadow);
// The blurred shape of a rounded rectangle of `size`, its shape inset by the blur's extent on every side;
// cached by size, corner radius, colour, blur radius and pixel ratio.
QPixmap shadowPixmap(const QSizeF& size, double cornerRadius, const QColor& color, double blurRadius,
                     double devicePixelRatio);

QPainterPath arcPath(const QRectF& ellipse, double startDegrees, double sweepDegrees);
QPainterPath sectorPath(const QRectF& ellipse, double startDegrees, double sweepDegrees);
QPointF pointOnEllipse(const QRectF& ellipse, double degrees);
// A gradient that runs clockwise round `centre`, its first stop at `startDegrees`.
QConicalGradient conicalGradient(const QPointF& centre, double startDegrees, const QGradientStops& stops);

// An open caret pointing right: from the top-left corner to the middle of the right edge to the bottom
// left; drawn by stroking.
QPainterPath caretPath(const QRectF& box);
// Round dots of `diameter` from `from` to `to`, evenly spread with gaps near `gap`, one on each end.
void drawDottedLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& color,
                    double diameter, double gap);

// Colour maths of the designs: `amount` added to each colour channel; saturation scaled by `factor` about
// the colour's luma (0 grey, 1 unchanged); a layer of white at `opacity` over the colour. Alpha is kept.
QColor addingBrightness(const QColor& color, double amount);
QColor multiplyingSaturation(const QColor& color, double factor);
QColor underWhiteLayer(const QColor& color, double opacity);
// The saturation change of `multiplyingSaturation` on every pixel of `image` (made premultiplied ARGB32).
void multiplySaturation(QImage& image, double factor);

// `image` drawn with its top left at `at`, as QPainter::drawImage draws it. Where it lands one image pixel on
// one device pixel at a whole-pixel place, it is drawn in bands short enough that Qt blends them here
// instead of handing them to Qt's global thread pool and waiting: the same pixels, without the GUI thread
// sleeping while a worker wakes up. Anywhere else it is drawn as a whole.
void drawImageOnThisThread(QPainter& painter, const QPointF& at, const QImage& image);
// `rect` filled with `color` as QPainter::fillRect fills it; in bands as above where the painter only moves
// by whole pixels.
void fillRectOnThisThread(QPainter& painter, const QRect& rect, const QColor& color);
// The rows of an image Qt blends on the calling thread in one go.
inline constexpr int rowsBlendedOnThisThread = 64;

// `paint` run once for each band of a few device rows across `area`, clipped to it and given it: a turned or
// anti-aliased shape gives Qt several spans a row, and a band's worth stays few enough that Qt blends them
// here. The same pixels, as a row's coverage comes from the whole shape whatever the clip; `paint` keeps
// inside `area`. Where the painter turns or shears, or `area` is no taller than a band, `paint` runs once,
// unclipped, given `area`.
void paintInRowBands(QPainter& painter, const QRectF& area,
                     const std::function<void(const QRectF& band)>& paint);
inline constexpr int rowsOfShapesOnThisThread = 16;

} // namespace kairu::ui
