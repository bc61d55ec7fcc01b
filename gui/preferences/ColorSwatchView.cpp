/*
 * Paints a round colour swatch and runs a callback when it is clicked, or when the space bar is
 * pressed while it has the keyboard. Being chosen does not mark it: the mark is a flag that the
 * owner sets through setMarked, usually for a whole set of swatches at once.
 */
#include "gui/preferences/ColorSwatchView.h"

#include "app/automation/types/ScaleFactor.h"
#include "app/design/Palette.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace kairu {

qreal ColorSwatchView::diameter()
{
    return 16 * SCALE_FACTOR;
}

ColorSwatchView::ColorSwatchView(ui::NamedColor fill, std::function<void()> onChoose, QWidget* parent)
    : QWidget(parent), m_fill(std::move(fill)), m_onChoose(std::move(onChoose))
{
    // Rounded up, since a fractional diameter cut down to an int would clip the disc's edge.
    const int side = int(std::ceil(diameter()));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    tappable(this, [this] {
        if (m_onChoose)
            m_onChoose();
    });
}

void ColorSwatchView::setMarked(bool marked)
{
    // Lets the owner set every swatch after each choice while only those that change repaint.
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

QSize ColorSwatchView::sizeHint() const
{
    return size();
}

void ColorSwatchView::keyPressEvent(QKeyEvent* event)
{
    // A swatch that takes the keyboard is chosen with the space bar, like a button.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && m_onChoose) {
        m_onChoose();
        return;
    }
    // Other keys, and space with a modifier, take QWidget's default path and so can reach the
    // parent.
    QWidget::keyPressEvent(event);
}

void ColorSwatchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF disc(QPointF(0, 0), QSizeF(diameter(), diameter()));
    painter.setBrush(ui::underWhiteLayer(ui::color(m_fill, this), whiteLayer));
    painter.drawEllipse(disc);
    if (!m_marked)
        return;
    // For a diameter of 16 the dot is 8 wide and runs from 4 to 12 on both axes.
    const qreal inner = diameter() / 2;
    painter.setBrush(ui::color(DSWhite(), this));
    painter.drawEllipse(QRectF(disc.center() - QPointF(inner / 2, inner / 2), QSizeF(inner, inner)));
}

} // namespace kairu
