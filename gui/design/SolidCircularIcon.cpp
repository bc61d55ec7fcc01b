#include "gui/design/SolidCircularIcon.h"

#include "gui/design/Boxes.h"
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
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = centredSquare(rect(), m_payload.radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(m_payload.color, this));
    painter.drawEllipse(disc);
    paintSystemImage(painter, disc, m_payload.systemName, m_payload.radius * symbolFraction, Qt::white);
}

} // namespace kairu
