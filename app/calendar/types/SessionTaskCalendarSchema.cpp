/*
 * Turns an event's whole content into a change, and lays a change over a stored event's record, so
 * both can go through the same field-by-field step.
 */
#include "app/calendar/types/SessionTaskCalendarSchema.h"

namespace kairu {

SessionTaskCalendarSchemaOptional SessionTaskCalendarSchema::toOptional() const
{
    // The plain fields come out present even when empty and so overwrite; `url` and `alarms` stay
    // absent if they were.
    return SessionTaskCalendarSchemaOptional{name, startDate, endDate, notes, isAllDay, url, alarms};
}

StoreEvent SessionTaskCalendarSchemaOptional::appliedTo(StoreEvent event) const
{
    if (name)
        event.title = *name;
    if (notes)
        event.notes = *notes;
    if (startDate)
        event.startDate = *startDate;
    if (endDate)
        event.endDate = *endDate;
    if (isAllDay)
        event.isAllDay = *isAllDay;
    if (url)
        event.url = url->toString();
    if (alarms)
        event.alarms = *alarms;
    return event;
}

} // namespace kairu
