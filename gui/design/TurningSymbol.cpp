/*
 * Paints a named symbol rotated about the middle of a fixed-size square widget; setTurn only
 * stores the angle and schedules the repaint that applies it.
 */
#include "gui/design/TurningSymbol.h"

#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace kairu {

TurningSymbol::TurningSymbol(QString name, ui::TextStyle style, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TurningSymbol::setTurn(double radians)
{
    if (radians == m_turn)
        return;
    m_turn = radians;
    update();
}

QSize TurningSymbol::sizeHint() const
{
    // Rounded up so a fractional side loses nothing: 16.2 gives 17 pixels.
    const int side = int(std::ceil(ui::Icons::boxSide(m_style.size)));
    return QSize(side, side);
}

void TurningSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(rect());
    // Moving the origin to the centre and back makes the rotation pivot there, not at the top-left
    // corner.
    painter.translate(frame.center());
    painter.rotate(m_turn * 180 / std::numbers::pi);
    painter.translate(-frame.center());
    paintSystemImage(painter, frame, m_name, m_style.size, ui::color(m_style.color, this));
}

} // namespace kairu
