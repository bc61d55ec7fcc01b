#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"

#include <QDateTime>

namespace kairu {

// The dates of a shown period and of the one before it, fixed when its view model is made. The queries run
// over the bounds as given; the summary compares the period from `firstDate` to `lastDate` with the one from
// `prevFirstDate`.
struct AnalyticsPeriodBounds
{
    QDateTime firstDate;     // start of the day of the first bound
    QDateTime lastDate;      // start of the day of the last bound
    QDateTime prevFirstDate; // first bound of the previous period
    QDateTime queryFirstDate;
    QDateTime queryLastDate;

    // The weekly, monthly and custom screens (and a daily one given two bounds): the previous period lies the
    // same number of calendar months (monthly) or whole calendar days (every other kind) before the first
    // bound, so a week across a clock change starts seven calendar days back and March compares with
    // February.
    static AnalyticsPeriodBounds overview(const AnalyticsDateRange& type, const QDateTime& firstDate,
                                          const QDateTime& lastDate);
    // The daily screen: the local day of `date`, against the day before.
    static AnalyticsPeriodBounds detail(const QDateTime& date);

    friend bool operator==(const AnalyticsPeriodBounds&, const AnalyticsPeriodBounds&) = default;
};

} // namespace kairu
