#include "gui/design/Actionable.h"

#include "gui/design/Animations.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Pressable.h"

#include <QEvent>

namespace kairu {

Actionable::Actionable(ui::Animator& animator, std::function<void()> action,
                       const BackgroundShapeParams& background, Variant variant, QWidget* content,
                       QWidget* parent)
    : ItemWrapper(background, false, content, parent), m_animator(animator), m_action(std::move(action)),
      m_variant(variant), m_hover(animator, 0.0, [this] { setHoverLevel(m_hover.value()); })
{
    const auto inShape = [this](const QPointF& at) { return shape().contains(at); };
    m_hoverTracker = new ui::Hover(this, [this](bool hovered) { hoverChanged(hovered); });
    m_hoverTracker->setHitTest(inShape);
    m_pressable = new ui::Pressable(this, [this] { trigger(); });
    m_pressable->setHitTest(inShape);
    m_pressable->setPressFeedback(variant == Variant::Button);
}

Actionable::~Actionable()
{
    // Closing the widget hides it, and a hidden widget is left by the pointer: that must not reach the
    // hover state, which is gone by then.
    delete m_hoverTracker;
}

bool Actionable::isHovered() const
{
    return m_hoverTracker->isHovered();
}

bool Actionable::isPressed() const
{
    return m_pressable->isPressed();
}

void Actionable::trigger()
{
    if (m_action)
        m_action();
}

void Actionable::hoverChanged(bool hovered)
{
    // A row that cannot act does not answer the pointer either.
    const bool shown = hovered && isEnabled();
    // The darkening fades over 0.15 s, or switches at once while the user has animation off.
    newWithAnimation(m_animator.settings(), defaultChangeAnimation(),
                     [&] { m_hover.set(shown ? 1.0 : 0.0); });
}

void Actionable::changeEvent(QEvent* event)
{
    ItemWrapper::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        hoverChanged(isHovered());
}

} // namespace kairu
