/*
 * Tells a drag from a tap: a press stores its position, moves compare against it, and the release
 * reports which it was.
 */
#include "app/calendar/CalendarDragGesture.h"

#include <QLineF>

namespace kairu {

CalendarDragGesture::Step CalendarDragGesture::press(QPointF position)
{
    m_pressed = true;
    m_pressPosition = position;
    // With no minimum distance the press already counts as a drag, so its release is never a tap.
    m_dragging = m_minimumDistance <= 0;
    return m_dragging ? Step::changed : Step::none;
}

CalendarDragGesture::Step CalendarDragGesture::move(QPointF position)
{
    if (!m_pressed)
        return Step::none;
    // Once begun, the drag continues even if the pointer returns to the start.
    if (!m_dragging && QLineF(m_pressPosition, position).length() >= m_minimumDistance)
        m_dragging = true;
    return m_dragging ? Step::changed : Step::none;
}

CalendarDragGesture::Step CalendarDragGesture::release()
{
    if (!m_pressed)
        return Step::none;
    const bool dragged = m_dragging;
    cancel();
    return dragged ? Step::ended : Step::tapped;
}

} // namespace kairu
