/*
 * Cuts a day's sessions to the day's window, totals the pieces and words the totals as a mood line
 * and a focus line.
 */
#include "app/calendar/TotalFocusHourTexts.h"

#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"

#include <QLocale>

namespace kairu {

DayWindow dayWindowOf(const QDateTime& date)
{
    const QDate day = date.toLocalTime().date();
    // startOfDay gives the first moment that exists, so a day whose midnight the clocks skip
    // begins at, say, 01:00.
    return {day.startOfDay(), day.addDays(1).startOfDay()};
}

TotalFocusHourTexts totalFocusHourTexts(const QList<SessionTaskStruct>& sessions, const DayWindow& window)
{
    const auto pieces = toBreakdownDayWrapper(sessions, window.start, window.end, true);
    const auto payload = getTotalFocusBreakAndMostActiveDay(pieces, window.start, window.end);
    const auto& [focused, neutral, distracted] = payload.totalFocusedNeutralAndDistracted;
    auto [mood, focus] = generateMoodStatistic(focused, neutral, distracted, payload.totalFocusSecond);
    return {std::move(mood), QLocale().toUpper(focus)};
}

} // namespace kairu
