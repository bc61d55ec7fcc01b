/*
 * Checks how day slices of sessions and events are turned into groups of overlapping calendar
 * blocks. Plain intervals are wrapped as session or event slices, passed to the converters, and
 * the resulting groups are flattened to comma-joined ids for comparison. A table fixes the
 * grouping rule by example, two tests check what a single block carries over from its slice and
 * its session or event, and a random test recomputes the rule on its own with floorSeconds. All
 * times are built in UTC, so results do not depend on the machine's time zone.
 */
#include "CalendarCategories.h"
#include "app/calendar/ConvertToGrouped.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace kairu;
using namespace kairu::test;

namespace {

// One slice of the day: its id and its ends in milliseconds since 1970.
struct Interval
{
    QString id;
    // The end may equal or precede the start; several tests rely on such slices, so nothing here
    // sorts or corrects them.
    qint64 start = 0;
    qint64 end = 0;
};

const qint64 day = QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();

// "HH:mm", "HH:mm:ss" or "HH:mm:ss.zzz" on 1 May 2024, UTC.
qint64 time(const char* text)
{
    // QTime::fromString accepts a text only when the whole of it fits the format, so "09:59:59"
    // fails the first format, passes the second and never reaches "HH:mm".
    for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime parsed = QTime::fromString(QLatin1String(text), QLatin1String(format));
        if (parsed.isValid())
            return day + parsed.msecsSinceStartOfDay();
    }
    // qFatal ends the program, so a mistyped time in a test row cannot pass as some other moment,
    // and no return value is needed here.
    qFatal("bad time");
}

Interval slice(const char* id, const char* start, const char* end)
{
    return {QLatin1String(id), time(start), time(end)};
}

QDateTime date(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// Gives every slice a task of its own with the same dates, so slice and task agree. Tests that
// need a slice shorter than its task build the wrapper themselves.
QList<BreakdownDayWrapper<SessionTaskStruct>> sessionSlices(const QList<Interval>& intervals)
{
    QList<BreakdownDayWrapper<SessionTaskStruct>> slices;
    for (const Interval& interval : intervals) {
        const SessionTaskStruct task{
            interval.id,        QStringLiteral("Write"),    QString(), date(interval.start),
            date(interval.end), SessionTaskType::fullFocus, writingId, {}};
        slices.append({task.startDate, task.endDate, task});
    }
    return slices;
}

// The event counterpart of sessionSlices: same ids and dates, in the same order, so that one
// expected result can serve both converters.
QList<BreakdownDayWrapper<EventCalendarDomain>> eventSlices(const QList<Interval>& intervals)
{
    QList<BreakdownDayWrapper<EventCalendarDomain>> slices;
    for (const Interval& interval : intervals) {
        const EventCalendarDomain event{interval.id,          QStringLiteral("Meeting"), QString(),
                                        date(interval.start), date(interval.end),        false,
                                        CalendarDomain{}};
        slices.append({event.startDate, event.endDate, event});
    }
    return slices;
}

// Each group as its blocks' ids joined by commas.
QStringList members(const QList<GroupedCalendarItemModel>& groups)
{
    QStringList out;
    for (const GroupedCalendarItemModel& group : groups) {
        QStringList ids;
        for (const NewCalendarItemModel& block : group.items)
            ids.append(block.id);
        // The comma shows where one block ends and the next begins, which the group's own id does
        // not.
        out.append(ids.join(u','));
    }
    return out;
}

// Integer division truncates toward zero, which for negative times would round up. Adding 999
// before dividing the negated value rounds away from zero instead: -500 gives -(1499 / 1000) = -1,
// and -1000 gives -(1999 / 1000) = -1 as well.
qint64 floorSeconds(qint64 msecs)
{
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

} // namespace

// Lets QList<Interval> serve as a test data column. The macro specializes a Qt template, so it has
// to stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Interval)

class TestConvertToGrouped : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sessions and events are grouped alike: a block joins the group when any block of the group ends, in
    // whole seconds rounded toward the past, after the block starts.
    void groups_data()
    {
        QTest::addColumn<QList<Interval>>("slices");
        QTest::addColumn<QStringList>("groups");

        QTest::newRow("empty") << QList<Interval>{} << QStringList{};
        QTest::newRow("one") << QList<Interval>{slice("a", "09:00", "10:00")} << QStringList{"a"};
        // The comparison is strict: an end at 10:00:00 is not after a start at 10:00:00, so blocks
        // that only touch stay apart.
        QTest::newRow("touching") << QList<Interval>{slice("a", "09:00", "10:00"),
                                                     slice("b", "10:00", "11:00")}
                                  << QStringList{"a", "b"};
        QTest::newRow("apart") << QList<Interval>{slice("a", "09:00", "10:00"), slice("b", "12:00", "13:00")}
                               << QStringList{"a", "b"};
        QTest::newRow("one second overlap")
            << QList<Interval>{slice("a", "09:00", "10:00"), slice("b", "09:59:59", "10:30")}
            << QStringList{"a,b"};
        // The two overlap by 600 ms, yet a's end rounds down to 10:00:00, which is not after b's
        // start at 10:00:00.200.
        QTest::newRow("sub-second ends on both sides")
            << QList<Interval>{slice("a", "09:00", "10:00:00.800"), slice("b", "10:00:00.200", "10:30")}
            << QStringList{"a", "b"};
        // Only 200 ms of overlap, but a's end rounds down to 10:00:01, which is after
        // 10:00:00.900. What counts is whether a whole second lies between start and end, not how
        // long the overlap is.
        QTest::newRow("ends in the next whole second")
            << QList<Interval>{slice("a", "09:00", "10:00:01.100"), slice("b", "10:00:00.900", "10:30")}
            << QStringList{"a,b"};
        // A long first block holds the group open past the end of the shorter ones after it, so that none of
        // them is drawn over it.
        QTest::newRow("a later block overlaps the first only")
            << QList<Interval>{slice("P", "09:00", "12:00"), slice("Q", "10:00", "10:30"),
                               slice("R", "11:00", "11:30")}
            << QStringList{"P,Q,R"};
        QTest::newRow("a later block overlaps the first and runs past it")
            << QList<Interval>{slice("P", "09:00", "12:00"), slice("Q", "09:15", "09:45"),
                               slice("R", "11:30", "13:00"), slice("S", "12:30", "13:30")}
            << QStringList{"P,Q,R,S"};
        QTest::newRow("the group closes at its latest end")
            << QList<Interval>{slice("P", "09:00", "12:00"), slice("Q", "09:15", "09:45"),
                               slice("R", "12:00", "13:00")}
            << QStringList{"P,Q", "R"};
        // c starts at 10:15, after a has ended at 10:00, and joins only because b runs to 10:30.
        QTest::newRow("a chain: each overlaps the one before")
            << QList<Interval>{slice("a", "09:00", "10:00"), slice("b", "09:30", "10:30"),
                               slice("c", "10:15", "11:00")}
            << QStringList{"a,b,c"};
        // Slices are not sorted first, and a closed group is not reopened. c starts a new group at
        // 11:00; b then overlaps a in time, but is compared with c's end at 12:00 and joins c.
        QTest::newRow("out of order, kept as given")
            << QList<Interval>{slice("a", "09:00", "10:00"), slice("c", "11:00", "12:00"),
                               slice("b", "09:30", "10:30")}
            << QStringList{"a", "c,b"};
        // Only the earlier block's end is compared with the later one's start, so a joins because
        // 11:00 is after 09:00, although a is over before b begins.
        QTest::newRow("later block first")
            << QList<Interval>{slice("b", "10:00", "11:00"), slice("a", "09:00", "09:30")}
            << QStringList{"b,a"};
        QTest::newRow("zero length") << QList<Interval>{slice("a", "09:00", "09:00"),
                                                        slice("b", "09:00", "09:30")}
                                     << QStringList{"a", "b"};
        // a ends at 09:00, before b starts at 09:30, so it holds nothing open even though its
        // start at 10:00 is later than both other blocks.
        QTest::newRow("inverted") << QList<Interval>{slice("a", "10:00", "09:00"),
                                                     slice("b", "09:30", "09:45"),
                                                     slice("c", "09:40", "09:50")}
                                  << QStringList{"a", "b,c"};
        // Rounded toward the past, the end 0.5 s before 1970 is a second earlier than truncation would make
        // it.
        QTest::newRow("before 1970") << QList<Interval>{{QStringLiteral("a"), -10'000, -500},
                                                        {QStringLiteral("b"), -1'000, 10'000}}
                                     << QStringList{"a", "b"};
        // a's end rounds to second -1, which is after b's start at second -2. In the row above, b
        // starts at second -1 and stays apart.
        QTest::newRow("before 1970, a whole second of overlap")
            << QList<Interval>{{QStringLiteral("a"), -10'000, -500}, {QStringLiteral("b"), -2'000, 10'000}}
            << QStringList{"a,b"};
    }

    // Runs once per row of groups_data; the names fetched must match the column names given there.
    void groups()
    {
        QFETCH(QList<Interval>, slices);
        QFETCH(QStringList, groups);
        // Blocks keep a pointer to this service, so it is declared before the groups and outlives
        // them.
        CalendarCategories categories;
        const auto sessions = convertSessionTaskToGrouped(sessionSlices(slices), 60, *categories.service);
        const auto events = convertCalendarToGrouped(eventSlices(slices), 60, *categories.service);
        QCOMPARE(members(sessions), groups);
        QCOMPARE(members(events), groups);
    }

    // A group's id is its blocks' ids run together, without separator.
    void groupIds()
    {
        CalendarCategories categories;
        const auto grouped = convertCalendarToGrouped(
            eventSlices({slice("a1", "09:00", "10:00"), slice("b2", "09:30", "10:30"),
                         slice("c3", "11:00", "12:00")}),
            60, *categories.service);
        QCOMPARE(grouped.size(), 2);
        QCOMPARE(grouped[0].id, QStringLiteral("a1b2"));
        QCOMPARE(grouped[1].id, QStringLiteral("c3"));
    }

    // A session over midnight comes as a slice per day: each block has the slice's dates, the session's id
    // and notes, and every pause of the session.
    void sessionOverMidnight()
    {
        CalendarCategories categories;
        const QDateTime start = date(time("22:00"));
        const QDateTime midnight = date(day + 24 * 3600 * 1000);
        // One pause lies on the first day, one spans midnight from 23:59 to 00:01, and one lies on
        // the second day. Filtering or clipping pauses to the slice would therefore show up on
        // either day.
        const QList<SessionMeta> meta = {
            {SessionMetaType::PAUSE, start.addSecs(600), start.addSecs(900)},
            {SessionMetaType::PAUSE, midnight.addSecs(-60), midnight.addSecs(60)},
            {SessionMetaType::PAUSE, midnight.addSecs(1800), midnight.addSecs(2400)},
        };
        const SessionTaskStruct task{QStringLiteral("S1"),
                                     QStringLiteral("Write"),
                                     QStringLiteral("notes"),
                                     start,
                                     midnight.addSecs(3600),
                                     SessionTaskType::fullFocus,
                                     writingId,
                                     meta};
        // The first slice stops one second before midnight and the second starts at midnight,
        // while both carry the whole task.
        const QList<BreakdownDayWrapper<SessionTaskStruct>> days = {{start, midnight.addSecs(-1), task},
                                                                    {midnight, task.endDate, task}};
        for (int i = 0; i < 2; ++i) {
            const auto grouped = convertSessionTaskToGrouped({days[i]}, 120, *categories.service);
            QCOMPARE(grouped.size(), 1);
            QCOMPARE(grouped[0].id, QStringLiteral("S1"));
            QCOMPARE(grouped[0].items.size(), 1);
            const NewCalendarItemModel& block = grouped[0].items[0];
            QCOMPARE(block.id, task.id);
            QCOMPARE(block.startDate, days[i].startDate);
            QCOMPARE(block.endDate, days[i].endDate);
            QCOMPARE(block.notes, task.notes);
            QCOMPARE(block.meta, meta);
            QCOMPARE(block.pauses().size(), 3);
            QVERIFY(!block.isResizing);
            QCOMPARE(block.calendarHeight, 120.0);
            QCOMPARE(block.projectService, categories.service.get());
            // get_if returns null when the variant holds another alternative, so the check has to
            // come before the pointer is used.
            const auto* session = std::get_if<NewCalendarItemModel::Session>(&block.variant);
            QVERIFY(session);
            QCOMPARE(session->task, task);
        }
    }

    // An event's block: the slice's dates, the event's id and notes, no pauses.
    void eventBlock()
    {
        CalendarCategories categories;
        const EventCalendarDomain event{
            QStringLiteral("E1"),
            QStringLiteral("Review"),
            QStringLiteral("room 4"),
            date(time("08:00")),
            date(time("18:00")),
            false,
            CalendarDomain{QStringLiteral("C1"), QStringLiteral("Team"), {}, true}};
        // The slice runs 09:00 to 17:00 inside an event of 08:00 to 18:00, so a block that took
        // its dates from the event would fail.
        const auto grouped = convertCalendarToGrouped({{date(time("09:00")), date(time("17:00")), event}}, 90,
                                                      *categories.service);
        QCOMPARE(grouped.size(), 1);
        const NewCalendarItemModel& block = grouped[0].items[0];
        QCOMPARE(block.id, event.id);
        QCOMPARE(block.startDate, date(time("09:00")));
        QCOMPARE(block.endDate, date(time("17:00")));
        QCOMPARE(block.notes, event.notes);
        QVERIFY(block.meta.isEmpty());
        QVERIFY(!block.isResizing);
        QCOMPARE(block.calendarHeight, 90.0);
        const auto* calendar = std::get_if<NewCalendarItemModel::Calendar>(&block.variant);
        QVERIFY(calendar);
        QCOMPARE(calendar->event.title, event.title);
        QCOMPARE(calendar->event.calendar.title, event.calendar.title);
    }

    // Over random days, some before 1970, with inverted and zero-length slices: the groups hold every slice
    // once, in the order given; inside a group each block starts before an earlier member ends, and each
    // group starts where no earlier member reaches.
    void randomDaysArePartitionedByTheRule()
    {
        CalendarCategories categories;
        // The fixed seed lets a failing round be repeated.
        QRandomGenerator random(84);
        for (int round = 0; round < 500; ++round) {
            // Starts fall within eight hours of the origin, so with the second origin they run
            // from three hours before 1970 to five hours after it.
            const qint64 origin = random.bounded(2) ? day : -3 * 3600 * 1000;
            QList<Interval> intervals;
            const int count = random.bounded(40);
            for (int i = 0; i < count; ++i) {
                const qint64 start = origin + random.bounded(8 * 3600) * 1000 + random.bounded(1000);
                // Ranges from -600,000 to 4,799,999 ms, which makes some slices end before they
                // start.
                const qint64 length = (random.bounded(5400) - 600) * 1000 + random.bounded(1000);
                // The trailing dash keeps joined ids distinct: "1-" and "2-" give "1-2-", which
                // cannot be mistaken for "12-".
                intervals.append({QString::number(i) + u'-', start, start + length});
            }
            const auto grouped =
                convertSessionTaskToGrouped(sessionSlices(intervals), 60, *categories.service);

            // Counts through the input across all groups, so comparing ids at this position
            // catches lost, repeated and reordered slices.
            int next = 0;
            for (int g = 0; g < grouped.size(); ++g) {
                const GroupedCalendarItemModel& group = grouped[g];
                QVERIFY(!group.items.isEmpty());
                QString id;
                std::optional<qint64> latestEnd; // of the slices before, back to the group's first
                for (int m = 0; m < group.items.size(); ++m, ++next) {
                    const NewCalendarItemModel& block = group.items[m];
                    QCOMPARE(block.id, intervals[next].id);
                    id += block.id;
                    // For a group's first block, latestEnd still holds the previous group's value,
                    // which proves the split was due. It is empty only for the very first slice,
                    // where next > 0 keeps it from being read. Rounding the start changes nothing,
                    // since a whole second is after a time exactly when it is after that time
                    // rounded down.
                    const bool overlapsEarlier = next > 0 && *latestEnd > floorSeconds(intervals[next].start);
                    QCOMPARE(overlapsEarlier, m > 0);
                    const qint64 end = floorSeconds(intervals[next].end);
                    // Starts afresh with each group; within a group the maximum keeps a long early
                    // block counting after shorter ones.
                    latestEnd = m == 0 ? end : std::max(*latestEnd, end);
                }
                QCOMPARE(group.id, id);
            }
            // Catches slices missing from the end of the list, which the loop above would not
            // notice.
            QCOMPARE(next, intervals.size());
        }
    }
};

// The Q_OBJECT class is defined in a source file, so moc's output is included below, after the
// class it describes.
KAIRU_CALENDAR_TEST_MAIN(TestConvertToGrouped)
#include "test_converttogrouped.moc"
