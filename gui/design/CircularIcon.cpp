/*
 * Paints a tinted template image on a disc of the same colour at reduced opacity, both looked up
 * at each paint.
 */
#include "gui/design/CircularIcon.h"

#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "gui/design/Disc.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

CircularIcon::CircularIcon(Payload payload, QWidget* parent) : QWidget(parent), m_payload(std::move(payload))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CircularIcon::sizeHint() const
{
    return squareHint(m_payload.radius);
}

void CircularIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The image is centred in the rectangle paintDisc returns, not in the widget's own, so it
    // follows the disc wherever that was placed.
    const QRectF disc = paintDisc(painter, rect(), m_payload.radius,
                                  ui::color(m_payload.color.withOpacity(discOpacity), this));
    paintTemplateAsset(painter, centredSquare(disc, m_payload.radius * imageFraction), m_payload.imageName,
                       ui::color(m_payload.color, this));
}

} // namespace kairu
