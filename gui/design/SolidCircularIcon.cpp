/*
 * Paints a filled disc with a white symbol on it, the widget's fixed size and the symbol's size
 * both following from the payload's radius.
 */
#include "gui/design/SolidCircularIcon.h"

#include "gui/design/Boxes.h"
#include "gui/design/Disc.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

SolidCircularIcon::SolidCircularIcon(Payload payload, QWidget* parent)
    : QWidget(parent), m_payload(std::move(payload))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SolidCircularIcon::sizeHint() const
{
    return squareHint(m_payload.radius);
}

void SolidCircularIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF disc = paintDisc(painter, rect(), m_payload.radius, ui::color(m_payload.color, this));
    // The radius is the full width here, so 50 gives a symbol size of 20.
    paintSystemImage(painter, disc, m_payload.systemName, m_payload.radius * symbolFraction, Qt::white);
}

} // namespace kairu
