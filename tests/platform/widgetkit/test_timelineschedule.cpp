/*
 * Checks timelineSchedule, which turns entry dates, a reload policy and the current time into the
 * entry to draw, whether to renew now, and when to wake next. A table of cases feeds one generic
 * check, with times written as minute offsets from a fixed UTC midnight, so the machine's clock
 * and time zone play no part. A separate case moves a manual clock across a daylight saving change
 * and asks for the schedule again.
 */
#include "platform/time/Clock.h"
#include "platform/widgetkit/TimelineSchedule.h"

#include <QTest>
#include <QTimeZone>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::TimelineReloadPolicy)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

const QDateTime kMidnight = QDateTime::fromString(QStringLiteral("2026-03-11T00:00:00Z"), Qt::ISODate);

// Negative offsets fall on the day before: minutes(-1) is 23:59 on 10 March. Widening the offset
// first keeps the product from overflowing an int.
QDateTime minutes(int offset)
{
    return kMidnight.addSecs(qint64(offset) * 60);
}

} // namespace

class TestTimelineSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An entryIndex of -1 means there is nothing to draw, and an empty nextWake means no wake is
    // needed. The rows that set renewNow also expect no nextWake, even when a later entry is still
    // ahead.
    void schedule_data()
    {
        QTest::addColumn<QList<QDateTime>>("dates");
        QTest::addColumn<TimelineReloadPolicy>("policy");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qsizetype>("entryIndex");
        QTest::addColumn<bool>("renewNow");
        QTest::addColumn<std::optional<QDateTime>>("nextWake");

        const QList<QDateTime> fiveAtMidnight(5, kMidnight);
        QTest::newRow("five at one date, before it: the first at once, wake at the renewal")
            << fiveAtMidnight << TimelineReloadPolicy::atEnd() << minutes(-1) << qsizetype(0) << false
            << std::optional(kMidnight);
        // A date counts as reached when now equals it. Among equal dates the last one wins, so
        // index 4 is expected rather than 0, and the at-end renewal falls due at that same
        // instant.
        QTest::newRow("five at one date, reached: renewed before the outdated entries are drawn")
            << fiveAtMidnight << TimelineReloadPolicy::atEnd() << kMidnight << qsizetype(4) << true
            << std::optional<QDateTime>();
        QTest::newRow("five at one date, never: the last of them from its date, no wake")
            << fiveAtMidnight << TimelineReloadPolicy::never() << minutes(1) << qsizetype(4) << false
            << std::optional<QDateTime>();
        QTest::newRow("five at one date, never, before it: wake at that date")
            << fiveAtMidnight << TimelineReloadPolicy::never() << minutes(-1) << qsizetype(0) << false
            << std::optional(kMidnight);
        const QList<QDateTime> hourly = {minutes(0), minutes(60), minutes(120), minutes(180)};
        // Entry 0 is already on show thirty minutes early, so its own date at minute 0 changes
        // nothing and the wake goes to entry 1 at minute 60.
        QTest::newRow("first entry in the future still shows at once")
            << hourly << TimelineReloadPolicy::atEnd() << minutes(-30) << qsizetype(0) << false
            << std::optional(minutes(60));
        QTest::newRow("between entries: the one due, wake at the next")
            << hourly << TimelineReloadPolicy::atEnd() << minutes(61) << qsizetype(1) << false
            << std::optional(minutes(120));
        QTest::newRow("every entry already past, at end: renew now")
            << hourly << TimelineReloadPolicy::atEnd() << minutes(600) << qsizetype(3) << true
            << std::optional<QDateTime>();
        QTest::newRow("every entry already past, never: the last stays")
            << hourly << TimelineReloadPolicy::never() << minutes(600) << qsizetype(3) << false
            << std::optional<QDateTime>();
        // The wake is the earlier of the next entry and the policy date. At minute 61 the
        // candidates are 120 and 90, which gives 90; the next row has 120 and 500, which gives
        // 120.
        QTest::newRow("after, sooner than the next entry: wake for the renewal")
            << hourly << TimelineReloadPolicy::after(minutes(90)) << minutes(61) << qsizetype(1) << false
            << std::optional(minutes(90));
        QTest::newRow("after, later than the next entry: the entry first")
            << hourly << TimelineReloadPolicy::after(minutes(500)) << minutes(61) << qsizetype(1) << false
            << std::optional(minutes(120));
        QTest::newRow("after, last entry past: wake for the renewal")
            << hourly << TimelineReloadPolicy::after(minutes(500)) << minutes(200) << qsizetype(3) << false
            << std::optional(minutes(500));
        // Minute 90 equals the policy date, so renewal is due although entry 2 at minute 120 is
        // still to come.
        QTest::newRow("after, its date reached: renew now")
            << hourly << TimelineReloadPolicy::after(minutes(90)) << minutes(90) << qsizetype(1) << true
            << std::optional<QDateTime>();
        QTest::newRow("empty timeline, at end: nothing to draw, nothing to wake for")
            << QList<QDateTime>{} << TimelineReloadPolicy::atEnd() << minutes(0) << qsizetype(-1) << false
            << std::optional<QDateTime>();
    }

    void schedule()
    {
        QFETCH(QList<QDateTime>, dates);
        QFETCH(TimelineReloadPolicy, policy);
        QFETCH(QDateTime, now);
        QFETCH(qsizetype, entryIndex);
        QFETCH(bool, renewNow);
        QFETCH(std::optional<QDateTime>, nextWake);

        const TimelineSchedule schedule = timelineSchedule(dates, policy, now);
        QCOMPARE(schedule.entryIndex, entryIndex);
        QCOMPARE(schedule.renewNow, renewNow);
        QCOMPARE(schedule.nextWake, nextWake);
    }

    // Entries made at local wall-clock hours on the day the clocks go forward: each shows from its own
    // instant, and the hour that does not exist takes no hour of the day's schedule with it.
    void daylightSavingDay()
    {
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        const QDate day(2026, 3, 29); // 02:00 becomes 03:00
        QList<QDateTime> dates;
        // Hour 2 is left out because 02:00 does not exist on that day. In UTC the four entries are
        // 23:00 the day before, then 00:00, 01:00 and 02:00, an hour apart throughout.
        for (int hour : {0, 1, 3, 4})
            dates.append(QDateTime(day, QTime(hour, 0), berlin));
        ManualClock clock(QDateTime(day, QTime(1, 59, 59), berlin));

        TimelineSchedule schedule = timelineSchedule(dates, TimelineReloadPolicy::atEnd(), clock.now());
        QCOMPARE(schedule.entryIndex, 1);
        QCOMPARE(schedule.nextWake, std::optional(dates[2]));
        // One real second later the clocks read 03:00: the next entry is due.
        clock.advance(1000);
        QCOMPARE(clock.now(), dates[2]);
        schedule = timelineSchedule(dates, TimelineReloadPolicy::atEnd(), clock.now());
        QCOMPARE(schedule.entryIndex, 2);
        QCOMPARE(schedule.nextWake, std::optional(dates[3]));
        // 01:00 to 03:00 looks like two hours on the wall clock but is one hour of real time.
        QCOMPARE(dates[2].toSecsSinceEpoch() - dates[1].toSecsSinceEpoch(), 3600);
    }
};

QTEST_GUILESS_MAIN(TestTimelineSchedule)
#include "test_timelineschedule.moc"
