/*
 * Maps a preset period to a range of whole local days around the clock's present date. Both ends
 * are starts of days, so adjoining presets such as yesterday and today meet at one instant without
 * a gap.
 */
#include "app/model/date/StartAndEndDate.h"

#include "app/model/date/DateHelpers.h"

namespace kairu {

StartAndEndDate StartAndEndDate::period(Period period, const Clock& clock)
{
    const QDate today = clock.now().toLocalTime().date();
    const QDate monday = getCurrentFirstDateOfWeek(clock).date();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    // Each end is asked from its own date, not reached by adding 24 hours, because a day with a
    // clock change is shorter or longer.
    auto range = [](QDate from, QDate to) { return StartAndEndDate{from.startOfDay(), to.startOfDay()}; };
    switch (period) {
    case Period::today:
        return range(today, today.addDays(1));
    case Period::yesterday:
        return range(today.addDays(-1), today);
    case Period::thisWeek:
        return range(monday, monday.addDays(7));
    case Period::lastWeek:
        return range(monday.addDays(-7), monday);
    case Period::thisMonth:
        return range(firstOfMonth, firstOfMonth.addMonths(1));
    case Period::lastMonth:
        // Counting from the first avoids month-length clipping; in January this is 1 December to 1
        // January.
        return range(firstOfMonth.addMonths(-1), firstOfMonth);
    }
    return {};
}

} // namespace kairu
