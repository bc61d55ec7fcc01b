#pragma once

#include "app/calendar/types/CalendarDomain.h"
#include "app/model/breakdown/HasStartDateAndEndDate.h"
#include "platform/calendarstore/StoreRecords.h"

#include <QDateTime>
#include <QString>
#include <optional>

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

// Broken down per day like sessions and pauses.
static_assert(HasStartDateAndEndDate<EventCalendarDomain>);

// The record of `event`, whose calendar is `calendar`; none without an identifier, a start or an end, or
// when `calendar` is not the event's own.
std::optional<EventCalendarDomain> toEventCalendarDomain(const StoreEvent& event,
                                                         const StoreCalendar& calendar);

} // namespace kairu
