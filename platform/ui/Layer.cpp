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

void Layer::setUnderlay(LayerUnderlay underlay)
{
    m_underlay = std::move(underlay);
    updateBoundingRect();
    update();
}

void Layer::paintUnderlay(QPainter& painter, const QRectF& widgetRect) const
{
    if (!m_underlay.paint)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(widgetRect.topLeft());
    m_underlay.paint(painter);
    painter.restore();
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
    const QRectF painted = sourceRect.adjusted(-extent, -extent, extent, extent)
                               .united(sourceRect.marginsAdded(m_underlay.outset));
    const QRectF moved = layerTransform(sourceRect, m_state.scale, m_state.offset).mapRect(painted);
    // The picture is drawn from the padded pixmap, so the padding must cover the blur before the move too.
    return painted.united(moved);
}

void Layer::draw(QPainter* painter)
{
    if (m_state.isIdentity()) {
        paintUnderlay(*painter, sourceBoundingRect(Qt::LogicalCoordinates));
        // The widget paints itself at its own place on the device. On screen the painter's move to that place
        // is not applied to it, but QWidget::render() would apply it a second time; without it both are
        // right.
        painter->save();
        painter->setWorldTransform(QTransform());
        drawSource(painter);
        painter->restore();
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
    paintUnderlay(*painter, widgetRect);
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
