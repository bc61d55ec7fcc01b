#pragma once

#include "app/analytics/AnalyticsOverviewPeriod.h"

namespace kairu {

// The monthly page of the analytics screen: the calendar month that holds `date`.
struct MonthAnalyticsContainer
{
    QDateTime date;

    // Worked out anew at each call, in the local calendar.
    AnalyticsOverviewPeriod period() const;

    friend bool operator==(const MonthAnalyticsContainer&, const MonthAnalyticsContainer&) = default;
};

} // namespace kairu
