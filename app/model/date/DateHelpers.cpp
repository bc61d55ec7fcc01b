/*
 * Turns instants into local calendar days, counts in days, and only then goes back to instants, so
 * a day of 23 or 25 hours still counts as one. Ranges and weeks are listed by getDateArrayForNext,
 * which builds each entry with localDateTime, where skipped and repeated clock times are settled.
 * ISO weeks are counted from a computed Monday, while localeWeekCount asks ICU, so the two can
 * disagree on a year's weeks.
 */
#include "app/model/date/DateHelpers.h"

#include "app/model/date/IcuSupport.h"

#include <cmath>
#include <unicode/calendar.h>

namespace kairu {

namespace {

QDate localDay(const QDateTime& date)
{
    return date.toLocalTime().date();
}

QDate isoWeekMonday(int year, int weekNum)
{
    // 4 January is always in ISO week 1.
    const QDate jan4(year, 1, 4);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. In 2020, 4 January is a Saturday (6), so
    // week 1 starts 5 days earlier, on 30 December 2019. A week number outside the year is not
    // refused; it lands in a neighbouring year.
    return jan4.addDays(1 - jan4.dayOfWeek() + qint64(weekNum - 1) * 7);
}

} // namespace

QDateTime localDateTime(QDate day, QTime time)
{
    QDateTime result(day, time, Qt::LocalTime);
    if (!result.isValid() || result.time() != time || result.date() != day) {
        // Inside a gap: the first clock time after it that exists.
        QTime probe = time;
        for (int step = 0; step < 24 * 60; ++step) {
            // The first step lands on the next whole minute, later ones add 60 seconds. For 02:30
            // in a gap from 02:00 to 03:00 the probe stops at 03:00.
            probe = probe.addSecs(60 - probe.second());
            if (probe < time)
                break; // passed midnight: no later time exists that day
            const QDateTime candidate(day, probe, Qt::LocalTime);
            if (candidate.isValid() && candidate.time() == probe && candidate.date() == day) {
                // A gap ends on a whole minute; step back to its exact end.
                return QDateTime(day, QTime(probe.hour(), probe.minute()), Qt::LocalTime);
            }
        }
        return day.startOfDay();
    }
    // Twice the same clock time: the earlier instant.
    for (const int back : {3600, 1800}) {
        // Where clocks go back from 03:00 to 02:00, the instant 3600 seconds before the second
        // 02:30 also reads 02:30, so it is the first one. 1800 covers half-hour changes.
        const QDateTime earlier = result.addSecs(-back);
        if (earlier.date() == day && earlier.time() == time)
            return earlier;
    }
    return result;
}

QList<QDateTime> getDateArrayBetween(const QDateTime& startDate, const QDateTime& endDate)
{
    const QDateTime start = startDate.toLocalTime();
    const QDateTime end = endDate.toLocalTime();
    qint64 days = start.date().daysTo(end.date());
    // Monday 18:00 to Wednesday 09:00 spans two dates, but Wednesday 18:00 is past the end, so one
    // day counts. An end before the start gives an empty list.
    if (days > 0 && start.addDays(days) > end)
        --days;
    return getDateArrayForNext(start, int(std::max<qint64>(days, 0)));
}

QDateTime getFirstDateOfWeek(int year, int weekNum)
{
    return isoWeekMonday(year, weekNum).startOfDay();
}

QList<QDateTime> getWeekInterval(int year, int weekNum)
{
    return getDateArrayForNext(getFirstDateOfWeek(year, weekNum), 7);
}

QDateTime startOfMonth(const QDateTime& date)
{
    const QDate day = localDay(date);
    return QDate(day.year(), day.month(), 1).startOfDay();
}

QList<QDateTime> getCurrentMonthDates(const Clock& clock)
{
    const QDate today = localDay(clock.now());
    const QDate first(today.year(), today.month(), 1);
    QList<QDateTime> dates;
    for (int d = 0; d < today.daysInMonth(); ++d)
        dates.append(first.addDays(d).startOfDay());
    return dates;
}

QDateTime getCurrentFirstDateOfWeek(const Clock& clock)
{
    // Both values must be week-based: 1 January 2021 is in week 53 of 2020, and week 53 of 2021
    // would start on 3 January 2022.
    return getFirstDateOfWeek(getCurrentWeekYear(clock), getCurrentWeekNumber(clock));
}

int getCurrentWeekNumber(const Clock& clock)
{
    return localDay(clock.now()).weekNumber();
}

int getCurrentWeekYear(const Clock& clock)
{
    int year = 0;
    localDay(clock.now()).weekNumber(&year);
    return year;
}

int getCurrentYear(const Clock& clock)
{
    return localDay(clock.now()).year();
}

std::optional<int> localeWeekCount(int year)
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone, hence release().
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu_support::systemTimeZone().release(), icu_support::locale(), status));
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU calls do nothing once status holds an error, so one check after the last field is
    // enough.
    auto field = [&](const QDate& day, UCalendarDateFields f) {
        calendar->setTime(icu_support::toUDate(day.startOfDay()), status);
        return calendar->get(f, status);
    };
    const int weekYear = field(QDate(year, 1, 1), UCAL_YEAR_WOY);
    // The last week of a week-numbering year holds its 31 December, or the week before when that day already
    // belongs to week 1 of the next one.
    const QDate dec31(weekYear, 12, 31);
    int weeks = field(dec31, UCAL_WEEK_OF_YEAR);
    if (field(dec31, UCAL_YEAR_WOY) != weekYear)
        weeks = field(dec31.addDays(-7), UCAL_WEEK_OF_YEAR);
    if (U_FAILURE(status) || weeks < 1)
        return std::nullopt;
    return weeks;
}

std::pair<int, int> getWeekNumberRange(int year)
{
    return {1, localeWeekCount(year).value_or(52) + 1};
}

QList<QDateTime> getDateArrayForNext(const QDateTime& start, int totalDays)
{
    const QDateTime local = start.toLocalTime();
    QList<QDateTime> dates;
    dates.reserve(std::max(totalDays, 0));
    // Each entry starts again from the original clock time: a day that skips 02:30 gives 03:00,
    // and the next is back at 02:30.
    for (int i = 0; i < totalDays; ++i)
        dates.append(localDateTime(local.date().addDays(i), local.time()));
    return dates;
}

QDateTime startOfDay(const Clock& clock)
{
    return localDay(clock.now()).startOfDay();
}

HourMinuteSecond splitSecondToHourMinuteAndSecond(double seconds)
{
    // 2^63 itself has no 64-bit form, so the bound is exclusive.
    if (!std::isfinite(seconds) || seconds >= 9223372036854775808.0 || seconds < -9223372036854775808.0)
        return {};
    const qint64 s = qint64(seconds);
    const qint64 hours = s / 3600;
    const qint64 minutes = s / 60 - hours * 60;
    const qint64 rest = s % 60;
    return {hours, minutes, rest > 0 ? rest : 0};
}

HourMinuteSecond decimalHourToHourMinuteAndSecond(double hours)
{
    return splitSecondToHourMinuteAndSecond(hours * 3600);
}

QDateTime fractionToDate(double decimalHour, const QDateTime& date)
{
    const HourMinuteSecond hms = decimalHourToHourMinuteAndSecond(decimalHour);
    QTime time(int(hms.hour), int(hms.minute), int(hms.second));
    // The 64-bit hour is checked as well, because its int form may have wrapped into range. -0.5
    // gives 0 hours and -30 minutes, which QTime rejects, so it becomes 00:00.
    if (hms.hour < 0 || hms.hour > 23 || !time.isValid())
        time = QTime(0, 0);
    return localDateTime(localDay(date), time);
}

QDateTime roundDateToNearestInterval(const QDateTime& date, int interval)
{
    if (interval == 0)
        return date;
    const QDateTime local = date.toLocalTime();
    const int m = local.time().hour() * 60 + local.time().minute();
    const int r = m % interval;
    // With interval 30, 10:14 leaves 14 and goes back to 10:00, while 10:15 leaves 15 and goes on
    // to 10:30. 23:50 would reach 1440, so it is left as it is.
    const int rounded = r < interval / 2 ? m - r : m + interval - r;
    QDateTime result = local;
    if (rounded >= 0 && rounded < 24 * 60)
        result = localDateTime(local.date(), QTime(rounded / 60, rounded % 60));
    const QTime t = result.time();
    return localDateTime(result.date(), QTime(t.hour(), t.minute()));
}

} // namespace kairu
