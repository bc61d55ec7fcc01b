#include "gui/analytics/ChartLayer.h"

#include <QPainter>
#include <cmath>
#include <optional>

namespace kairu {

namespace {

// The device pixels per point when the painter only scales evenly and moves by whole device pixels, as
// a widget's own painter does (also one redirected by QWidget::render into an image of another ratio).
std::optional<double> layerRatio(const QPainter& painter, const QRectF& bounds)
{
    if (!painter.device() || painter.opacity() < 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    const double ratio = transform.m11();
    if (transform.type() > QTransform::TxScale || !(ratio > 0) || transform.m22() != ratio)
        return std::nullopt;
    const QPointF origin = transform.map(bounds.topLeft());
    if (origin.x() != std::round(origin.x()) || origin.y() != std::round(origin.y()))
        return std::nullopt;
    return ratio;
}

} // namespace

void ChartLayer::paint(QPainter& painter, const QRectF& bounds, int look,
                       const std::function<void(QPainter&)>& paintContent)
{
    const std::optional<double> fit = layerRatio(painter, bounds);
    if (!fit) {
        paintContent(painter);
        return;
    }
    const double ratio = *fit;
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
