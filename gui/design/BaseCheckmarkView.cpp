/*
 * Draws a check box or radio box from two animated values, one blending the fill colours and one
 * setting the mark's opacity. `setActive` sends both to the same target, but only the mark has an
 * animation of its own, so the fill follows the surrounding change. Both ask for a repaint through
 * their callbacks, and painting reads their current values.
 */
#include "gui/design/BaseCheckmarkView.h"

#include "app/design/AssetCatalogue.h"
#include "gui/design/Animations.h"
#include "gui/design/AssetImages.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Interpolate.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr double markFade = 0.15;
const QString markSymbol = QStringLiteral("checkmark");

} // namespace

CheckmarkGeometry checkmarkGeometry(qreal radius)
{
    CheckmarkGeometry g;
    g.box = QRectF(0, 0, radius, radius);
    // With a radius of 24 the mark is 12 on a side and starts at (6, 6). `radius` is the full side
    // of the box, not half of it.
    const qreal mark = radius * 0.5;
    g.mark = QRectF(g.box.center() - QPointF(mark, mark) / 2, QSizeF(mark, mark));
    return g;
}

// Both values start at their final level, so a view created active shows its mark without a fade.
BaseCheckmarkView::BaseCheckmarkView(ui::Animator& animator, Variant variant, bool isActive,
                                     const ui::NamedColor& activeBackgroundColor, qreal radius,
                                     const ui::NamedColor& inactiveBackgroundColor, QWidget* parent)
    : QWidget(parent), m_variant(variant), m_active(isActive), m_radius(radius),
      m_activeColor(activeBackgroundColor), m_inactiveColor(inactiveBackgroundColor),
      m_fill(animator, isActive ? 1 : 0, [this] { update(); }),
      m_mark(animator, isActive ? 1 : 0, [this] { update(); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    newAnimation(m_mark, animator.settings(), ui::Anim::easeInOut(markFade));
}

void BaseCheckmarkView::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_fill.set(active ? 1 : 0);
    m_mark.set(active ? 1 : 0);
}

void BaseCheckmarkView::setActiveBackgroundColor(const ui::NamedColor& color)
{
    m_activeColor = color;
    update();
}

AnyShape BaseCheckmarkView::shape() const
{
    return m_variant == Variant::radiobox ? AnyShape::circle()
                                          : AnyShape::roundedRectangle(checkboxCornerRadius);
}

QColor BaseCheckmarkView::fillColor() const
{
    // Named colours are resolved on each call, before blending, so the result follows the widget's
    // current appearance.
    return ui::interpolate(ui::color(m_inactiveColor, this), ui::color(m_activeColor, this), m_fill.value());
}

QSize BaseCheckmarkView::sizeHint() const
{
    // Rounded up so that a fractional side is not cut off: 22.5 asks for 23.
    const int side = int(std::ceil(m_radius));
    return QSize(side, side);
}

void BaseCheckmarkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred in whatever room the layout gave it.
    const CheckmarkGeometry g = checkmarkGeometry(m_radius);
    painter.translate(QRectF(rect()).center() - g.box.center());
    painter.fillPath(shape().path(g.box), fillColor());
    if (m_mark.value() <= 0)
        return;
    // Set after the fill is painted, so only the mark fades.
    painter.setOpacity(m_mark.value());
    paintMaybeSystemImage(painter, g.mark, markSymbol, Qt::white, [](QPainter& p, const QRectF& box) {
        paintAsset(p, box, ImageResource::check(), Qt::white);
    });
}

} // namespace kairu
