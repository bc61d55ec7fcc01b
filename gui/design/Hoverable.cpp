/*
 * Wraps a widget and shows hovering by fading the whole wrapper or by painting a highlight behind
 * the content. ui::Hover reports to hoverChanged(), which animates m_level towards 1 or 0. Changes
 * of the level reach showLevel(), which sets the opacity or asks for a repaint that reads the
 * level again.
 */
#include "gui/design/Hoverable.h"

#include "app/design/Palette.h"
#include "gui/design/Animations.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kairu {

Hoverable::Hoverable(ui::Animator& animator, QWidget* content, Variant variant, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_content(content), m_variant(variant),
      m_level(animator, 0.0, [this] { showLevel(); })
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    m_hover = new ui::Hover(this, [this](bool hovered) { hoverChanged(hovered); });
}

Hoverable::~Hoverable()
{
    // Closing the widget hides it, and a hidden widget is left by the pointer: that must not reach the
    // hover level, which is gone by then.
    delete m_hover;
}

bool Hoverable::isHovered() const
{
    return m_hover->isHovered();
}

void Hoverable::hoverChanged(bool hovered)
{
    // The lambda refers to the local `hovered`, so it has to run before this call returns.
    newWithAnimation(m_animator.settings(), defaultChangeAnimation(),
                     [&] { m_level.set(hovered ? 1.0 : 0.0); });
}

void Hoverable::showLevel()
{
    // If hoveredOpacity were 0.8, a level of 0.5 would give 0.9.
    if (m_variant == Variant::Opacity)
        ui::layer(this)->setOpacity(1 - (1 - hoveredOpacity) * m_level.value());
    else
        update();
}

void Hoverable::paintEvent(QPaintEvent*)
{
    if (m_variant != Variant::Base || m_level.value() <= 0)
        return;
    QColor highlight = ui::color(DSHighlight(), this);
    // Scales the colour's own alpha, so 0.4 at level 0.5 is painted at 0.2.
    highlight.setAlphaF(float(highlight.alphaF() * m_level.value()));
    // A parent is painted before its children, so the content is drawn over this.
    QPainter(this).fillRect(rect(), highlight);
}

Hoverable* hoverOpacityBg(ui::Animator& animator, QWidget* content)
{
    return new Hoverable(animator, content, Hoverable::Variant::Opacity);
}

Hoverable* hoverGrayBg(ui::Animator& animator, QWidget* content)
{
    return new Hoverable(animator, content, Hoverable::Variant::Base);
}

} // namespace kairu
