#include "gui/analytics/ChartLayer.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

bool layerFits(const QPainter& painter, const QRectF& bounds)
{
    if (!painter.device() || painter.opacity() < 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const double ratio = painter.device()->devicePixelRatio();
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio)
        return false;
    const QPointF origin = transform.map(bounds.topLeft());
    return origin.x() == std::round(origin.x()) && origin.y() == std::round(origin.y());
}

} // namespace

void ChartLayer::paint(QPainter& painter, const QRectF& bounds, int look,
                       const std::function<void(QPainter&)>& paintContent)
{
    if (!layerFits(painter, bounds)) {
        paintContent(painter);
        return;
    }
    const double ratio = painter.device()->devicePixelRatio();
    if (m_image.isNull() || m_size != bounds.size() || m_pixelRatio != ratio || m_look != look) {
        m_image = QImage((bounds.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        QPainter layer(&m_image);
        layer.setRenderHints(painter.renderHints());
        layer.setFont(painter.font());
        layer.translate(-bounds.topLeft());
        paintContent(layer);
        layer.end();
        m_size = bounds.size();
        m_pixelRatio = ratio;
        m_look = look;
    }
    painter.drawImage(bounds.topLeft(), m_image);
}

} // namespace kairu
