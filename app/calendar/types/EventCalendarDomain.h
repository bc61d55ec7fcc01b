#pragma once

#include "app/calendar/types/CalendarDomain.h"

#include <QDateTime>
#include <QString>

namespace kairu {

// A snapshot of one event of the user's calendar store, copied out once: it holds nothing of the store and
// stays usable after the event is gone. The same event is found again by `id` alone, so the record has no
// equality of its own.
struct EventCalendarDomain
{
    // The store's event identifier.
    QString id;
    // Empty when the event has none; never absent.
    QString title;
    QString notes;
    // As the store gives them: all-day and multi-day events are not clipped here.
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    CalendarDomain calendar;
};

} // namespace kairu
