#pragma once

#include <QList>
#include <QString>

namespace kairu {

class Clock;

// One week of a week-by-week timeline: its number and the week-numbering year it belongs to.
struct WeekNumberAndYear
{
    int weekNumber = 0;
    int year = 0;

    // "7_2025": number and year in plain decimal.
    QString id() const;

    friend bool operator==(const WeekNumberAndYear&, const WeekNumberAndYear&) = default;
};

// The current ISO week and the 53 before it, newest first. Stepping back over a new year takes the earlier
// year's week count from the user's locale (its first weekday and first-week rule), or the ISO count when
// the locale gives none.
QList<WeekNumberAndYear> calculateWeekToRender(const Clock& clock);

} // namespace kairu
