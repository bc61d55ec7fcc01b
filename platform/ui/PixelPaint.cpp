#include "platform/ui/PixelPaint.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kairu::ui {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;

struct Premultiplied
{
    float r = 0, g = 0, b = 0, a = 0; // 0…255

    static Premultiplied of(const QColor& color)
    {
        const QColor rgb = color.toRgb();
        const float alpha = rgb.alphaF();
        return {rgb.redF() * alpha * 255, rgb.greenF() * alpha * 255, rgb.blueF() * alpha * 255, alpha * 255};
    }
    Premultiplied scaled(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
};

QRgb packed(const Premultiplied& colour)
{
    const auto channel = [](float value) { return std::clamp(int(value + 0.5f), 0, 255); };
    const int a = channel(colour.a);
    return qRgba(std::min(channel(colour.r), a), std::min(channel(colour.g), a),
                 std::min(channel(colour.b), a), a);
}

// `source` over the pixel, rounded back to 8 bits; a channel never exceeds the alpha.
inline void blendOver(QRgb& pixel, const Premultiplied& source)
{
    if (pixel == 0) {
        pixel = packed(source);
        return;
    }
    const float keep = 1 - source.a / 255;
    pixel = packed({source.r + float(qRed(pixel)) * keep, source.g + float(qGreen(pixel)) * keep,
                    source.b + float(qBlue(pixel)) * keep, source.a + float(qAlpha(pixel)) * keep});
}

// `top` laid over `bottom`, both premultiplied.
Premultiplied over(const Premultiplied& top, const Premultiplied& bottom)
{
    const float through = 1 - top.a / 255;
    return {top.r + bottom.r * through, top.g + bottom.g * through, top.b + bottom.b * through,
            top.a + bottom.a * through};
}

// The gradient's colours at 1024 steps of its turn, as Qt's own table holds them; stops interpolated
// premultiplied, the first colour before the first stop and the last after the last.
std::array<Premultiplied, 1024> gradientTable(const QGradientStops& stops)
{
    std::array<Premultiplied, 1024> table{};
    if (stops.isEmpty())
        return table;
    qsizetype next = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const double position = double(i) / double(table.size() - 1);
        while (next < stops.size() && stops[next].first < position)
            ++next;
        if (next == 0) {
            table[i] = Premultiplied::of(stops.first().second);
        } else if (next == stops.size()) {
            table[i] = Premultiplied::of(stops.last().second);
        } else {
            const auto& [from, fromColor] = stops[next - 1];
            const auto& [to, toColor] = stops[next];
            const float along = to > from ? float((position - from) / (to - from)) : 1.0f;
            const Premultiplied a = Premultiplied::of(fromColor);
            const Premultiplied b = Premultiplied::of(toColor);
            table[i] = {a.r + (b.r - a.r) * along, a.g + (b.g - a.g) * along, a.b + (b.b - a.b) * along,
                        a.a + (b.a - a.a) * along};
        }
    }
    return table;
}

// atan2 to within about 1e-5 radians, several times faster than the library's; the pie asks it of every
// pixel.
float fastAtan2(float y, float x)
{
    const float ax = std::abs(x);
    const float ay = std::abs(y);
    if (ax == 0 && ay == 0)
        return 0;
    const bool steep = ay > ax;
    const float z = steep ? ax / ay : ay / ax;
    const float z2 = z * z;
    float angle =
        z * (0.99997726f +
             z2 * (-0.33262347f +
                   z2 * (0.19354346f + z2 * (-0.11643287f + z2 * (0.05265332f + z2 * -0.01172120f)))));
    if (steep)
        angle = std::numbers::pi_v<float> / 2 - angle;
    if (x < 0)
        angle = std::numbers::pi_v<float> - angle;
    return y < 0 ? -angle : angle;
}

float coverage(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// The first and last pixel of a row, within [from, to], for which `low <= start + step * x <= high`.
void narrowTo(double start, double step, double low, double high, int& from, int& to)
{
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

void fillConicalSector(QImage& image, const QPointF& centre, double radius, double sweepDegrees,
                       const QColor& under, const QGradientStops& stops, double gradientStartDegrees)
{
    if (sweepDegrees == 0 || radius <= 0 || image.isNull())
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const bool whole = std::abs(sweepDegrees) >= 360;
    const double sweep = std::min(std::abs(sweepDegrees), 360.0) * radiansPerDegree;
    const bool overHalf = sweep > std::numbers::pi;
    // Mirrored for a counter-clockwise sweep: x runs the other way.
    const float flip = sweepDegrees < 0 ? -1 : 1;
    // The sector's edges as lines through the centre; a pixel's signed distance from each, inward positive.
    const auto endX = float(std::sin(sweep));
    const auto endY = float(-std::cos(sweep));
    const auto table = gradientTable(stops);
    const Premultiplied below = Premultiplied::of(under);
    // Wholly covered pixels, the common case, take their colour ready made.
    std::array<QRgb, 1024> solid{};
    for (size_t i = 0; i < table.size(); ++i)
        solid[i] = packed(over(table[i], below));
    const auto steps = float(table.size() - 1);
    const float start = float(gradientStartDegrees / 360);
    const auto r = float(radius);
    const float reach = r + 1;
    const double top = std::max(0.0, std::floor(centre.y() - radius - 1));
    const double bottom = std::min(double(image.height() - 1), std::ceil(centre.y() + radius + 1));
    for (int y = int(top); y <= int(bottom); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto dy = float(y + 0.5 - centre.y());
        if (std::abs(dy) > reach)
            continue;
        const float half = std::sqrt(reach * reach - dy * dy);
        const int left = std::max(0, int(std::floor(centre.x() - half)));
        const int right = std::min(image.width() - 1, int(std::ceil(centre.x() + half)));
        for (int x = left; x <= right; ++x) {
            const auto dx = float(x + 0.5 - centre.x());
            float cover = coverage(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
            if (cover <= 0)
                continue;
            if (!whole) {
                const float fx = dx * flip;
                const float pastStart = coverage(0.5f + fx);
                const float beforeEnd = coverage(0.5f + endY * fx - endX * dy);
                // Up to half a turn the sector is where both hold, beyond it where either does.
                cover *= overHalf ? std::min(1.0f, pastStart + beforeEnd)
                                  : std::max(0.0f, pastStart + beforeEnd - 1);
                if (cover <= 0)
                    continue;
            }
            // Clockwise from 12 o'clock on screen, y downward, in turns from the gradient's start.
            float turn = fastAtan2(dx, -dy) / (2 * std::numbers::pi_v<float>)-start;
            turn -= std::floor(turn);
            const auto step = std::min(table.size() - 1, size_t(turn * steps + 0.5f));
            if (cover >= 1 && line[x] == 0) {
                line[x] = solid[step];
                continue;
            }
            // Two fills one after the other, as two painter fills would lay them, in one blend.
            blendOver(line[x], over(table[step].scaled(cover), below.scaled(cover)));
        }
    }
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
        const double startX = back.m21() * py + back.dx() + back.m11() * 0.5 - 0.5;
        const double startY = back.m22() * py + back.dy() + back.m12() * 0.5 - 0.5;
        int from = bounds.left();
        int to = bounds.right();
        narrowTo(startX, back.m11(), -1, width, from, to);
        narrowTo(startY, back.m12(), -1, height, from, to);
        for (int x = from; x <= to; ++x) {
            const double mappedX = startX + back.m11() * x;
            const double mappedY = startY + back.m12() * x;
            const double left = std::floor(mappedX);
            const double top = std::floor(mappedY);
            const int sx = int(left);
            const int sy = int(top);
            const float fx = float(mappedX - left);
            const float fy = float(mappedY - top);
            const std::array<std::pair<QRgb, float>, 4> corners{{{at(sx, sy), (1 - fx) * (1 - fy)},
                                                                 {at(sx + 1, sy), fx * (1 - fy)},
                                                                 {at(sx, sy + 1), (1 - fx) * fy},
                                                                 {at(sx + 1, sy + 1), fx * fy}}};
            Premultiplied sample{};
            for (const auto& [pixel, weight] : corners) {
                sample.r += float(qRed(pixel)) * weight;
                sample.g += float(qGreen(pixel)) * weight;
                sample.b += float(qBlue(pixel)) * weight;
                sample.a += float(qAlpha(pixel)) * weight;
            }
            if (sample.a > 0)
                blendOver(line[x], sample);
        }
    }
}

} // namespace kairu::ui
