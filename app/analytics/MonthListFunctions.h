#pragma once

#include "app/analytics/IterMonth.h"

#include <QDateTime>
#include <QList>
#include <QMap>

namespace kairu {

class Clock;
struct CachedMonthRow;

// The months from the clock's current month back to the earliest key of `registry`, newest first, every
// month in between present (with 0 seconds when the registry lacks it). An earliest key that does not
// parse, or lies ahead, leaves the current month alone.
QList<IterMonth> getMonthDates(const QMap<QString, CachedMonthRow>& registry, const Clock& clock);

// Month and year of both dates agree.
bool isSameMonthAndYear(const QDateTime& date, const QDateTime& now);

// The number of days of the month holding `date`.
int getTotalMonthDayBasedOnDate(const QDateTime& date);

// The days of `date`'s month that count so far: the day of `now` while `date` lies in the clock's current
// month, else the whole month.
int getLatestDayComaparedToMonth(const QDateTime& date, const QDateTime& now, const Clock& clock);

// A "yyyy/MM" key read strictly as the first day of its month, at local midnight; anything else gives an
// invalid date.
QDateTime parseMonthId(const QString& id);

} // namespace kairu
