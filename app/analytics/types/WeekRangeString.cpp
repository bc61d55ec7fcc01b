#include "app/analytics/types/WeekRangeString.h"

#include "app/model/date/DateFormatter.h"

namespace kairu {

QString generateWeekRangeString(const QDateTime& date)
{
    const DateFormatter& format = DateFormatter::toMMMdd();
    // Calendar days in local time, so a week over a clock change still ends on its seventh day.
    const QDateTime last = date.toLocalTime().addDays(6);
    return format.string(date) + QStringLiteral(" \u2013 ") + format.string(last);
}

} // namespace kairu
