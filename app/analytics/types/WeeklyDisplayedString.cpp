/*
 * Joins two dates, each in the same short form, with an arrow, neither reordering nor adjusting
 * them.
 */
#include "app/analytics/types/WeeklyDisplayedString.h"

#include "app/model/date/DateFormatter.h"

namespace kairu {

QString toWeeklyDisplayedString(const QDateTime& startDate, const QDateTime& endDate)
{
    const DateFormatter& format = DateFormatter::toMMMdd();
    return format.string(startDate) + QStringLiteral(" \u2192 ") + format.string(endDate);
}

} // namespace kairu
