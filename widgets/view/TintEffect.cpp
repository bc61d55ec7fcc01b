/*
 * Recolours a widget's rendered image: the source is drawn to a pixmap, flooded with one colour
 * through its own alpha, and put back in place.
 */
#include "widgets/view/TintEffect.h"

#include "platform/widgetkit/WidgetRenderContext.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace kairu {

TintEffect::TintEffect(QColor color, QObject* parent) : QGraphicsEffect(parent), m_color(color) {}

void TintEffect::draw(QPainter* painter)
{
    QPoint offset;
    QPixmap pixmap =
        sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    {
        QPainter tint(&pixmap);
        // SourceIn keeps the pixmap's alpha: a half-opaque pixel gets an opaque tint at half
        // strength.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), m_color);
    }
    painter->save();
    // The offset is in device coordinates, so the painter's own transform must go first.
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void markForRendering(QWidget& item, bool accentGroup, const WidgetRenderContext& context)
{
    if (context.renderingMode() != WidgetRenderingMode::accented)
        return;
    item.setGraphicsEffect(new TintEffect(context.color(Qt::black, accentGroup)));
}

} // namespace kairu
