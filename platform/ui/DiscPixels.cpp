/*
 * Works out once, for a disc in an image of fixed size, which pixels it touches, how far it covers
 * them and their bearings. The constructor appends coverage and bearing to two parallel tables,
 * which the rows index. fillConicalSector lays the track over those rows, then walks them again,
 * cutting the sector by distances from its two edges and choosing gradient colours by bearing. It
 * leaves the tables unchanged, so one object can serve many frames.
 */
#include "platform/ui/DiscPixels.h"

#include "platform/ui/Premultiplied.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kairu::ui {

namespace {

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
        // `next` only moves forward as positions grow, so the stops must be in ascending order.
        // Two stops at 0.5 make a hard edge: entry 511 (0.4995) still blends towards the first,
        // entry 512 (0.5005) has passed both.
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
    // A pixel centred exactly on the disc's centre would otherwise divide 0 by 0 and yield a NaN.
    if (ax == 0 && ay == 0)
        return 0;
    const bool steep = ay > ax;
    // Dividing the smaller by the larger keeps z within 0…1; the folds are undone afterwards, in
    // this order. For y = 1, x = -1 the polynomial gives about π/4, and the negative x turns that
    // into 3π/4.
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

// Turns a signed distance from an edge, with half a pixel already added, into the share of the
// pixel inside: 0.5 on the edge, 1 from half a pixel inward.
float coverage(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

DiscPixels::DiscPixels(const QSize& imageSize, const QPointF& centre, double radius)
    : m_size(imageSize), m_centre(centre), m_radius(radius)
{
    if (radius <= 0 || imageSize.isEmpty())
        return;
    const auto r = float(radius);
    // Coverage fades out half a pixel beyond the radius, so a margin of one misses no touched
    // pixel.
    const float reach = r + 1;
    const int top = std::max(0, int(std::floor(centre.y() - radius - 1)));
    const int bottom = std::min(imageSize.height() - 1, int(std::ceil(centre.y() + radius + 1)));
    for (int y = top; y <= bottom; ++y) {
        const auto dy = float(y + 0.5 - centre.y());
        if (std::abs(dy) > reach)
            continue;
        const float half = std::sqrt(reach * reach - dy * dy);
        // The index is taken before this row's pixels are appended; both tables grow together
        // below, so it holds for m_cover too.
        Row row{y, std::max(0, int(std::floor(centre.x() - half))),
                std::min(imageSize.width() - 1, int(std::ceil(centre.x() + half))), m_bearing.size()};
        for (int x = row.left; x <= row.right; ++x) {
            const auto dx = float(x + 0.5 - centre.x());
            m_cover.push_back(
                std::uint8_t(std::lround(coverage(r - std::sqrt(dx * dx + dy * dy) + 0.5f) * 255)));
            // Passing dx before -dy measures clockwise from 12 o'clock. Left of the centre the
            // turn is negative until the floor lifts it: at 9 o'clock -0.25 becomes 0.75, stored
            // as 49152.
            double turn = fastAtan2(dx, -dy) / (2 * std::numbers::pi_v<float>);
            turn -= std::floor(turn);
            // A turn just below 1 can round to 65536, which the mask wraps to bearing 0.
            m_bearing.push_back(std::uint16_t(std::lround(turn * 65536) & 0xFFFF));
        }
        m_rows.push_back(row);
    }
}

bool DiscPixels::isFor(const QSize& imageSize, const QPointF& centre, double radius) const
{
    return imageSize == m_size && centre == m_centre && radius == m_radius;
}

void DiscPixels::fillConicalSector(QImage& image, const QColor& disc, double sweepDegrees,
                                   const QColor& under, const QGradientStops& stops,
                                   double gradientStartDegrees) const
{
    const Premultiplied track = Premultiplied::of(disc);
    const bool hasTrack = track.a > 0;
    // The rows were clipped to m_size, so an image of another size could be indexed outside its
    // pixels; it is left as it was, format included.
    if ((sweepDegrees == 0 && !hasTrack) || m_rows.empty() || image.size() != m_size)
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const bool whole = std::abs(sweepDegrees) >= 360;
    const double sweep = std::min(std::abs(sweepDegrees), 360.0) * std::numbers::pi / 180;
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
        solid[i] = packed(over(over(table[i], below), track));
    const QRgb solidTrack = packed(track);
    if (hasTrack) {
        for (const Row& row : m_rows) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row.y));
            const std::uint8_t* covers = &m_cover[row.first];
            for (int x = row.left; x <= row.right; ++x) {
                const std::uint8_t inDisc = covers[x - row.left];
                if (inDisc == 255 && line[x] == 0)
                    line[x] = solidTrack;
                else if (inDisc > 0)
                    blendOver(line[x], track.scaled(float(inDisc) / 255));
            }
        }
    }
    if (sweepDegrees == 0)
        return;
    double startTurn = gradientStartDegrees / 360;
    startTurn -= std::floor(startTurn);
    const auto start = std::uint16_t(std::lround(startTurn * 65536) & 0xFFFF);
    // The 16-bit subtraction wraps, so a bearing before the start counts on round the turn:
    // bearing 0 with start 16384 gives 49152, index 767. The largest difference, 65535, gives
    // 1023, the last entry.
    const auto step = [&](std::uint16_t bearing) {
        // The turn from the gradient's start, rounded to the table's 1023 steps.
        return (size_t(std::uint16_t(bearing - start)) * (table.size() - 1) + 32768) >> 16;
    };
    for (const Row& row : m_rows) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row.y));
        const auto dy = float(row.y + 0.5 - m_centre.y());
        const std::uint8_t* covers = &m_cover[row.first];
        const std::uint16_t* bearings = &m_bearing[row.first];
        for (int x = row.left; x <= row.right; ++x) {
            const std::uint8_t inDisc = covers[x - row.left];
            if (inDisc == 0)
                continue;
            float cover = float(inDisc) / 255;
            if (!whole) {
                const float fx = float(x + 0.5 - m_centre.x()) * flip;
                const float pastStart = coverage(0.5f + fx);
                // Distance from the end edge: a 90° sweep ends along (1, 0), leaving -dy, positive
                // above the centre. At 270° it is dy, and a pixel passing either test belongs to
                // the sector.
                const float beforeEnd = coverage(0.5f + endY * fx - endX * dy);
                // Up to half a turn the sector is where both hold, beyond it where either does.
                cover *= overHalf ? std::min(1.0f, pastStart + beforeEnd)
                                  : std::max(0.0f, pastStart + beforeEnd - 1);
                if (cover <= 0)
                    continue;
            }
            const size_t index = step(bearings[x - row.left]);
            // `solid` was mixed over the bare track, so it fits only where the pixel still holds
            // exactly that colour; edges and pixels with other content are blended.
            if (cover >= 1 && line[x] == solidTrack) {
                line[x] = solid[index];
                continue;
            }
            // Two fills one after the other, as two painter fills would lay them, in one blend.
            blendOver(line[x], over(table[index].scaled(cover), below.scaled(cover)));
        }
    }
}

} // namespace kairu::ui
