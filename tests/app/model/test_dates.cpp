/*
 * Checks the calendar helpers: lists of days, ISO weeks, named periods, month starts, and the
 * conversions between seconds, decimal hours and clock times. Functions that depend on the present
 * take a clock, and a ManualClock holds it at the row's moment. Many rows sit on the edges where
 * such code breaks: year ends, leap February, and the Berlin days of 23 and 25 hours. Expected
 * days are built from calendar dates, not by adding 24 hours.
 */
#include "RecordsTestEnvironment.h"
#include "app/model/date/DateHelpers.h"
#include "app/model/date/StartAndEndDate.h"

#include <cmath>
#include <limits>

using namespace kairu;
using kairu::testing::local;
using kairu::testing::LocaleScope;
using Period = StartAndEndDate::Period;
using Dates = QList<QDateTime>;

namespace {

// Takes the start of each calendar date, so the list stays on local midnights across a clock
// change; steps of 86400 seconds would drift by an hour.
Dates days(QDate first, int count)
{
    Dates out;
    for (int i = 0; i < count; ++i)
        out.append(first.addDays(i).startOfDay());
    return out;
}

} // namespace

class TestDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dateArrayBetween()
    {
        // The end is exclusive: 6 to 13 May gives seven days, the last being 12 May.
        QCOMPARE(getDateArrayBetween(local(2024, 5, 6), local(2024, 5, 13)), days(QDate(2024, 5, 6), 7));
        // Only complete days count. 12 May lacks its last minute, so the list stops at 11 May.
        QCOMPARE(getDateArrayBetween(local(2024, 5, 6), local(2024, 5, 12, 23, 59)),
                 days(QDate(2024, 5, 6), 6));
        // The week of the spring-forward change keeps local midnight on every day.
        QCOMPARE(getDateArrayBetween(local(2024, 3, 25), local(2024, 4, 1)), days(QDate(2024, 3, 25), 7));
        // The clock time is kept, not the distance: from 9:00 on the 26th to 9:00 on the 27th is
        // 25 hours here.
        QCOMPARE(getDateArrayForNext(local(2024, 10, 26, 9), 3),
                 (Dates{local(2024, 10, 26, 9), local(2024, 10, 27, 9), local(2024, 10, 28, 9)}));
        QVERIFY(getDateArrayForNext(local(2024, 1, 1), 0).isEmpty());
    }

    void isoWeeks()
    {
        QCOMPARE(getWeekInterval(2021, 42), days(QDate(2021, 10, 18), 7));
        // ISO week 1 is the one containing 4 January, so the first week of 2025 starts in December
        // 2024.
        QCOMPARE(getFirstDateOfWeek(2025, 1), local(2024, 12, 30));
        // 2020 is a year with 53 ISO weeks; its last one runs into January 2021.
        QCOMPARE(getFirstDateOfWeek(2020, 53), local(2020, 12, 28));
        QCOMPARE(getWeekInterval(2024, 13).last(), local(2024, 3, 31)); // Sunday of the change, at 00:00
    }

    void currentWeek_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("week");
        // Kept apart from the calendar year, because a week belongs as a whole to one ISO year. On
        // 1 January 2021 the week is 53 of 2020 while the year is 2021.
        QTest::addColumn<int>("weekYear");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDateTime>("monday");
        QTest::newRow("new year's day in the old year's week")
            << local(2021, 1, 1, 12) << 53 << 2020 << 2021 << local(2020, 12, 28);
        QTest::newRow("late december in next year's week")
            << local(2024, 12, 31, 23, 59) << 1 << 2025 << 2024 << local(2024, 12, 30);
        // The last second of Sunday still belongs to the week begun on 6 May; the next row is the
        // midnight where week 20 begins.
        QTest::newRow("sunday before midnight")
            << local(2024, 5, 12, 23, 59, 59) << 19 << 2024 << 2024 << local(2024, 5, 6);
        QTest::newRow("monday at midnight") << local(2024, 5, 13) << 20 << 2024 << 2024 << local(2024, 5, 13);
        // Just after midnight in Berlin is still the day before in UTC: the local day counts.
        QTest::newRow("utc clock") << testing::utc(2024, 5, 12, 22, 30) << 20 << 2024 << 2024
                                   << local(2024, 5, 13);
    }
    void currentWeek()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, week);
        QFETCH(int, weekYear);
        QFETCH(int, year);
        QFETCH(QDateTime, monday);
        const ManualClock clock(now);
        QCOMPARE(getCurrentWeekNumber(clock), week);
        QCOMPARE(getCurrentWeekYear(clock), weekYear);
        QCOMPARE(getCurrentYear(clock), year);
        QCOMPARE(getCurrentFirstDateOfWeek(clock), monday);
    }

    void weekNumberRange()
    {
        // The second number is one past the highest week number met in the year, here 52.
        QCOMPARE(getWeekNumberRange(2024),
                 std::make_pair(1, 53)); // US weeks: Sunday first, 1 January in week 1
        // The same function now follows German weeks, which start on Monday and need four days in
        // the year to be week 1. The named object keeps the locale for the rest of the test, so
        // the US check has to come first.
        const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(getWeekNumberRange(2020), std::make_pair(1, 54));
        // 2021 has only 52 ISO weeks of its own, but its first days carry the number 53, so the
        // range must reach that far.
        QCOMPARE(getWeekNumberRange(2021), std::make_pair(1, 54)); // 1 January 2021 is in week 53 of 2020
        QCOMPARE(getWeekNumberRange(2022), std::make_pair(1, 53));
    }

    void periods_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // Periods are half open: the end is the midnight that starts the next period, here Monday
        // 6 January.
        QTest::newRow("this week at year end")
            << local(2024, 12, 30, 8) << Period::thisWeek << local(2024, 12, 30) << local(2025, 1, 6);
        QTest::newRow("last week") << local(2024, 12, 30, 8) << Period::lastWeek << local(2024, 12, 23)
                                   << local(2024, 12, 30);
        // There is no 31 February, so stepping back a month from the 31st must still end in
        // February. The range then covers its 29 days.
        QTest::newRow("last month on 31 March")
            << local(2024, 3, 31, 12) << Period::lastMonth << local(2024, 2, 1) << local(2024, 3, 1);
        QTest::newRow("this month over the change")
            << local(2024, 3, 31, 12) << Period::thisMonth << local(2024, 3, 1) << local(2024, 4, 1);
        // The end is 23 hours after the start. Adding 24 hours to midnight would give 01:00 on 1
        // April.
        QTest::newRow("today on the 23-hour day")
            << local(2024, 3, 31, 1) << Period::today << local(2024, 3, 31) << local(2024, 4, 1);
        QTest::newRow("yesterday on new year's day")
            << local(2025, 1, 1, 0, 0, 1) << Period::yesterday << local(2024, 12, 31) << local(2025, 1, 1);
    }
    void periods()
    {
        QFETCH(QDateTime, now);
        QFETCH(Period, period);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const StartAndEndDate range = StartAndEndDate::period(period, ManualClock(now));
        QCOMPARE(range.startDate, start);
        QCOMPARE(range.endDate, end);
    }

    void monthDates()
    {
        const Dates april = getCurrentMonthDates(ManualClock(local(2024, 4, 17, 15)));
        // The whole month is listed, including the days after the 17th on which the clock stands.
        QCOMPARE(april, days(QDate(2024, 4, 1), 30));
        QCOMPARE(getCurrentMonthDates(ManualClock(local(2024, 2, 29))).size(), 29);
        QCOMPARE(startOfMonth(local(2024, 3, 31, 23, 30)), local(2024, 3, 1));
        // On this 25-hour day 23:00 is 24 hours after midnight, so the start has to come from the
        // date and not from elapsed hours.
        QCOMPARE(startOfDay(ManualClock(local(2024, 10, 27, 23))), local(2024, 10, 27));
    }

    void splitSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("h");
        QTest::addColumn<qint64>("m");
        QTest::addColumn<qint64>("s");
        // 3725.9 is 1 hour, 2 minutes and 5.9 seconds. The literals are wrapped in qint64 because
        // a row's value must have exactly the type of its column.
        QTest::newRow("fraction dropped") << 3725.9 << qint64(1) << qint64(2) << qint64(5);
        QTest::newRow("negative") << -61.0 << qint64(0) << qint64(-1) << qint64(0);
        QTest::newRow("zero") << 0.0 << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("not a number") << std::nan("") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(0) << qint64(0)
                                  << qint64(0);
        // A signed 64-bit integer ends near 9.22e18, so 1e19 does not fit and is read as zero,
        // like the values that are not finite.
        QTest::newRow("beyond 64 bits") << 1e19 << qint64(0) << qint64(0) << qint64(0);
    }
    void splitSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, h);
        QFETCH(qint64, m);
        QFETCH(qint64, s);
        QCOMPARE(splitSecondToHourMinuteAndSecond(seconds), (HourMinuteSecond{h, m, s}));
        // The same duration given in hours must split alike. NaN and infinity survive the
        // division, so those rows test this function's own handling of them.
        QCOMPARE(decimalHourToHourMinuteAndSecond(seconds / 3600), (HourMinuteSecond{h, m, s}));
    }

    void fractionToDate_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("expected");
        // Only the date of the day argument is used; its 18:00 is replaced by the new time.
        QTest::newRow("half past nine") << 9.5 << local(2024, 5, 1, 18) << local(2024, 5, 1, 9, 30);
        // 9.999 hours are 35996.4 seconds, or 9:59:56.4, and the fraction is dropped.
        QTest::newRow("seconds truncated") << 9.999 << local(2024, 5, 1) << local(2024, 5, 1, 9, 59, 56);
        // On this date the clock jumps from 02:00 to 03:00, so 02:30 does not exist. The result is
        // the first moment after the gap, not 03:30.
        QTest::newRow("inside the gap") << 2.5 << local(2024, 3, 31, 12) << local(2024, 3, 31, 3, 0);
        // An hour that no day has falls back to the day's midnight instead of running into the
        // next date.
        QTest::newRow("no such hour") << 25.0 << local(2024, 5, 1, 18) << local(2024, 5, 1);
        QTest::newRow("not a number") << std::nan("") << local(2024, 5, 1, 18) << local(2024, 5, 1);
    }
    void fractionToDate()
    {
        QFETCH(double, hours);
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, expected);
        QCOMPARE(kairu::fractionToDate(hours, day), expected);
    }

    void repeatedHourTakesTheFirst()
    {
        // 02:30 comes twice that night, first two hours ahead of UTC and then one. The clock time
        // is the same for both, so only the offset shows which was chosen.
        const QDateTime first = kairu::fractionToDate(2.5, local(2024, 10, 27, 12));
        QCOMPARE(first.time(), QTime(2, 30));
        QCOMPARE(first.offsetFromUtc(), 7200); // still summer time
    }

    void roundToInterval_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("30: down") << local(2024, 5, 1, 10, 14) << 30 << local(2024, 5, 1, 10, 0);
        QTest::newRow("30: half rounds up") << local(2024, 5, 1, 10, 15) << 30 << local(2024, 5, 1, 10, 30);
        // Minute 7 already goes up with an interval of 15. In the next row 10:06:59 counts as
        // minute 6 and goes down, however close its seconds bring it.
        QTest::newRow("15: up") << local(2024, 5, 1, 10, 7) << 15 << local(2024, 5, 1, 10, 15);
        QTest::newRow("15: seconds ignored")
            << local(2024, 5, 1, 10, 6, 59) << 15 << local(2024, 5, 1, 10, 0);
        // Rounding up would give 24:00, which is not a time of day. The minute is kept and only
        // the seconds are dropped, so the date does not change.
        QTest::newRow("would reach 24:00")
            << local(2024, 5, 1, 23, 53, 20) << 15 << local(2024, 5, 1, 23, 53);
        // An interval of 0 means no rounding: the date comes back as it was, seconds included.
        QTest::newRow("zero keeps seconds")
            << local(2024, 5, 1, 10, 7, 42) << 0 << local(2024, 5, 1, 10, 7, 42);
        // 01:50 rounds to 02:00, which this day skips, so the result is 03:00, ten real minutes
        // later.
        QTest::newRow("into the gap") << local(2024, 3, 31, 1, 50) << 30 << local(2024, 3, 31, 3, 0);
    }
    void roundToInterval()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, interval);
        QFETCH(QDateTime, expected);
        QCOMPARE(roundDateToNearestInterval(date, interval), expected);
    }
};

KAIRU_BERLIN_TEST_MAIN(TestDates)
#include "test_dates.moc"
