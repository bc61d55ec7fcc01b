/*
 * Draws rounded shapes, shadows, arcs and dotted lines, and adjusts colours; angles are given
 * clockwise from twelve o'clock. drawShadow() takes its picture from shadowPixmap(), which
 * computes coverage, blurs it, tints it and keeps the result under a key. Colour changes go
 * through mapChannels(), while multiplySaturation() runs the same saturation arithmetic on
 * premultiplied pixels. The last three functions cut tall work into bands of rows, whose edges
 * must fall on device pixels for the bands to add up to one seamless picture.
 */
#include "platform/ui/Paint.h"

#include "platform/ui/Blur.h"
#include "platform/ui/KeptPictures.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kairu::ui {

namespace {

// True when a whole logical coordinate lands on a whole device pixel: no scaling or rotation, and
// an offset without a fraction. The band functions rely on it to cut between rows of pixels.
bool movesByWholePixels(const QTransform& transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx()) &&
           transform.dy() == std::round(transform.dy());
}

} // namespace

namespace {

// Qt measures angles counter-clockwise from three o'clock.
double qtAngle(double degreesClockwiseFromTwelve)
{
    // Twelve o'clock (0) becomes 90 and three o'clock (90) becomes 0. Only the start is converted
    // here; callers negate the sweep themselves.
    return 90 - degreesClockwiseFromTwelve;
}

// Rec. 709 luma weights: greys keep their value when saturation changes.
constexpr double lumaRed = 0.2126;
constexpr double lumaGreen = 0.7152;
constexpr double lumaBlue = 0.0722;

struct Rgb
{
    double r, g, b;
};

// Scales the distance of each channel from the luma; channels are clamped to `ceiling` (1, or the alpha of
// a premultiplied pixel).
Rgb saturated(Rgb c, double factor, double ceiling)
{
    // Factor 0 leaves only the luma and 1 changes nothing. Pure red at 0.5 has luma 0.2126, so red
    // becomes 0.6063 and the other two 0.1063.
    const double luma = lumaRed * c.r + lumaGreen * c.g + lumaBlue * c.b;
    const auto channel = [&](double x) { return std::clamp(luma + (x - luma) * factor, 0.0, ceiling); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

QColor mapChannels(const QColor& color, const auto& map)
{
    // Colours in other models, such as HSV, are converted first; the alpha passes through
    // unchanged.
    const QColor rgb = color.toRgb();
    const Rgb out = map(Rgb{rgb.redF(), rgb.greenF(), rgb.blueF()});
    return QColor::fromRgbF(float(out.r), float(out.g), float(out.b), rgb.alphaF());
}

// How much of each pixel of an 8-bit mask a rounded rectangle covers (in the mask's own pixels), from each
// pixel centre's distance to the outline: exact along straight edges and within a hair of a painter's
// anti-aliasing on the corners. Qt's rasteriser would hand a tall shape's rows to its paint workers and wait
// for them; a shadow's shape is blurred right after, so this is all the precision it needs.
void fillRoundedRectCoverage(QImage& mask, const QRectF& rect, double radius)
{
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const QPointF centre = rect.center();
    // The straight part of each side, measured from the centre.
    const double straightX = rect.width() / 2 - r;
    const double straightY = rect.height() / 2 - r;
    // The loops stay inside the mask, so a shape reaching past its edges is cut off rather than
    // written out of bounds. Pixels outside these ranges keep what the caller filled in.
    const int top = std::max(0, int(std::floor(rect.top())));
    const int bottom = std::min(mask.height() - 1, int(std::ceil(rect.bottom())));
    const int left = std::max(0, int(std::floor(rect.left())));
    const int right = std::min(mask.width() - 1, int(std::ceil(rect.right())));
    for (int y = top; y <= bottom; ++y) {
        uchar* line = mask.scanLine(y);
        // How far the pixel's centre lies beyond the straight part of the side; negative while it
        // is alongside that part.
        const double dy = std::abs(y + 0.5 - centre.y()) - straightY;
        for (int x = left; x <= right; ++x) {
            const double dx = std::abs(x + 0.5 - centre.x()) - straightX;
            const double ox = std::max(dx, 0.0);
            const double oy = std::max(dy, 0.0);
            // Only a pixel beyond both straight parts belongs to a corner and needs the root;
            // elsewhere at most one term is above zero, and the sum is the distance.
            const double outside = ox > 0 && oy > 0 ? std::sqrt(ox * ox + oy * oy) : ox + oy;
            const double distance = outside + std::min(std::max(dx, dy), 0.0) - r;
            // The distance is negative inside the outline. A centre on the outline gives 0.5,
            // stored as 128; half a pixel inside gives 255, half a pixel outside 0.
            line[x] = uchar(std::lround(std::clamp(0.5 - distance, 0.0, 1.0) * 255));
        }
    }
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, double radius)
{
    // A radius beyond half the shorter side would make the corners overlap: 20 on a box of 60 by
    // 24 becomes 12, which gives a capsule.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush)
{
    painter.fillPath(continuousRoundedRect(rect, radius), brush);
}

void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QPen& pen,
                       StrokeAlignment alignment)
{
    QRectF shape = rect;
    double shapeRadius = radius;
    if (alignment == StrokeAlignment::Inside) {
        // A pen straddles its path, so the path moves in by half the pen's width and the stroke's
        // outer edge falls on the rectangle. With a pen of 2 and a radius of 8, the path is inset
        // by 1 and has radius 7.
        const double half = pen.widthF() / 2;
        shape = rect.adjusted(half, half, -half, -half);
        shapeRadius = std::max(0.0, radius - half);
    }
    painter.strokePath(continuousRoundedRect(shape, shapeRadius), pen);
}

QPixmap shadowPixmap(const QSizeF& size, double cornerRadius, const QColor& color, double blurRadius,
                     double devicePixelRatio)
{
    // The key must name everything that decides a pixel; an input left out would bring back the
    // picture of another shadow.
    const QString key = QStringLiteral("kairu-shadow:%1x%2:%3:%4:%5:%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(cornerRadius)
                            .arg(color.rgba64().toArgb32(), 0, 16)
                            .arg(blurRadius)
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (findKeptPicture(key, &pixmap))
        return pixmap;
    // Room for the blur on every side. drawShadow() takes the same extent off again, so both must
    // derive it from the same radius.
    const int extent = blurExtent(blurRadius);
    const QSizeF logical = size + QSizeF(2 * extent, 2 * extent);
    // The shape's coverage is blurred alone and tinted after: one channel instead of four, the same pixels.
    QImage mask((logical * devicePixelRatio).toSize(), QImage::Format_Alpha8);
    mask.setDevicePixelRatio(devicePixelRatio);
    mask.fill(0);
    // The coverage is written straight into the mask's pixels, where its pixel ratio has no
    // effect, so the rectangle and the radius are scaled here. The blur's sigma is scaled for the
    // same reason.
    fillRoundedRectCoverage(mask, QRectF(QPointF(extent, extent) * devicePixelRatio, size * devicePixelRatio),
                            cornerRadius * devicePixelRatio);
    gaussianBlurAlpha(mask, blurSigma(blurRadius) * devicePixelRatio);
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    const QRgb tint = color.rgba();
    const int alpha = qAlpha(tint);
    // Adding 127 rounds the division to the nearest whole number. A factor of 255 returns the
    // other one unchanged.
    const auto times = [](int channel, int coverage) { return (channel * coverage + 127) / 255; };
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* coverage = mask.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const int a = times(alpha, coverage[x]);
            // Premultiplied colour: each channel is scaled by the tint's alpha and then by the
            // coverage, with the same rounding as the alpha itself, so no channel can exceed it.
            line[x] = qRgba(times(times(qRed(tint), alpha), coverage[x]),
                            times(times(qGreen(tint), alpha), coverage[x]),
                            times(times(qBlue(tint), alpha), coverage[x]), a);
        }
    }
    pixmap = QPixmap::fromImage(std::move(image));
    keepPicture(key, pixmap);
    return pixmap;
}

void drawShadow(QPainter& painter, const QRectF& shape, double cornerRadius, const Shadow& shadow)
{
    if (shadow.color.alpha() == 0 || shape.isEmpty())
        return;
    // The picture is made at the device's own pixel ratio, so it stays sharp and keeps its logical
    // size.
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QPixmap pixmap = shadowPixmap(shape.size(), cornerRadius, shadow.color, shadow.radius, ratio);
    const int extent = blurExtent(shadow.radius);
    painter.drawPixmap(shape.topLeft() - QPointF(extent, extent) + shadow.offset, pixmap);
}

QPainterPath arcPath(const QRectF& ellipse, double startDegrees, double sweepDegrees)
{
    QPainterPath path;
    // Without this move the arc would be joined to the path's starting point at (0, 0) by a line.
    path.arcMoveTo(ellipse, qtAngle(startDegrees));
    path.arcTo(ellipse, qtAngle(startDegrees), -sweepDegrees);
    return path;
}

QPainterPath sectorPath(const QRectF& ellipse, double startDegrees, double sweepDegrees)
{
    // Here the joining line is wanted: arcTo() draws the first straight side from the centre, and
    // closing the path draws the second.
    QPainterPath path(ellipse.center());
    path.arcTo(ellipse, qtAngle(startDegrees), -sweepDegrees);
    path.closeSubpath();
    return path;
}

QPointF pointOnEllipse(const QRectF& ellipse, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    // 0 degrees is the top and 90 the right-hand end. The cosine is subtracted because y grows
    // downwards.
    return {ellipse.center().x() + ellipse.width() / 2 * std::sin(radians),
            ellipse.center().y() - ellipse.height() / 2 * std::cos(radians)};
}

QConicalGradient conicalGradient(const QPointF& centre, double startDegrees, const QGradientStops& stops)
{
    // Qt's gradient turns counter-clockwise: mirror the stops so the colours run clockwise.
    QGradientStops mirrored;
    // Going backwards keeps the mirrored positions ascending: stops at 0, 0.25 and 1 become 0,
    // 0.75 and 1.
    for (auto it = stops.crbegin(); it != stops.crend(); ++it)
        mirrored.append({1 - it->first, it->second});
    // Brings the angle into 0 to 360, the range Qt asks for; a single fmod keeps the sign. A start
    // of 180 gives -90, then 270.
    const double angle = std::fmod(std::fmod(qtAngle(startDegrees), 360) + 360, 360);
    QConicalGradient gradient(centre, angle);
    gradient.setStops(mirrored);
    return gradient;
}

QPainterPath caretPath(const QRectF& box)
{
    // Left open on purpose of use: stroked, it is a chevron pointing right without a back edge;
    // filled, it is a triangle.
    QPainterPath path(box.topLeft());
    path.lineTo(box.right(), box.center().y());
    path.lineTo(box.bottomLeft());
    return path;
}

void drawDottedLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& color,
                    double diameter, double gap)
{
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    // The gap is adjusted so that dots land on both ends. A length of 100 with diameter 2 and gap
    // 4 gives 16.67, so 17 spaces, 18 dots and centres 5.88 apart. The small minimum avoids
    // dividing by zero.
    const int spaces = std::max(0, int(std::lround(length / std::max(diameter + gap, 1e-6))));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i <= spaces; ++i) {
        // A line too short for one space gets a single dot at its start, and 0 / 0 is never
        // computed.
        const QPointF centre = spaces == 0 ? from : from + along * (double(i) / spaces);
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
    }
    painter.restore();
}

QColor addingBrightness(const QColor& color, double amount)
{
    return mapChannels(color, [amount](Rgb c) {
        const auto add = [amount](double x) { return std::clamp(x + amount, 0.0, 1.0); };
        return Rgb{add(c.r), add(c.g), add(c.b)};
    });
}

QColor multiplyingSaturation(const QColor& color, double factor)
{
    return mapChannels(color, [factor](Rgb c) { return saturated(c, factor, 1.0); });
}

QColor underWhiteLayer(const QColor& color, double opacity)
{
    return mapChannels(color, [opacity](Rgb c) {
        // White composited over the channel: 0.5 under an opacity of 0.2 becomes 0.6. The colour's
        // own alpha takes no part.
        const auto over = [opacity](double x) { return x * (1 - opacity) + opacity; };
        return Rgb{over(c.r), over(c.g), over(c.b)};
    });
}

void multiplySaturation(QImage& image, double factor)
{
    // The image then keeps its format; any other factor leaves it converted to premultiplied ARGB.
    if (factor == 1)
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // Premultiplied channels: the luma scales with alpha, so the same sum works clamped to alpha.
            const Rgb out = saturated(Rgb{double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel))},
                                      factor, double(alpha));
            line[x] = qRgba(int(std::lround(out.r)), int(std::lround(out.g)), int(std::lround(out.b)), alpha);
        }
    }
}

void drawImageOnThisThread(QPainter& painter, const QPointF& at, const QImage& image)
{
    const QPointF origin = painter.deviceTransform().map(at);
    // Bands match a single draw only when one image pixel covers exactly one device pixel.
    // Otherwise smoothing at the cuts could show as seams, so the image is drawn whole.
    const bool oneToOne = movesByWholePixels(painter.deviceTransform()) && image.devicePixelRatio() == 1 &&
                          origin.x() == std::round(origin.x()) && origin.y() == std::round(origin.y());
    if (!oneToOne || image.height() <= rowsBlendedOnThisThread) {
        painter.drawImage(at, image);
        return;
    }
    // The bands meet without overlapping, so no row of a translucent image is blended twice.
    for (int y = 0; y < image.height(); y += rowsBlendedOnThisThread) {
        const int rows = std::min(rowsBlendedOnThisThread, image.height() - y);
        painter.drawImage(at + QPointF(0, y), image, QRectF(0, y, image.width(), rows));
    }
}

void fillRectOnThisThread(QPainter& painter, const QRect& rect, const QColor& color)
{
    if (!movesByWholePixels(painter.deviceTransform()) || rect.height() <= rowsBlendedOnThisThread) {
        painter.fillRect(rect, color);
        return;
    }
    // QRect's bottom is its last row, not the one after: top 10 and height 5 give bottom 14. Hence
    // the inclusive test here and the + 1 in the band's height.
    for (int y = rect.top(); y <= rect.bottom(); y += rowsBlendedOnThisThread)
        painter.fillRect(
            QRect(rect.left(), y, rect.width(), std::min(rowsBlendedOnThisThread, rect.bottom() + 1 - y)),
            color);
}

void paintInRowBands(QPainter& painter, const QRectF& area,
                     const std::function<void(const QRectF& band)>& paint)
{
    const QTransform device = painter.deviceTransform();
    const QRectF onDevice = device.mapRect(area);
    const int top = int(std::floor(onDevice.top()));
    const int bottom = int(std::ceil(onDevice.bottom()));
    // Under rotation or shear a band of device rows is no upright rectangle in the painter's
    // coordinates, and a transform without an inverse can't bring it back. The callback then gets
    // the whole area once, as it does when the area is low enough.
    if (device.type() > QTransform::TxScale || !device.isInvertible() ||
        bottom - top <= rowsOfShapesOnThisThread) {
        paint(area);
        return;
    }
    const QTransform back = device.inverted();
    // One pixel more on either side keeps the clip's sides off the antialiased edges of what is
    // painted.
    const qreal left = std::floor(onDevice.left()) - 1;
    const qreal width = std::ceil(onDevice.right()) + 1 - left;
    for (int y = top; y < bottom; y += rowsOfShapesOnThisThread) {
        const QRectF band =
            back.mapRect(QRectF(left, y, width, std::min(rowsOfShapesOnThisThread, bottom - y)));
        // Each band starts from the caller's state: clips left in place would intersect to nothing
        // by the second band. The callback runs once per band, so it must paint the same picture
        // every time.
        painter.save();
        painter.setClipRect(band, Qt::IntersectClip);
        paint(band);
        painter.restore();
    }
}

} // namespace kairu::ui
