/*
 * Draws the countdown pie into a transparent image and packs the images for pixel ratios 1 and 2
 * into one icon. The sweep is worked out first, the wedge is filled only where it is above zero,
 * and the ring or disc is painted over it. No state is kept between calls.
 */
#include "gui/shell/MacProgressPie.h"

#include "gui/shell/KeptPixmapIconEngine.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace kairu {

QColor MacProgressPie::blackColor()
{
    return QColor::fromHsvF(1.0f, 0.0f, 0.8f, 1.0f);
}

QColor MacProgressPie::backgroundColor()
{
    return QColor::fromHsvF(1.0f, 0.0f, 0.8f, 0.2f);
}

std::optional<double> MacProgressPie::wedgeSweep(double progress)
{
    // Written as a negation because comparisons with NaN are false: NaN ends here too.
    if (!(progress > 0))
        return std::nullopt;
    // At 0.25 this leaves 0.75, a sweep of 270 degrees; at 1.5 it is -0.5, which ends as 0.
    const double left = 1 - progress;
    // From twelve back to twelve; past the end nothing is left.
    if (left >= 1)
        return 360.0;
    if (left < 0)
        return 0.0;
    return 360 * left;
}

QImage MacProgressPie::image(double progress, bool dimmedBackground, qreal devicePixelRatio)
{
    // At ratio 2 the 22 points become 44 pixels; with the ratio set on the image, the painter
    // still works in points.
    const int pixels = int(std::lround(size * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage has uninitialised pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (const auto sweep = wedgeSweep(progress); sweep && *sweep > 0) {
        QPainterPath wedge(centre);
        // Qt's angles turn counter-clockwise from three o'clock, so clockwise is negative.
        wedge.arcTo(circle, 90, -*sweep);
        wedge.closeSubpath();
        painter.fillPath(wedge, blackColor());
    }
    if (dimmedBackground) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(backgroundColor());
    } else {
        painter.setPen(QPen(blackColor(), 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(circle);
    return image;
}

QIcon MacProgressPie::drawProgressMenuBarButton(double progress, bool dimmedBackground) const
{
    // Drawn anew every second: kept out of Qt's pixmap cache (see KeptPixmapIconEngine).
    QList<QPixmap> pixmaps;
    for (const qreal ratio : {1.0, 2.0})
        pixmaps.append(QPixmap::fromImage(image(progress, dimmedBackground, ratio)));
    return KeptPixmapIconEngine::icon(std::move(pixmaps));
}

} // namespace kairu
