/*
 * Fixes a day range's local bounds at construction; period() only packs them with the day count.
 */
#include "app/analytics/CustomAnalyticsContainer.h"

namespace kairu {

CustomAnalyticsContainer::CustomAnalyticsContainer(const QDateTime& date, int totalDays)
    : m_startDate(date.toLocalTime().date().startOfDay()), m_totalDays(totalDays)
{
    const QDateTime end = m_startDate.addDays(totalDays);
    // After the fallback the range is empty, yet m_totalDays still holds the count asked for.
    m_endDate = end.isValid() ? end : m_startDate;
}

AnalyticsOverviewPeriod CustomAnalyticsContainer::period() const
{
    return {AnalyticsDateRange::custom(m_totalDays), m_startDate, m_endDate};
}

} // namespace kairu
