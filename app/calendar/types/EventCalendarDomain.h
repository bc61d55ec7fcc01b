#pragma once

#include <QString>

namespace kairu {

// A snapshot of one event of the user's calendar store. So far only its identity is used; the calendar
// integration adds the event's times, title and calendar.
struct EventCalendarDomain
{
    // The store's event identifier.
    QString id;
};

} // namespace kairu
