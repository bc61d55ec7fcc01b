#pragma once

#include <QPointF>

namespace kairu {

// One press of the pointer on the day calendar, told apart into a drag and a tap: a drag once the pointer has
// moved `minimumDistance` from where it was pressed (at once for 0), a tap when it is released before. The
// widget feeds it the pointer's positions; what the drag or tap does is the caller's.
class CalendarDragGesture
{
public:
    enum class Step { none, changed, ended, tapped };

    explicit CalendarDragGesture(double minimumDistance = 1) : m_minimumDistance(minimumDistance) {}

    // A press starts a new gesture; with no minimum distance it is already a drag.
    Step press(QPointF position);
    // `changed` for every move of a drag, from the first that goes far enough.
    Step move(QPointF position);
    // `ended` for a drag, `tapped` for a press that never became one; `none` without a press. Where the
    // pointer was let go does not count: the moves before it did.
    Step release();
    // Forgets the press, as when its widget goes away.
    void cancel() { m_pressed = m_dragging = false; }

    bool isPressed() const { return m_pressed; }
    // Where the pointer went down.
    QPointF pressPosition() const { return m_pressPosition; }
    bool isDragging() const { return m_dragging; }

private:
    double m_minimumDistance;
    QPointF m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace kairu
