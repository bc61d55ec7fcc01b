/*
 * Checks how sessions are grouped by the local day they start on, and how those days become a
 * timeline with ranges that count the days without a session. The plan cases build sessions with
 * sessionAt, group them under day keys with groupSessions, lay them out newest first with plan,
 * and flatten the result with describe so that it compares as strings. Sorting, grouping in a
 * given index order, counting whole days and reading keys back are also tested on their own. Every
 * plan is given a fixed moment as now, so no result depends on the clock.
 */
#include "app/analytics/types/GroupTaskByStartDate.h"
#include "app/model/RecordsTestEnvironment.h"
#include "app/timeline/GroupedTimelinePlan.h"

#include <QTest>
#include <QTimeZone>
#include <vector>

using namespace kairu;
using namespace kairu::groupedtimeline;
using kairu::testing::TimeZoneScope;

namespace {

QDateTime march(int day, int hour = 0, int minute = 0)
{
    // No zone is given, so this is local time; march(5) is 5 March 2024 at 00:00.
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

SessionTaskStruct sessionAt(const QString& id, const QDateTime& start, int minutes = 25)
{
    // The id fills the first two fields. The end is the start plus the minutes, so zero or
    // negative minutes give an end equal to or before the start, which badInput relies on.
    return SessionTaskStruct{
        id, id, QString(), start, start.addSecs(minutes * 60), SessionTaskType::fullFocus, QString(), {}};
}

// The plan written out top to bottom: "top 3", "day 2024/03/06", "middle 1", "full 9".
QStringList describe(const GroupedTimelinePlan& plan)
{
    // Indexed by the number of the range type, so the names must stand in the order of the enum. A
    // type added or moved there needs the same change here, or the lookup gives a wrong name or
    // reads past the end.
    static const char* names[] = {"top", "middle", "bottom", "full"};
    const auto range = [](const DottedRangeShape& r) {
        return QStringLiteral("%1 %2").arg(QLatin1String(names[int(r.type)])).arg(r.count);
    };
    QStringList out;
    if (plan.emptyPeriod)
        out.append(range(*plan.emptyPeriod));
    for (const TimelineDayPlan& day : plan.days) {
        // The parts are written in the order they are read on the timeline: a leading range above
        // its day, a gap or trailing range below it. An absent part leaves no string, so it
        // differs from a range of 0.
        if (day.leading)
            out.append(range(*day.leading));
        out.append(QStringLiteral("day ") + day.key);
        if (day.gap)
            out.append(range(*day.gap));
        if (day.trailing)
            out.append(range(*day.trailing));
    }
    return out;
}

using Dates = std::optional<QDateTime>;

} // namespace

// Qt Test calls a slot ending in _data first, then runs its partner once for each row. Columns are
// found by name and type at run time, so addColumn and QFETCH must be changed together.
class TestGroupedTimelinePlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The worked period, 1 to 10 March with sessions on 3, 5 and 6 March, and its variants.
    void plan_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<Dates>("firstDate");
        QTest::addColumn<Dates>("lastDate");
        QTest::addColumn<QStringList>("expected");
        const QList<SessionTaskStruct> worked{sessionAt("a", march(3, 9)), sessionAt("b", march(5, 14)),
                                              sessionAt("c", march(6, 8))};
        const Dates first = march(1), last = march(10);
        // The last date is 10 March at midnight, so that day is not counted: 7, 8 and 9 March make
        // top 3, 4 March makes middle 1, and 1 and 2 March make bottom 2.
        QTest::newRow("worked period")
            << worked << first << last << QStringList{"top 3",    "day 2024/03/06", "day 2024/03/05",
                                                      "middle 1", "day 2024/03/03", "bottom 2"};
        // 30 March lies after the now of 20 March, and then no top range is given; the rest stays
        // as in the worked period.
        QTest::newRow("last date in the future")
            << worked << first << Dates(march(30))
            << QStringList{"day 2024/03/06", "day 2024/03/05", "middle 1", "day 2024/03/03", "bottom 2"};
        // Gaps come from the sessions alone, so middle 1 stays while the ranges at both ends go.
        QTest::newRow("no period dates")
            << worked << Dates() << Dates()
            << QStringList{"day 2024/03/06", "day 2024/03/05", "middle 1", "day 2024/03/03"};
        // The session ends at 00:30 on 10 March but makes no day there. No whole day lies between
        // it and the last date, so the top range is left out, not given as 0.
        QTest::newRow("crossing midnight counts for its start")
            << QList<SessionTaskStruct>{sessionAt("a", march(9, 23, 30), 60)} << first << last
            << QStringList{"day 2024/03/09", "bottom 8"};
        QTest::newRow("empty with dates")
            << QList<SessionTaskStruct>{} << first << last << QStringList{"full 9"};
        QTest::newRow("empty without a date")
            << QList<SessionTaskStruct>{} << first << Dates() << QStringList{};
        // 08:00 to 20:00 is 0 whole days. Unlike the ranges around a day, the range of an empty
        // period is kept at 0.
        QTest::newRow("empty, dates less than a day apart")
            << QList<SessionTaskStruct>{} << Dates(march(1, 8)) << Dates(march(1, 20))
            << QStringList{"full 0"};
        // The count keeps its sign: the dates are neither swapped nor cut off at 0.
        QTest::newRow("empty, dates reversed")
            << QList<SessionTaskStruct>{} << Dates(march(10)) << Dates(march(1)) << QStringList{"full -9"};
        // 40 years of 365 days plus 10 leap days make 14610 days from one start to the other, so
        // 14609 lie between them, held in a single range.
        QTest::newRow("decades apart")
            << QList<SessionTaskStruct>{sessionAt("a", QDateTime(QDate(1990, 1, 1), QTime(9, 0))),
                                        sessionAt("b", QDateTime(QDate(2030, 1, 1), QTime(9, 0)))}
            << Dates() << Dates() << QStringList{"day 2030/01/01", "middle 14609", "day 1990/01/01"};
    }
    void plan()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(Dates, firstDate);
        QFETCH(Dates, lastDate);
        // Must stay between 10 and 30 March, the last dates in the rows, or the top ranges
        // expected there change.
        const QDateTime now = march(20, 12);
        // The namespace is written out because inside this class the plain name plan finds the
        // test slot, which hides the function.
        QTEST(describe(groupedtimeline::plan(groupSessions(sessions), firstDate, lastDate, now)), "expected");
    }

    // Within a day: the later start first; equal starts, the later end first; equal both, input order.
    void dayOrder()
    {
        // "long" ends at 14:50 and "short" at 14:10, so "long" must move ahead although it comes
        // later in the list.
        const QList<SessionTaskStruct> sessions{
            sessionAt("early", march(5, 9)),     sessionAt("short", march(5, 14), 10),
            sessionAt("long", march(5, 14), 50), sessionAt("twin1", march(5, 11)),
            sessionAt("twin2", march(5, 11)),    sessionAt("other day", march(4, 23))};
        const auto data = groupSessions(sessions);
        QStringList ids;
        for (const SessionTaskStruct& task : data.value(QStringLiteral("2024/03/05")))
            ids.append(task.id);
        QCOMPARE(ids, (QStringList{"long", "short", "twin1", "twin2", "early"}));
        QCOMPARE(orderedKeys(data), (QStringList{"2024/03/05", "2024/03/04"}));
    }

    // Latest start first, then latest end, equal pairs in input order, whatever order the list comes in:
    // rising (as the store hands it out), falling, or neither.
    void sortOrder_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QStringList>("expected");
        const auto at = [](const char* id, int hour, int minutes = 25) {
            return sessionAt(QLatin1String(id), march(5, hour), minutes);
        };
        QTest::newRow("rising") << QList{at("a", 8), at("b", 9), at("c", 10)} << QStringList{"c", "b", "a"};
        // The ends rise as well, 09:10 before 09:50, so the result is the exact reverse of the
        // input.
        QTest::newRow("rising, equal starts")
            << QList{at("a", 8), at("short", 9, 10), at("long", 9, 50)} << QStringList{"long", "short", "a"};
        // Reversing the whole list would put twin2 before twin1, so this row fails if a nearly
        // rising list is simply turned round.
        QTest::newRow("rising but for a twin")
            << QList{at("a", 8), at("twin1", 9), at("twin2", 9), at("c", 10)}
            << QStringList{"c", "twin1", "twin2", "a"};
        // Already in the order wanted, so it must come out unchanged. The ids of the twins run
        // backwards to show that position decides, not the id.
        QTest::newRow("falling, twins in input order")
            << QList{at("c", 10), at("twin2", 9), at("twin1", 9), at("a", 8)}
            << QStringList{"c", "twin2", "twin1", "a"};
        QTest::newRow("shuffled") << QList{at("b", 9), at("c", 10), at("a", 8), at("d", 11)}
                                  << QStringList{"d", "c", "b", "a"};
        QTest::newRow("one") << QList{at("a", 8)} << QStringList{"a"};
        QTest::newRow("none") << QList<SessionTaskStruct>{} << QStringList{};
    }
    void sortOrder()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QStringList, expected);
        QStringList ids;
        for (const SessionTaskStruct& task : sortSessions(sessions))
            ids.append(task.id);
        QCOMPARE(ids, expected);
    }

    // Grouping in a given order keeps that order within each day, whether or not it takes every session once.
    void groupInGivenOrder_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QStringList>("fifth");
        QTest::addColumn<QStringList>("sixth");
        // Positions 3, 0, 2, 1, 4 pick d, a, c, b, e; split by day that is d, a, b and c, e.
        QTest::newRow("every session once")
            << QList<int>{3, 0, 2, 1, 4} << QStringList{"d", "a", "b"} << QStringList{"c", "e"};
        // Position 2 given twice puts c into its day twice, while b and e are not named and so do
        // not appear.
        QTest::newRow("one twice, one left out")
            << QList<int>{2, 2, 0, 3} << QStringList{"a", "d"} << QStringList{"c", "c"};
        // c starts at 08:00 and e at 01:00, yet c stays first: this grouping follows the given
        // order and does not sort by time.
        QTest::newRow("input order") << QList<int>{0, 1, 2, 3, 4} << QStringList{"a", "b", "d"}
                                     << QStringList{"c", "e"};
        QTest::newRow("reversed") << QList<int>{4, 3, 2, 1, 0} << QStringList{"d", "b", "a"}
                                  << QStringList{"e", "c"};
        QTest::newRow("rising with a repeat")
            << QList<int>{0, 2, 2, 4} << QStringList{"a"} << QStringList{"c", "c", "e"};
        QTest::newRow("none") << QList<int>{} << QStringList{} << QStringList{};
    }
    void groupInGivenOrder()
    {
        QFETCH(QList<int>, order);
        QFETCH(QStringList, fifth);
        QFETCH(QStringList, sixth);
        const QList<SessionTaskStruct> sessions{sessionAt("a", march(5, 9)), sessionAt("b", march(5, 10)),
                                                sessionAt("c", march(6, 8)), sessionAt("d", march(5, 23)),
                                                sessionAt("e", march(6, 1))};
        const std::vector<qsizetype> indices(order.begin(), order.end());
        const auto data = groupTaskByStartDate(sessions, indices);
        const auto ids = [&data](const char* key) {
            QStringList out;
            for (const SessionTaskStruct& task : data.value(QLatin1String(key)))
                out.append(task.id);
            return out;
        };
        QCOMPARE(ids("2024/03/05"), fifth);
        QCOMPARE(ids("2024/03/06"), sixth);
        // Each non-empty expectation adds 1. A day without sessions must have no key at all, which
        // the lists above cannot show, since value() gives an empty list for a missing key too.
        QCOMPARE(data.size(), qsizetype(!fifth.isEmpty()) + qsizetype(!sixth.isEmpty()));
    }

    // Whole days count calendar days, also across a clock change, in two time zones.
    void daysAcrossClockChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("changeDay");
        // The spring days last 23 hours and the autumn days 25, so counting in steps of 24 hours
        // goes wrong in opposite directions.
        QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << QDate(2024, 3, 31);
        QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << QDate(2024, 10, 27);
        QTest::newRow("New York, spring") << QByteArray("America/New_York") << QDate(2024, 3, 10);
        QTest::newRow("New York, autumn") << QByteArray("America/New_York") << QDate(2024, 11, 3);
    }
    void daysAcrossClockChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, changeDay);
        // Has to come before the first startOfDay, which works in the local zone.
        const TimeZoneScope scope(zone);
        const QDateTime before = changeDay.addDays(-1).startOfDay();
        const QDateTime after = changeDay.addDays(1).startOfDay();
        // The span is 47 hours in spring, which divided by 24 would give only 1.
        QCOMPARE(wholeDaysBetween(before, after), std::optional<int>(2));
        QCOMPARE(wholeDaysBetween(after, before), std::optional<int>(-2));
        // One second short of two days drops to 1. In autumn 48:59:59 have passed, which steps of
        // 24 hours would count as 2.
        QCOMPARE(fullDayDiff(before, after.addSecs(-1)), 1);
        // Sessions on the day itself and either side: three days, none missing.
        const auto data = groupSessions({sessionAt("a", before.addSecs(3600)),
                                         sessionAt("b", changeDay.startOfDay().addSecs(23 * 3600 - 60)),
                                         sessionAt("c", after.addSecs(600))});
        // Session b starts 22 hours 59 minutes after midnight: at 23:59 local time on the short
        // day and 21:59 on the long one, so it belongs to changeDay in both.
        QCOMPARE(data.size(), 3);
        const GroupedTimelinePlan plan =
            groupedtimeline::plan(data, before, after.addSecs(3600), after.addDays(5));
        QCOMPARE(describe(plan), (QStringList{"day " + after.toString("yyyy/MM/dd"),
                                              "day " + changeDay.toString("yyyy/MM/dd"),
                                              "day " + before.toString("yyyy/MM/dd")}));
    }

    // A key that reads as no day stands for the moment of the plan.
    void unreadableKeyIsNow()
    {
        const QDateTime now = march(20, 12);
        QCOMPARE(dayOfKey(QStringLiteral("2024/03/05"), now), march(5));
        QCOMPARE(dayOfKey(QStringLiteral("yesterday"), now), now);
        QHash<QString, QList<SessionTaskStruct>> data;
        data.insert(QStringLiteral("garbage"), {sessionAt("a", march(5, 9))});
        const GroupedTimelinePlan plan = groupedtimeline::plan(data, march(1), march(10), now);
        // A failed QCOMPARE leaves the test, so days[0] below is read only when it exists.
        QCOMPARE(plan.days.size(), 1);
        QCOMPARE(plan.days[0].day, now);
        // 1 March 00:00 to 20 March 12:00 is 19 whole days, the half day dropped. The session's
        // own start on 5 March plays no part; it would give 4.
        QCOMPARE(plan.days[0].trailing->count, 19);
    }

    // Sessions in any order, with equal or inverted dates, or at the ends of the date range, group safely.
    void badInput()
    {
        QList<SessionTaskStruct> sessions{
            sessionAt("inverted", march(5, 9), -60), sessionAt("equal", march(5, 9), 0),
            sessionAt("invalid", QDateTime()),
            sessionAt("far past", QDateTime(QDate(-4000, 1, 1), QTime(0, 0), Qt::UTC)),
            sessionAt("far future", QDateTime(QDate(99999, 12, 31), QTime(23, 0), Qt::UTC))};
        const auto data = groupSessions(sessions);
        qsizetype total = 0;
        for (const auto& list : data)
            total += list.size();
        // No session may be lost, whatever key its start leads to.
        QCOMPARE(total, sessions.size());
        const GroupedTimelinePlan plan = groupedtimeline::plan(data, march(1), march(10), march(20));
        QCOMPARE(plan.days.size(), data.size());
    }

    // A key read back is its day's local midnight, whether it is read quickly (as the grouping writes keys)
    // or by the full parser; text that is no date is now.
    void keyReadBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime now = march(20, 12);
        QTest::newRow("written by the grouping") << "2024/03/05" << march(5);
        QTest::newRow("leap day") << "2024/02/29" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        // 2023 is no leap year: digits in the right places are not enough, the day must exist.
        QTest::newRow("no such day") << "2023/02/29" << now;
        QTest::newRow("month 13") << "2024/13/01" << now;
        QTest::newRow("letters") << "2024/0a/05" << now;
        QTest::newRow("five-digit year") << "99999/12/31" << now;
        QTest::newRow("empty") << "" << now;
    }
    void keyReadBack()
    {
        QFETCH(QString, key);
        QFETCH(QDateTime, expected);
        const QDateTime now = march(20, 12);
        QCOMPARE(dayOfKey(key, now), expected);
        // The full parser agrees wherever it reads a date.
        const QDate parsed = QDate::fromString(key, QStringLiteral("yyyy/MM/dd"));
        // Compares with a computed value besides the listed one, so a new row with a wrong
        // expectation shows up as well.
        QCOMPARE(dayOfKey(key, now), parsed.isValid() ? parsed.startOfDay() : now);
    }
};

QTEST_GUILESS_MAIN(TestGroupedTimelinePlan)
#include "test_groupedtimelineplan.moc"
