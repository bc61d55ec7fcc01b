#include "app/analytics/MonthAnalyticsContainer.h"

#include "app/model/date/DateHelpers.h"

namespace kairu {

AnalyticsOverviewPeriod MonthAnalyticsContainer::period() const
{
    // Starting from the first of the month, adding one month lands on the next first, across a
    // year end too: December ends at 1 January.
    const QDateTime first = startOfMonth(date);
    return {AnalyticsDateRange::monthly(), first, first.addMonths(1)};
}

} // namespace kairu
