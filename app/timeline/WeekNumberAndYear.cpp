/*
 * Lists the weeks a timeline shows by stepping back one week at a time from the clock's local
 * date, across week-numbering years.
 */
#include "app/timeline/WeekNumberAndYear.h"

#include "app/model/date/DateHelpers.h"
#include "platform/time/Clock.h"

#include <QDate>

namespace kairu {
namespace {

constexpr int kWeeksToRender = 54;

// ISO weeks of a week-numbering year: 28 December always lies in its last week.
int isoWeekCount(int year)
{
    return QDate(year, 12, 28).weekNumber();
}

} // namespace

QString WeekNumberAndYear::id() const
{
    return QString::number(weekNumber) + u'_' + QString::number(year);
}

QList<WeekNumberAndYear> calculateWeekToRender(const Clock& clock)
{
    int year = 0;
    // The year belongs to the week, not the date: 30 December 2024 gives week 1 of 2025.
    int week = clock.now().toLocalTime().date().weekNumber(&year);
    QList<WeekNumberAndYear> weeks;
    weeks.reserve(kWeeksToRender);
    weeks.append({week, year});
    while (weeks.size() < kWeeksToRender) {
        // Below week 1 of 2025 comes the last week of 2024.
        if (--week < 1) {
            --year;
            week = localeWeekCount(year).value_or(isoWeekCount(year));
        }
        weeks.append({week, year});
    }
    return weeks;
}

} // namespace kairu
