/*
 * Works out what the summary view shows around its figures: durations as hours and minutes, the
 * gap between bars and the link to the app.
 */
#include "widgets/view/AnalyticsChartEntryFigures.h"

#include "app/analytics/charts/StackedBarChartData.h"
#include "app/automation/types/URLSchemeGenerator.h"

#include <algorithm>
#include <cmath>

namespace kairu {

HourAndMinute hourAndMinute(double seconds)
{
    // Must come before the conversion below: clamp lets NaN through, and casting NaN to an integer
    // is undefined.
    if (!std::isfinite(seconds))
        return {0, 0};
    constexpr double limit = 9223372036854774784.0; // the largest double below 2^63
    const auto t = qint64(std::clamp(seconds, -limit, limit));
    // 3725 seconds give 1 hour and 62 mod 60 = 2 minutes; a negative value keeps its sign, so -90
    // gives 0 and -1.
    return {t / 3600, (t / 60) % 60};
}

HourAndMinute averageHourAndMinute(const QList<Series>& data)
{
    return hourAndMinute(getSecondPerDayAverageFromSeries(data, false));
}

double analyticsChartSpacing(qsizetype labelCount, WidgetFamily family)
{
    const bool small = family == WidgetFamily::systemSmall;
    if (labelCount <= 7)
        return small ? 6 : 8;
    if (labelCount <= 15)
        return small ? 2 : 4;
    return 1;
}

std::optional<QUrl> analyticsChartLink(StatisticEntryType type, qsizetype labelCount)
{
    using Variant = URLSchemeGenerator::URLSchemeAnalyticsVariant;
    const auto variant = [&] {
        switch (type) {
        case StatisticEntryType::weekly:
            return Variant::week();
        case StatisticEntryType::monthly:
            return Variant::month();
        case StatisticEntryType::lastNDays:
            break;
        }
        // Reached by lastNDays through its break; the label count becomes the length of the run.
        return Variant::custom(labelCount);
    }();
    // Strict mode rejects malformed text, where Qt's default mode would try to repair it.
    const QUrl url(URLSchemeGenerator::analyticsScreenText(variant), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace kairu
