/*
 * Paints a highlight-coloured panel behind one content widget, which a margin-free layout keeps
 * centred. The fill is drawn in `paintEvent`, while the shadows go into an underlay set once in
 * the constructor, whose callback reads `rect()` at paint time and so follows resizes.
 */
#include "gui/analytics/MenuItemGroup.h"

#include "app/design/Palette.h"
#include "gui/design/ViewModifiers.h"
#include "platform/ui/Blur.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

MenuItemGroup::MenuItemGroup(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(content, 0, Qt::AlignCenter);
    preventCrashMask(this, ui::LayerMask::roundedRect(cornerRadius));
    // The shadows lie outside the mask: they belong to the panel's shape, not to its picture.
    const qreal reach = ui::blurExtent(shadows[std::size(shadows) - 1].radius);
    // The last shadow's radius, 20, sets the margin for all three, so the widest entry has to stay
    // last in `shadows`.
    ui::layer(this)->setUnderlay(
        {QMarginsF(reach, reach, reach, reach), [this](QPainter& painter) {
             for (const ShadowSpec& shadow : shadows) {
                 QColor black(Qt::black);
                 black.setAlphaF(float(shadow.opacity));
                 ui::drawShadow(painter, QRectF(rect()), cornerRadius, {black, shadow.radius, {}});
             }
         }});
}

void MenuItemGroup::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ui::color(DSHighlight(), this));
}

} // namespace kairu
