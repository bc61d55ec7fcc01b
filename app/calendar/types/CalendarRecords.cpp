/*
 * Copies the calendar store's records into values the day calendar can keep, and refuses an event
 * that is incomplete or paired with the wrong calendar.
 */
#include "app/calendar/types/CalendarDomain.h"
#include "app/calendar/types/EventCalendarDomain.h"

namespace kairu {

CalendarDomain toCalendarDomain(const StoreCalendar& calendar)
{
    // The store hands out "#rrggbb" (a neutral grey when the folder names none).
    return CalendarDomain{calendar.calendarIdentifier, calendar.title, QColor(calendar.color),
                          calendar.allowsContentModifications};
}

std::optional<EventCalendarDomain> toEventCalendarDomain(const StoreEvent& event,
                                                         const StoreCalendar& calendar)
{
    // Blocks take their length and position from both ends, so an event with an invalid one gives
    // no record at all rather than a partial one.
    if (event.eventIdentifier.isEmpty() || !event.startDate.isValid() || !event.endDate.isValid())
        return std::nullopt;
    // A wrong pairing would show the event under another calendar's title and colour.
    if (event.calendarIdentifier != calendar.calendarIdentifier)
        return std::nullopt;
    return EventCalendarDomain{event.eventIdentifier,     event.title,   event.notes,
                               event.startDate,           event.endDate, event.isAllDay,
                               toCalendarDomain(calendar)};
}

} // namespace kairu
