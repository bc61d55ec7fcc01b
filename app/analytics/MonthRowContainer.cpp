/*
 * Turns a cached month into the texts and chart points of its row. monthRowContainer formats the
 * names and mood text and leaves the daily totals to monthDailyChartData, which parses and then
 * scales them; monthRowViewChartData pads the result separately.
 */
#include "app/analytics/MonthRowContainer.h"

#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"
#include "app/analytics/MonthListFunctions.h"
#include "app/analytics/ScaleBetween.h"
#include "app/model/date/DateFormatter.h"
#include "app/store/CachedMonthRow.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace kairu {

MonthRowData monthRowContainer(const CachedMonthRow& monthRow, const Clock& clock)
{
    QDateTime date = parseMonthId(monthRow.id);
    if (!date.isValid())
        date = clock.now();
    MonthRowData data;
    data.monthString = DateFormatter::toMMMM().string(date);
    data.yearString = DateFormatter::toyyyy().string(date);
    const auto [counts, focus] = generateMoodStatistic(monthRow.totalFocused, monthRow.totalNeutral,
                                                       monthRow.totalDistracted, monthRow.totalFocusSecond);
    data.description = counts + focus;
    data.chartData = monthDailyChartData(monthRow.totalSessionSecondDaily);
    return data;
}

QList<double> monthDailyChartData(const QString& totalSessionSecondDaily)
{
    QList<int> values;
    // A dropped part leaves no gap: "5||x|7" yields 5 and 7, so an index counts parsed totals, not
    // days.
    for (const QString& text : totalSessionSecondDaily.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = text.toInt(&ok, 10);
        if (ok)
            values.append(v);
    }
    // Starting at 1 keeps the scale's range from collapsing to 0..0 when every total is zero;
    // "0|50|100" gives m = 100.
    int m = 1;
    for (int v : values)
        m = std::max(m, v);
    QList<double> chart;
    chart.reserve(values.size());
    for (int v : values)
        chart.append(scaleBetween(v, 0, m));
    return chart;
}

QList<double> monthRowViewChartData(const QList<double>& chartData)
{
    // An empty list passes through unchanged.
    if (chartData.size() == 1)
        return {chartData.first(), NORMALIZED_MIN};
    return chartData;
}

} // namespace kairu
