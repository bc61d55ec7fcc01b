#include "app/calendar/types/CalendarDayHours.h"

#include "app/model/date/DateHelpers.h"
#include "app/model/date/LocalTimeOfDay.h"

#include <cmath>

namespace kairu {

double calendarDayHours(const QDateTime& date, const QDateTime& day)
{
    const QTime time = localTimeOfDay(date);
    if (!time.isValid() || !day.isValid())
        return 0;
    const qint64 days = day.toLocalTime().date().daysTo(date.toLocalTime().date());
    return double(days) * 24 + double(time.msecsSinceStartOfDay()) / 3'600'000;
}

QDateTime dateAtCalendarDayHours(double hours, const QDateTime& day)
{
    if (!std::isfinite(hours))
        hours = 0;
    // Hours past midnight, or before it, fall on the neighbouring days; taken off in whole days, the hours
    // keep every bit they had. Rounded to the millisecond before the seconds are cut: hours worked out from
    // a moment through points lie a hair beside it.
    const double days = std::floor(hours / 24);
    qint64 msecs = std::llround((hours - days * 24) * 3'600'000);
    QDate date = day.toLocalTime().date().addDays(qint64(days));
    if (msecs >= 24 * 3'600'000) {
        msecs -= 24 * 3'600'000;
        date = date.addDays(1);
    }
    return localDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs / 1000 * 1000)));
}

} // namespace kairu
