/*
 * Animates a widget's height towards that of the content in its transition slot. Setting content
 * gives the height a new target; each step of the animation then updates the size hint and places
 * the slot again. An event filter on the slot catches later changes in the content's own height.
 */
#include "gui/design/ExpandingSlot.h"

#include <QEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kairu {

ExpandingSlot::ExpandingSlot(ui::Animator& animator, QWidget* parent)
    : QWidget(parent), m_slot(new ui::TransitionSlot(animator, this)), m_height(animator, 0.0, [this] {
          updateGeometry();
          place();
      })
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_slot->installEventFilter(this);
}

void ExpandingSlot::setContent(ui::TransitionSlot::Content content)
{
    m_animation = ui::animationForChange();
    m_slot->setContent(std::move(content));
    // The target is read after the content is set, so it is the new child's height.
    m_height.set(contentHeight(), m_animation);
    place();
}

double ExpandingSlot::contentHeight() const
{
    return m_slot->sizeHint().height();
}

QSize ExpandingSlot::sizeHint() const
{
    return {m_slot->sizeHint().width(), int(std::ceil(m_height.value()))};
}

QSize ExpandingSlot::minimumSizeHint() const
{
    return {m_slot->minimumSizeHint().width(), int(std::ceil(m_height.value()))};
}

bool ExpandingSlot::eventFilter(QObject* watched, QEvent* event)
{
    // The child's own changes of height: at once, or on the way there with the move under way.
    if (watched == m_slot && event->type() == QEvent::LayoutRequest && contentHeight() != m_height.target()) {
        // The check is against the target, not the current height, so layout requests during a
        // move don't restart it unless the content's height really changed.
        m_height.set(contentHeight(), m_height.isAnimating() ? m_animation : std::nullopt);
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void ExpandingSlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ExpandingSlot::place()
{
    // The slot is never shorter than its content: with content 80 high in a widget 30 high it
    // stays 80, and the widget's edge cuts off the rest.
    m_slot->setGeometry(0, 0, width(), std::max(int(std::ceil(contentHeight())), height()));
}

} // namespace kairu
