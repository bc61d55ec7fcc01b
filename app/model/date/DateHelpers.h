#pragma once

#include "platform/time/Clock.h"

#include <QDateTime>
#include <QList>
#include <optional>
#include <utility>

// Date arithmetic on the local calendar and time zone (days across a daylight-saving change keep their local
// midnight), and on ISO-8601 weeks (Monday first, week 1 holds the year's first Thursday). Dates come back in
// local time. Whatever reads "now" takes the clock.

namespace kairu {

// startDate + i days for each whole day from startDate to endDate.
QList<QDateTime> getDateArrayBetween(const QDateTime& startDate, const QDateTime& endDate);
// Monday 00:00 of an ISO week.
QDateTime getFirstDateOfWeek(int year, int weekNum);
// The seven days of an ISO week, Monday to Sunday, at 00:00.
QList<QDateTime> getWeekInterval(int year, int weekNum);
// The 1st of the date's month at 00:00.
QDateTime startOfMonth(const QDateTime& date);
// Every day of the current month, the 1st to the last, at 00:00.
QList<QDateTime> getCurrentMonthDates(const Clock& clock);
QDateTime getCurrentFirstDateOfWeek(const Clock& clock);
int getCurrentWeekNumber(const Clock& clock);
int getCurrentWeekYear(const Clock& clock);
int getCurrentYear(const Clock& clock);
// Week numbers (first included, second excluded) of the week-numbering year that holds 1 January of `year`,
// with the locale's first weekday and minimal days of the first week.
std::pair<int, int> getWeekNumberRange(int year);
// How many weeks that week-numbering year has under the locale's rules; none when ICU gives no answer.
std::optional<int> localeWeekCount(int year);
// start + i days for i below totalDays.
QList<QDateTime> getDateArrayForNext(const QDateTime& start, int totalDays);
// 00:00 today.
QDateTime startOfDay(const Clock& clock);

struct HourMinuteSecond
{
    qint64 hour = 0;
    qint64 minute = 0;
    qint64 second = 0;
    friend bool operator==(const HourMinuteSecond&, const HourMinuteSecond&) = default;
};

// Whole hours, minutes and seconds of a duration, truncated towards zero; negative input gives negative hours
// and minutes and 0 seconds. A value that is not finite or has no 64-bit integer form counts as 0.
HourMinuteSecond splitSecondToHourMinuteAndSecond(double seconds);
HourMinuteSecond decimalHourToHourMinuteAndSecond(double hours);
// The date's day at the clock time of `decimalHour` (9.5 gives 09:30:00, seconds truncated). An hour that is
// no time of day counts as 0.
QDateTime fractionToDate(double decimalHour, const QDateTime& date);
// The time of day rounded to a multiple of `interval` minutes (a remainder of half the interval rounds up),
// truncated to the minute; a rounding that would reach 24:00 keeps the date's own time.
QDateTime roundDateToNearestInterval(const QDateTime& date, int interval);

// A local clock time on a day: the next existing time inside a daylight-saving gap, the first occurrence when
// the clock time happens twice.
QDateTime localDateTime(QDate day, QTime time);

} // namespace kairu
