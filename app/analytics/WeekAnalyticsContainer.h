#pragma once

#include "app/analytics/AnalyticsOverviewPeriod.h"

namespace kairu {

// The weekly page of the analytics screen: the ISO week, Monday to Sunday, that holds `date`, whatever the
// first weekday of the user's locale.
struct WeekAnalyticsContainer
{
    QDateTime date;

    // Worked out anew at each call, in the local calendar.
    AnalyticsOverviewPeriod period() const;

    friend bool operator==(const WeekAnalyticsContainer&, const WeekAnalyticsContainer&) = default;
};

} // namespace kairu
