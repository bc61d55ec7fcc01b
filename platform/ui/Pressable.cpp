/*
 * Turns the mouse events of one widget, seen through an event filter, into a press and an action.
 * m_held says that a left press began here and has not ended; m_pressed says whether the pointer
 * is over the hit area during it, and drives the scale of the widget's layer.
 */
#include "platform/ui/Pressable.h"

#include "platform/ui/Layer.h"

#include <QMouseEvent>
#include <QWidget>

namespace kairu::ui {

Pressable::Pressable(QWidget* widget, std::function<void()> action)
    : QObject(widget), m_widget(widget), m_action(std::move(action))
{
    widget->installEventFilter(this);
}

Pressable* Pressable::of(const QWidget* widget)
{
    // Direct children only, so a pressable attached to a nested widget is not mistaken for this
    // one's.
    return widget->findChild<Pressable*>(QString(), Qt::FindDirectChildrenOnly);
}

void Pressable::trigger()
{
    if (m_action)
        m_action();
}

void Pressable::setHitTest(std::function<bool(const QPointF&)> contains)
{
    m_contains = std::move(contains);
}

void Pressable::setPressFeedback(bool shrinks)
{
    m_feedback = shrinks;
}

bool Pressable::hits(const QPointF& at) const
{
    return m_widget->rect().contains(at.toPoint()) && (!m_contains || m_contains(at));
}

void Pressable::setPressed(bool pressed)
{
    // Every move of a held drag comes through here; only a real change touches the layer.
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    if (m_feedback)
        layer(m_widget)->setScale(pressed ? pressedScale : 1.0);
}

bool Pressable::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click, and would be lost without this
    // case.
    case QEvent::MouseButtonDblClick: {
        // The toolkit hands a disabled widget's presses to its filters too; like a button, it takes none.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_widget->isEnabled() || !hits(mouse->position()))
            return false;
        m_held = true;
        setPressed(true);
        return true;
    }
    case QEvent::MouseMove:
        if (!m_held)
            return false;
        // Like a button: dragged off it un-presses, back on presses again.
        setPressed(hits(static_cast<QMouseEvent*>(event)->position()));
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_held || mouse->button() != Qt::LeftButton)
            return false;
        // Both states are cleared first, so the action finds the widget already released.
        m_held = false;
        setPressed(false);
        if (hits(mouse->position()))
            trigger();
        return true;
    }
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // A press cut short this way runs nothing, even if a release follows. The event itself
        // still goes on to the widget.
        m_held = false;
        setPressed(false);
        return false;
    default:
        return false;
    }
}

} // namespace kairu::ui
