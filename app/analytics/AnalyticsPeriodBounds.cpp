#include "app/analytics/AnalyticsPeriodBounds.h"

namespace kairu {
namespace {

QDateTime startOfLocalDay(const QDateTime& date)
{
    return date.toLocalTime().date().startOfDay();
}

// Whole calendar days from `from` to `to`: a day counts once its clock time comes round again, so a week
// across a clock change is still seven days.
qint64 wholeDays(const QDateTime& from, const QDateTime& to)
{
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    qint64 days = a.date().daysTo(b.date());
    if (days > 0 && b.time() < a.time())
        --days;
    else if (days < 0 && b.time() > a.time())
        ++days;
    return days;
}

} // namespace

AnalyticsPeriodBounds AnalyticsPeriodBounds::overview(const AnalyticsDateRange& type,
                                                      const QDateTime& firstDate, const QDateTime& lastDate)
{
    AnalyticsPeriodBounds bounds;
    bounds.firstDate = startOfLocalDay(firstDate);
    bounds.lastDate = startOfLocalDay(lastDate);
    bounds.queryFirstDate = firstDate;
    bounds.queryLastDate = lastDate;
    // A difference in months has no day part: a monthly period steps back one month whatever its bounds.
    bounds.prevFirstDate = type.kind() == AnalyticsDateRange::Kind::monthly
                               ? firstDate.addMonths(-1)
                               : firstDate.addDays(-wholeDays(firstDate, lastDate));
    return bounds;
}

AnalyticsPeriodBounds AnalyticsPeriodBounds::detail(const QDateTime& date)
{
    AnalyticsPeriodBounds bounds;
    bounds.firstDate = startOfLocalDay(date);
    bounds.lastDate = bounds.firstDate.addDays(1);
    bounds.prevFirstDate = bounds.firstDate.addDays(-1);
    bounds.queryFirstDate = bounds.firstDate;
    bounds.queryLastDate = bounds.lastDate;
    return bounds;
}

} // namespace kairu
