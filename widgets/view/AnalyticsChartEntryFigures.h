#pragma once

#include "app/analytics/types/Series.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "widgets/timeline/StatisticEntry.h"

#include <QList>
#include <QUrl>
#include <optional>
#include <utility>

namespace kairu {

// A duration split for the summary figures: whole hours, and the minutes past them.
using HourAndMinute = std::pair<qint64, qint64>;

// `seconds` truncated toward zero to whole seconds, then split: hours = t / 3600, minutes = (t / 60) mod 60.
// A value that is not finite reads 0; one past 64 bits is held to it.
HourAndMinute hourAndMinute(double seconds);
// The focus seconds per active day of a summary's series, split: each value truncated to whole seconds, the
// break series left out, days without focus not counted.
HourAndMinute averageHourAndMinute(const QList<Series>& data);
// The gap between the summary chart's bars for `labelCount` bars: wide for a week, narrow for two, almost
// none for a month.
double analyticsChartSpacing(qsizetype labelCount, WidgetFamily family);
// The app's analytics screen for the entry's kind of period: the week, the month, or a custom run of
// `labelCount` days. None when the configured scheme forms a text that does not parse as a URL.
std::optional<QUrl> analyticsChartLink(StatisticEntryType type, qsizetype labelCount);

} // namespace kairu
