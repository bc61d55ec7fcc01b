/*
 * Renders whatever a callback paints into a transparent image, recolours it, blurs it and returns
 * it with the point where it belongs, so that painting it later needs only the caller's own
 * coordinates.
 */
#include "gui/design/Silhouette.h"

#include "platform/ui/Blur.h"

#include <QPainter>
#include <cmath>

namespace kairu {

qreal silhouetteReach(qreal blurRadius)
{
    return ui::blurExtent(blurRadius);
}

Silhouette blurredSilhouette(const QRectF& box, qreal blurRadius, qreal pixelRatio, const QColor& color,
                             const std::function<void(QPainter&)>& draw)
{
    const qreal reach = silhouetteReach(blurRadius);
    const QRectF padded = box.adjusted(-reach, -reach, reach, reach);
    // Rounded up so a fractional size keeps its last pixels: 10.5 wide at ratio 1.5 is 15.75, so
    // 16.
    const QSize pixels(int(std::ceil(padded.width() * pixelRatio)),
                       int(std::ceil(padded.height() * pixelRatio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-padded.topLeft());
        draw(painter);
        painter.resetTransform();
        // SourceIn keeps the alpha already drawn and replaces the colour, so the callback's own
        // colours are lost.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), padded.size()), color);
    }
    // The blur works on device pixels, hence the ratio.
    ui::gaussianBlur(image, ui::blurSigma(blurRadius) * pixelRatio);
    return {std::move(image), padded.topLeft()};
}

void paintSilhouette(QPainter& painter, const Silhouette& silhouette)
{
    if (!silhouette.image.isNull())
        painter.drawImage(silhouette.topLeft, silhouette.image);
}

} // namespace kairu
