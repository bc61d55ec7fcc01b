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
    // A picture of a whole large screen is not worth its memory.
    constexpr qint64 largestKept = 4096 * 4096;
    const QSize pixels = fit ? (bounds.size() * *fit).toSize() : QSize();
    if (!fit || qint64(pixels.width()) * pixels.height() > largestKept) {
        paintContent(painter);
        return;
    }
    if (pixels.isEmpty())
        return; // nothing of it would show
    const double ratio = *fit;
    if (m_image.isNull() || m_size != bounds.size() || m_pixelRatio != ratio || m_look != look) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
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
