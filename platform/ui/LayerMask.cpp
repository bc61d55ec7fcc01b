#include "platform/ui/LayerMask.h"

#include "platform/ui/Paint.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace kairu::ui {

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

void LayerMask::apply(QImage& image, const QPointF& imageOrigin, const QRectF& widgetRect) const
{
    if (m_kind == Kind::None)
        return;
    QPainterPath keep;
    QBrush brush(Qt::black);
    switch (m_kind) {
    case Kind::None:
        return;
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
    // The mask's alpha, drawn apart and then multiplied in, so antialiased edges stay soft.
    QImage alpha(image.size(), QImage::Format_ARGB32_Premultiplied);
    alpha.setDevicePixelRatio(image.devicePixelRatio());
    alpha.fill(Qt::transparent);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-imageOrigin);
        painter.fillPath(keep, brush);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), alpha);
}

} // namespace kairu::ui
