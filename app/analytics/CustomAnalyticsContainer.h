#pragma once

#include "app/analytics/AnalyticsOverviewPeriod.h"

namespace kairu {

// The custom page of the analytics screen: `totalDays` days from the start of the day of the given date.
// Its bounds are fixed when it is made; two are equal when they start on the same day and span as many days,
// whatever time of that day they were made from.
class CustomAnalyticsContainer
{
public:
    CustomAnalyticsContainer(const QDateTime& date, int totalDays);

    const QDateTime& startDate() const { return m_startDate; }
    // The start of the day after the range; the start itself when the calendar has no such day.
    const QDateTime& endDate() const { return m_endDate; }
    int totalDays() const { return m_totalDays; }

    AnalyticsOverviewPeriod period() const;

    friend bool operator==(const CustomAnalyticsContainer& a, const CustomAnalyticsContainer& b)
    {
        return a.m_startDate == b.m_startDate && a.m_totalDays == b.m_totalDays;
    }

private:
    QDateTime m_startDate;
    QDateTime m_endDate;
    int m_totalDays;
};

} // namespace kairu
