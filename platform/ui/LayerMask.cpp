#include "platform/ui/LayerMask.h"

#include "platform/ui/FreedMemory.h"
#include "platform/ui/Paint.h"

#include <QCache>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kairu::ui {

namespace {

// A scrolling list repaints its faded edges at every step with the same mask: its alpha is kept, by what
// decides every pixel of it, for the shapes whose description is short. Painting happens on the GUI thread.
QCache<QString, MaskAlpha>& alphaCache()
{
    static QCache<QString, MaskAlpha> cache(32 * 1024); // KiB of pixels
    return cache;
}

bool rowOpaque(const QImage& alpha, int y)
{
    const auto* line = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
    return std::all_of(line, line + alpha.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
}

// The longest run of opaque rows, found from the middle out: a fade or rounded corners at the ends.
MaskAlpha withOpaqueRows(QImage alpha)
{
    MaskAlpha mask{std::move(alpha)};
    const int middle = mask.alpha.height() / 2;
    if (mask.alpha.isNull() || !rowOpaque(mask.alpha, middle))
        return mask;
    mask.opaqueFrom = middle;
    mask.opaqueTo = middle + 1;
    while (mask.opaqueFrom > 0 && rowOpaque(mask.alpha, mask.opaqueFrom - 1))
        --mask.opaqueFrom;
    while (mask.opaqueTo < mask.alpha.height() && rowOpaque(mask.alpha, mask.opaqueTo))
        ++mask.opaqueTo;
    return mask;
}

// Rows [from, to) of `image` multiplied by the alpha of the same rows of `alpha`, the same size. Done on
// views of the rows at one pixel per point, in bands Qt blends on this thread instead of waiting for its
// pool.
void multiplyRows(QImage& image, const QImage& alpha, int from, int to)
{
    for (int y = from; y < to; y += rowsBlendedOnThisThread) {
        const int rows = std::min(rowsBlendedOnThisThread, to - y);
        QImage band(image.scanLine(y), image.width(), rows, image.bytesPerLine(), image.format());
        const QImage mask(alpha.constScanLine(y), alpha.width(), rows, alpha.bytesPerLine(), alpha.format());
        QPainter painter(&band);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(QPoint(0, 0), mask);
    }
}

std::optional<QString> alphaKey(LayerMask::Kind kind, double radius, const QGradientStops& stops,
                                const QSize& size, double ratio, const QPointF& imageOrigin,
                                const QRectF& widgetRect)
{
    if (kind != LayerMask::Kind::VerticalGradient && kind != LayerMask::Kind::RoundedRect)
        return std::nullopt;
    QString key = QStringLiteral("%1|%2|%3x%4@%5|%6,%7|%8,%9,%10,%11")
                      .arg(int(kind))
                      .arg(radius)
                      .arg(size.width())
                      .arg(size.height())
                      .arg(ratio)
                      .arg(imageOrigin.x())
                      .arg(imageOrigin.y())
                      .arg(widgetRect.x())
                      .arg(widgetRect.y())
                      .arg(widgetRect.width())
                      .arg(widgetRect.height());
    for (const QGradientStop& stop : stops)
        key += QStringLiteral("|%1:%2").arg(stop.first).arg(stop.second.rgba());
    return key;
}

// Whether the rounded rectangle of `radius` over `widgetRect` keeps every pixel of an image showing `area`
// at `ratio` pixels per point, `area`'s top left on a pixel corner: `area` lies clear of the corners, inside
// the rectangle, and the rectangle's edges fall between its pixels or a pixel inside them.
bool keepsWhole(const QRectF& widgetRect, double radius, const QRectF& area, double ratio)
{
    const double shown = std::clamp(radius, 0.0, std::min(widgetRect.width(), widgetRect.height()) / 2);
    const double corner = std::ceil(shown) + 1;
    const auto betweenPixels = [&](double edge, double origin) {
        const double pixels = (edge - origin) * ratio;
        return pixels == std::round(pixels);
    };
    const bool whole =
        betweenPixels(widgetRect.left(), area.left()) && betweenPixels(widgetRect.right(), area.left()) &&
        betweenPixels(widgetRect.top(), area.top()) && betweenPixels(widgetRect.bottom(), area.top());
    const QRectF inside = whole ? widgetRect : widgetRect.adjusted(1, 1, -1, -1);
    if (!inside.contains(area))
        return false;
    const bool clearOfLeft = area.left() >= widgetRect.left() + corner;
    const bool clearOfRight = area.right() <= widgetRect.right() - corner;
    const bool clearOfTop = area.top() >= widgetRect.top() + corner;
    const bool clearOfBottom = area.bottom() <= widgetRect.bottom() - corner;
    return (clearOfLeft || clearOfTop) && (clearOfRight || clearOfTop) && (clearOfLeft || clearOfBottom) &&
           (clearOfRight || clearOfBottom);
}

} // namespace

void releaseMaskAlphas()
{
    alphaCache().clear();
}

LayerMask LayerMask::roundedRect(double radius)
{
    LayerMask mask;
    mask.m_kind = Kind::RoundedRect;
    mask.m_radius = radius;
    return mask;
}

LayerMask LayerMask::path(QPainterPath path)
{
    LayerMask mask;
    mask.m_kind = Kind::Path;
    mask.m_path = std::move(path);
    return mask;
}

LayerMask LayerMask::verticalGradient(QGradientStops stops)
{
    LayerMask mask;
    mask.m_kind = Kind::VerticalGradient;
    mask.m_stops = std::move(stops);
    return mask;
}

// The mask's alpha over an image of `size` pixels at `ratio` showing the widget's `widgetRect` with
// `imageOrigin` at its top left, drawn apart so that antialiased edges stay soft; kept when its description
// is short.
MaskAlpha LayerMask::alphaOver(const QSize& size, double ratio, const QPointF& imageOrigin,
                               const QRectF& widgetRect) const
{
    QPainterPath keep;
    QBrush brush(Qt::black);
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::RoundedRect:
        keep = continuousRoundedRect(widgetRect, m_radius);
        break;
    case Kind::Path:
        keep = m_path;
        break;
    case Kind::VerticalGradient: {
        keep.addRect(widgetRect);
        QLinearGradient gradient(widgetRect.topLeft(), widgetRect.bottomLeft());
        gradient.setStops(m_stops);
        brush = QBrush(gradient);
        break;
    }
    }
    const std::optional<QString> key =
        alphaKey(m_kind, m_radius, m_stops, size, ratio, imageOrigin, widgetRect);
    if (const MaskAlpha* cached = key ? alphaCache().object(*key) : nullptr)
        return *cached;
    QImage alpha(size, QImage::Format_ARGB32_Premultiplied);
    alpha.setDevicePixelRatio(ratio);
    alpha.fill(Qt::transparent);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-imageOrigin);
        painter.fillPath(keep, brush);
    }
    MaskAlpha made = withOpaqueRows(std::move(alpha));
    if (key)
        alphaCache().insert(*key, new MaskAlpha(made),
                            std::max<qsizetype>(1, made.alpha.sizeInBytes() / 1024));
    return made;
}

void LayerMask::apply(QImage& image, const QPointF& imageOrigin, const QRectF& widgetRect) const
{
    if (m_kind == Kind::None)
        return;
    // A part of a long card away from its corners, which is what scrolling it repaints, keeps every pixel.
    if (m_kind == Kind::RoundedRect &&
        keepsWhole(widgetRect, m_radius, QRectF(imageOrigin, QSizeF(image.size()) / image.devicePixelRatio()),
                   image.devicePixelRatio()))
        return;
    const MaskAlpha mask = alphaOver(image.size(), image.devicePixelRatio(), imageOrigin, widgetRect);
    // Opaque rows keep the picture as it is: only the rest is multiplied.
    multiplyRows(image, mask.alpha, 0, mask.opaqueFrom);
    multiplyRows(image, mask.alpha, std::max(mask.opaqueFrom, mask.opaqueTo), image.height());
}

std::pair<int, int> LayerMask::keptRows(const QRect& widgetRect, int ratio) const
{
    if (m_kind == Kind::RoundedRect) {
        // The rows clear of the corners, as for a part of a long card: its straight edges lie between pixels.
        const double shown =
            std::clamp(m_radius, 0.0, std::min(widgetRect.width(), widgetRect.height()) / 2.0);
        const int corner = int(std::ceil(shown)) + 1;
        if (widgetRect.height() <= 2 * corner)
            return {};
        return {widgetRect.top() + corner, widgetRect.top() + widgetRect.height() - corner};
    }
    if (m_kind != Kind::VerticalGradient)
        return {};
    // The fade runs down a rectangle on whole pixels: every pixel of a row has its first pixel's alpha, so
    // one column tells the rows (and keeps a picture the widget's width out of the cache).
    const MaskAlpha mask =
        alphaOver(QSize(1, widgetRect.height() * ratio), ratio, widgetRect.topLeft(), widgetRect);
    // Whole points only, so that the rows on either side are pictures of their own on whole pixels.
    const int top = (mask.opaqueFrom + ratio - 1) / ratio;
    const int bottom = mask.opaqueTo / ratio;
    if (bottom <= top)
        return {};
    return {widgetRect.top() + top, widgetRect.top() + bottom};
}

} // namespace kairu::ui
