/*
 * Stores the reported offset before emitting it, so a slot that reads the property back sees the
 * new value.
 */
#include "app/calendar/ScrollOffsetCalendarViewModel.h"

namespace kairu {

ScrollOffsetCalendarViewModel::ScrollOffsetCalendarViewModel(QObject* parent) : QObject(parent) {}

void ScrollOffsetCalendarViewModel::setScrollOffset(double scrollOffset)
{
    m_scrollOffset = scrollOffset;
    Q_EMIT scrollOffsetChanged(m_scrollOffset);
}

} // namespace kairu
