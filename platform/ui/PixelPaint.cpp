/*
 * Paints straight into an image's pixels on the calling thread. The sector fill is passed whole to
 * a disc object built for that call. The transformed image is drawn backwards: each target pixel
 * within reach goes through the inverse transform to a source point, the four source pixels around
 * it are mixed, and the result is laid over what the target holds. The mixing relies on
 * premultiplied pixels, whose four channels can be treated alike.
 */
#include "platform/ui/PixelPaint.h"

#include "platform/ui/DiscPixels.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace kairu::ui {

namespace {

// Two premultiplied pixels mixed, `t` (0…256) of the way from `a` to `b`; two channels at a time.
QRgb mix(QRgb a, QRgb b, int t)
{
    // The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and stays in its
    // own 16 bits, without spilling into its neighbour.
    const quint32 redBlue =
        ((((a & 0xff00ff) * quint32(256 - t)) + ((b & 0xff00ff) * quint32(t))) >> 8) & 0xff00ff;
    const quint32 alphaGreen =
        ((((a >> 8) & 0xff00ff) * quint32(256 - t)) + (((b >> 8) & 0xff00ff) * quint32(t))) & 0xff00ff00;
    return redBlue | alphaGreen;
}

// Every channel of `pixel` times `factor` / 255, rounded.
QRgb scaledBy(QRgb pixel, int factor)
{
    quint32 redBlue = (pixel & 0xff00ff) * quint32(factor);
    // Adding the product's own high byte and a half divides by 255, not 256: 255 * 255 = 65025
    // becomes 65025 + 254 + 128 = 65407, whose high byte is 255 again.
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 alphaGreen = ((pixel >> 8) & 0xff00ff) * quint32(factor);
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return redBlue | alphaGreen;
}

// The first and last pixel of a row, within [from, to], for which `low <= start + step * x <= high`.
void narrowTo(double start, double step, double low, double high, int& from, int& to)
{
    // The source coordinate is the same along the whole row, so the row is in or out as one; `to`
    // below `from` leaves the caller's loop empty.
    if (step == 0) {
        if (start < low || start > high)
            to = from - 1;
        return;
    }
    double first = (low - start) / step;
    double last = (high - start) / step;
    if (first > last)
        std::swap(first, last);
    from = std::max(from, int(std::ceil(first)));
    to = std::min(to, int(std::floor(last)));
}

} // namespace

void fillConicalSector(QImage& image, const QPointF& centre, double radius, const QColor& disc,
                       double sweepDegrees, const QColor& under, const QGradientStops& stops,
                       double gradientStartDegrees)
{
    DiscPixels(image.size(), centre, radius)
        .fillConicalSector(image, disc, sweepDegrees, under, stops, gradientStartDegrees);
}

void drawTransformedImage(QImage& image, const QImage& source, const QTransform& transform)
{
    if (image.isNull() || source.isNull() || !transform.isInvertible())
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QImage from = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QTransform back = transform.inverted();
    const QRect bounds = transform.mapRect(QRectF(from.rect()))
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1)
                             .intersected(image.rect());
    const int width = from.width();
    const int height = from.height();
    const auto* pixels = reinterpret_cast<const QRgb*>(from.constBits());
    const qsizetype stride = from.bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto at = [&](int x, int y) -> QRgb {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[y * stride + x];
    };
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The source point of the row's pixel x is (startX + m11 x, startY + m12 x), half a pixel in.
        const double py = y + 0.5;
        // With a move of 0.25 to the right, startX is -0.25: pixel 0 then takes 192/256 of source
        // pixel 0 and 64/256 of the transparency beside it.
        const double startX = back.m21() * py + back.dx() + back.m11() * 0.5 - 0.5;
        const double startY = back.m22() * py + back.dy() + back.m12() * 0.5 - 0.5;
        int from = bounds.left();
        int to = bounds.right();
        // The limits reach one pixel past the source, so points with only some neighbours inside
        // are kept; `at` reads the others as transparent, which softens the edges.
        narrowTo(startX, back.m11(), -1, width, from, to);
        narrowTo(startY, back.m12(), -1, height, from, to);
        for (int x = from; x <= to; ++x) {
            const double mappedX = startX + back.m11() * x;
            const double mappedY = startY + back.m12() * x;
            const double left = std::floor(mappedX);
            const double top = std::floor(mappedY);
            const int sx = int(left);
            const int sy = int(top);
            const int fx = int((mappedX - left) * 256);
            const int fy = int((mappedY - top) * 256);
            const bool inside = sx >= 0 && sy >= 0 && sx + 1 < width && sy + 1 < height;
            const QRgb* upper = inside ? &pixels[sy * stride + sx] : nullptr;
            const QRgb sample =
                inside ? mix(mix(upper[0], upper[1], fx), mix(upper[stride], upper[stride + 1], fx), fy)
                       : mix(mix(at(sx, sy), at(sx + 1, sy), fx), mix(at(sx, sy + 1), at(sx + 1, sy + 1), fx),
                             fy);
            if (sample == 0)
                continue;
            QRgb& pixel = line[x];
            // No channel of a premultiplied sample exceeds its alpha, so the sum stays within 255:
            // 128 over an opaque 255 gives 128 + 127.
            pixel = pixel == 0 ? sample : sample + scaledBy(pixel, 255 - qAlpha(sample));
        }
    }
}

} // namespace kairu::ui
