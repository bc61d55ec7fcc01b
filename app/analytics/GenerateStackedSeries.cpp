/*
 * Builds the stacked bars of a period by summing its pieces per day and feeding the sums to a
 * builder sized to the period's day count.
 */
#include "app/analytics/GenerateStackedSeries.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/StackedSeriesBuilder.h"

#include <algorithm>

namespace kairu {

qint64 stackedSeriesDayCount(const QDateTime& startDate, const QDateTime& endDate)
{
    // Counts calendar dates, not elapsed hours, so a day of 23 or 25 hours is still one: 1 March
    // 22:00 to 3 March 01:00 gives 2.
    return std::max<qint64>(0, startDate.toLocalTime().date().daysTo(endDate.toLocalTime().date()));
}

QList<Series> generateStackedSeries(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                    const QDateTime& startDate, const QDateTime& endDate,
                                    const ProjectServicable& projectService)
{
    // The indices must start at the same local date the day count starts from, or sums would land
    // on the wrong day.
    return generateStackedSeries(sumDayPieces(breakdownSt, startDate.toLocalTime().date()),
                                 stackedSeriesDayCount(startDate, endDate), projectService);
}

QList<Series> generateStackedSeries(const QList<DayPieceSum>& sums, qint64 dayCount,
                                    const ProjectServicable& projectService)
{
    return generateStackedSeries(refsOf(sums), dayCount, projectService);
}

QList<Series> generateStackedSeries(std::span<const DayPieceSum* const> sums, qint64 dayCount,
                                    const ProjectServicable& projectService)
{
    StackedSeriesBuilder builder(dayCount, projectService);
    for (const DayPieceSum* sum : sums)
        builder.add(*sum);
    return builder.series();
}

} // namespace kairu
