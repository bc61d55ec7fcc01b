#include "app/analytics/WeekAnalyticsContainer.h"

#include "app/model/date/DateHelpers.h"

namespace kairu {

AnalyticsOverviewPeriod WeekAnalyticsContainer::period() const
{
    // The ISO week-numbering year: 1 January may still belong to the last week of the year before.
    int year = 0;
    const int week = date.toLocalTime().date().weekNumber(&year);
    const QDateTime first = getFirstDateOfWeek(year, week);
    return {AnalyticsDateRange::weekly(), first, first.addDays(7)};
}

} // namespace kairu
