#include "platform/ui/Layer.h"

#include "platform/ui/Blur.h"
#include "platform/ui/Paint.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QWidget>
#include <functional>

Q_LOGGING_CATEGORY(lcLayer, "kairu.ui.layer")

namespace kairu::ui {

Layer::Layer(QObject* parent) : QGraphicsEffect(parent) {}

void Layer::setState(const LayerState& state)
{
    if (state == m_state)
        return;
    m_state = state;
    updateBoundingRect();
    update();
}

namespace {

// The layer's state with one change made, set as a whole so bounds and repaint follow.
void change(Layer& layer, const std::function<void(LayerState&)>& edit)
{
    LayerState state = layer.state();
    edit(state);
    layer.setState(state);
}

} // namespace

void Layer::setOpacity(double opacity)
{
    change(*this, [&](LayerState& s) { s.opacity = opacity; });
}

void Layer::setSaturation(double saturation)
{
    change(*this, [&](LayerState& s) { s.saturation = saturation; });
}

void Layer::setScale(double scale)
{
    change(*this, [&](LayerState& s) { s.scale = scale; });
}

void Layer::setBlurRadius(double radius)
{
    change(*this, [&](LayerState& s) { s.blurRadius = std::max(0.0, radius); });
}

void Layer::setOffset(const QPointF& offset)
{
    change(*this, [&](LayerState& s) { s.offset = offset; });
}

void Layer::setMask(const LayerMask& mask)
{
    change(*this, [&](LayerState& s) { s.mask = mask; });
}

QTransform layerTransform(const QRectF& sourceRect, double scale, const QPointF& offset)
{
    const QPointF centre = sourceRect.center();
    QTransform transform;
    transform.translate(centre.x() + offset.x(), centre.y() + offset.y());
    transform.scale(scale, scale);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

QRectF Layer::boundingRectFor(const QRectF& sourceRect) const
{
    const double extent = blurExtent(m_state.blurRadius);
    const QRectF blurred = sourceRect.adjusted(-extent, -extent, extent, extent);
    const QRectF moved = layerTransform(sourceRect, m_state.scale, m_state.offset).mapRect(blurred);
    // The picture is drawn from the padded pixmap, so the padding must cover the blur before the move too.
    return blurred.united(moved);
}

void Layer::draw(QPainter* painter)
{
    if (m_state.isIdentity()) {
        drawSource(painter);
        return;
    }
    if (m_state.opacity <= 0 || m_state.scale <= 0)
        return;
    QPoint origin;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &origin, PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    const QRectF widgetRect = sourceBoundingRect(Qt::LogicalCoordinates);
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    multiplySaturation(image, m_state.saturation);
    m_state.mask.apply(image, origin, widgetRect);
    gaussianBlur(image, blurSigma(m_state.blurRadius) * image.devicePixelRatio());

    painter->save();
    painter->setOpacity(painter->opacity() * std::min(1.0, m_state.opacity));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setTransform(layerTransform(widgetRect, m_state.scale, m_state.offset), true);
    painter->drawImage(QPointF(origin), image);
    painter->restore();
}

Layer* layer(QWidget* widget)
{
    if (auto* existing = qobject_cast<Layer*>(widget->graphicsEffect()))
        return existing;
    if (widget->graphicsEffect())
        qCWarning(lcLayer) << "replacing a foreign graphics effect on" << widget;
    auto* made = new Layer(widget);
    widget->setGraphicsEffect(made);
    return made;
}

} // namespace kairu::ui
