/*
 * Shows a named icon as a fixed-size square widget, its size and colour taken from a text style.
 */
#include "platform/ui/Symbol.h"

#include "platform/ui/Icons.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu::ui {

Symbol::Symbol(const QString& name, const TextStyle& style, QWidget* parent)
    : QWidget(parent), m_name(name), m_style(style)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Symbol::setName(const QString& name)
{
    m_name = name;
    update();
}

void Symbol::setTextStyle(const TextStyle& style)
{
    m_style = style;
    // The size hint depends on the style, so the layout must ask again; a new name needs only a
    // repaint.
    updateGeometry();
    update();
}

QSize Symbol::sizeHint() const
{
    const int side = int(std::ceil(Icons::boxSide(m_style.size)));
    return QSize(side, side);
}

void Symbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal side = Icons::boxSide(m_style.size);
    // Centres the unrounded box: a side of 16.5 gives a hint of 17 and an offset of 0.25.
    const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    Icons::paintSymbol(painter, box, m_name, color(m_style.color, this));
}

} // namespace kairu::ui
