/*
 * Turns the text columns of a cached day into what a row displays. The hour text becomes one array
 * per category, the day id becomes the label, and the totals and task names become two lines of
 * text.
 */
#include "app/analytics/AnalyticsDayContainer.h"

#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"
#include "app/analytics/HourIndicator.h"
#include "app/design/Constant.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/project/ProjectServicable.h"
#include "app/store/CachedDayRow.h"
#include "app/store/DataController.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace kairu {

namespace {

// The day key as the store writes it, read strictly; anything else gives no date.
QDateTime parseDayId(const QString& id)
{
    const QDate day = QDate::fromString(id, QStringLiteral("yyyy/MM/dd"));
    // Local midnight, or the first moment of the day where a clock change skips midnight.
    return day.isValid() ? day.startOfDay() : QDateTime();
}

} // namespace

AnalyticsDayData analyticsDayContainer(const CachedDayRow& dayRow, const ProjectServicable& projectService,
                                       const Clock& clock)
{
    AnalyticsDayData data;
    auto& map = data.highlightedArrByProjectId;
    // The position of a part is its hour, so empty parts are kept; dropping one would move the
    // later hours forward.
    const QStringList hourTexts = dayRow.rowHighlight.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    // Parts past the last hour are ignored, and a short text leaves the remaining hours at 0.
    const int hours = std::min<int>(hourTexts.size(), HourIndicator::hours);
    for (int i = 0; i < hours; ++i) {
        if (hourTexts[i] == QLatin1String("0"))
            continue;
        const Project project =
            projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(hourTexts[i]);
        // Matches the resolved category, not the raw id, so an unknown id shares the entry of the
        // category it falls back to. With a and b active, "0|a|a|b" gives a hours 1 and 2, then b
        // hour 3.
        auto entry = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == project; });
        if (entry == map.end()) {
            map.append({project, DataController::emptyDayArray()});
            // The append may move the list's storage, so the iterator is taken again.
            entry = std::prev(map.end());
        }
        entry->second[i] = 1;
    }

    QDateTime day = parseDayId(dayRow.id);
    if (!day.isValid())
        day = clock.now();
    data.name = DateFormatter::toEEEdd().string(day);

    const auto [counts, focus] = generateMoodStatistic(dayRow.totalFocused, dayRow.totalNeutral,
                                                       dayRow.totalDistracted, dayRow.totalFocusSecond);
    data.description = counts + focus;
    data.tasksName = generateAnalyticsDayTasksName(dayRow.tasksName.split(CONSTANT::arrSeparator));
    return data;
}

QString generateAnalyticsDayTasksName(const QStringList& tasksNameArr)
{
    return tasksNameArr.join(QStringLiteral(", "));
}

} // namespace kairu
