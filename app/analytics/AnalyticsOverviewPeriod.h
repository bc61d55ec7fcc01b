#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"

#include <QDateTime>

namespace kairu {

// The kind and bounds an overview pane is made for: from `firstDate` to `lastDate`, the start of the day
// after the period.
struct AnalyticsOverviewPeriod
{
    AnalyticsDateRange type = AnalyticsDateRange::weekly();
    QDateTime firstDate;
    QDateTime lastDate;

    friend bool operator==(const AnalyticsOverviewPeriod&, const AnalyticsOverviewPeriod&) = default;
};

} // namespace kairu
