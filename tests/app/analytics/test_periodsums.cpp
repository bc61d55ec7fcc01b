/*
 * Checks the period sums read through a store worker against the same figures worked out in memory
 * from day-overlap lists. Random sessions around clock changes are stored, altered by SQL and read
 * both ways, then compared as sums, as summaries under random filters and as a focus total.
 * Smaller tests pin the session list's order, periods that hold nothing, and the answer when a
 * read step fails. The time zone is state of the whole process, so it is set before local dates
 * are built and put back after each test.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"
#include "app/analytics/GenerateStatisticSummary.h"
#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"
#include "app/analytics/PeriodSums.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/PeriodFocusTotal.h"
#include "app/store/SessionPauseTotalFill.h"
#include "app/store/SessionStoreFixture.h"
#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/StoreWorker.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <tuple>

using namespace kairu;
using namespace kairu::test;
using namespace kairu::testing;

namespace {

// Each zone's two clock changes of 2024: Berlin moves by an hour, Lord Howe by half an hour.
struct Zone
{
    QByteArray name;
    // The day the clocks go forward, shorter than 24 hours. In the southern zones it falls later
    // in the year than the autumn date.
    QDate spring;
    QDate autumn;
};

// tzset makes the C library read TZ again; without it, local times could still follow the zone
// used before. The change holds for the whole process, hence the reset in cleanup().
void useZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

// True only when both the statement and the save succeed; a failed statement is not followed by a
// save.
bool run(Context& context, const QString& sql)
{
    return context.change(SessionTask::entityName(), sql, {}).has_value() && context.save().has_value();
}

// Takes a day from 10 before to 13 after the given one, as the upper bound is exclusive. One draw
// in six gives the day's very start and one in six its last 1.5 seconds, since mistakes in cutting
// sessions by day show at those edges.
QDateTime randomInstant(QRandomGenerator& random, const QDate& around)
{
    const QDate day = around.addDays(random.bounded(-10, 14));
    switch (random.bounded(6)) {
    case 0:
        return day.startOfDay(); // a local midnight
    case 1:
        // Counting back from the next day's start works for days of any length. An offset of 0
        // lands on that next start itself.
        return day.addDays(1).startOfDay().addMSecs(-random.bounded(1500)); // the last moments of a day
    default:
        // The offset is elapsed time, not a clock reading: on a 23-hour day a draw above 23 hours
        // runs into the next day, and on a 25-hour day the last hour is not reached.
        return day.startOfDay().addMSecs(random.bounded(86'400'000));
    }
}

// Sessions across midnights and clock changes, of every type, with names in several letter cases, unknown
// and missing categories, notes now and then, equal starts, and pauses inside, at the ends, across midnight,
// overlapping and inverted.
QList<SessionTaskStruct> randomSessions(QRandomGenerator& random, const Zone& zone, int count)
{
    static const QList<SessionTaskType> types{SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                              SessionTaskType::endEarly, SessionTaskType::rest,
                                              SessionTaskType::pause};
    static const QStringList names{u"Write"_qs, u"write"_qs, u"WRITE"_qs, u"Read"_qs,
                                   QString(),   u"Ärger"_qs, u"ärger"_qs};
    static const QStringList projects{u"work"_qs, u"read"_qs, u"old"_qs, u"gone"_qs, QString()};
    QList<SessionTaskStruct> sessions;
    for (int i = 0; i < count; ++i) {
        // The padding to four digits keeps the text order of ids equal to their number order: for
        // 400 sessions they run from s0400 down to s0001.
        SessionTaskStruct task;
        // Ids fall as rows are written, so no order of rows stands in for the order of ids.
        task.id = u"s%1"_qs.arg(count - i, 4, 10, QLatin1Char('0'));
        task.type = types[random.bounded(types.size())];
        task.name = names[random.bounded(names.size())];
        task.projectId = projects[random.bounded(projects.size())];
        if (random.bounded(4) == 0)
            task.notes = u"noted"_qs;
        // The first session has no earlier one to copy from, so the empty check must come before
        // the draw of an index.
        if (!sessions.isEmpty() && random.bounded(6) == 0) {
            // An equal start, now and then of a session summed alike.
            const SessionTaskStruct& other = sessions[random.bounded(sessions.size())];
            task.startDate = other.startDate;
            if (random.bounded(2) == 0)
                std::tie(task.name, task.projectId, task.type) =
                    std::tie(other.name, other.projectId, other.type);
        } else
            task.startDate = randomInstant(random, random.bounded(2) ? zone.spring : zone.autumn);
        switch (random.bounded(12)) {
        case 0:
            task.endDate = task.startDate.addSecs(-600); // inverted
            break;
        case 1:
            // 26 hours is longer than even a 25-hour day, so such a session crosses at least one
            // day boundary; with up to 11 more hours it can cross two.
            task.endDate = task.startDate.addSecs(26 * 3600 + random.bounded(40'000)); // over a whole day
            break;
        case 2:
            task.endDate = task.startDate; // no length
            break;
        default:
            task.endDate = task.startDate.addMSecs(random.bounded(4 * 3'600'000));
        }
        const int pauses = random.bounded(4);
        for (int p = 0; p < pauses; ++p) {
            // One pause in five starts exactly with its session. The others start from an hour
            // before it to five hours after, so they can lie partly or wholly outside it.
            const QDateTime start = random.bounded(5) == 0
                                        ? task.startDate
                                        : task.startDate.addSecs(random.bounded(-3600, 5 * 3600));
            // One pause in five ends with the session wherever it started, which may leave it
            // inverted; the others run from five minutes backwards to almost 40 minutes forwards.
            const QDateTime end =
                random.bounded(5) == 0 ? task.endDate : start.addSecs(random.bounded(-300, 2400));
            task.meta.append(SessionMeta{SessionMetaType::PAUSE, start, end});
        }
        sessions.append(task);
    }
    return sessions;
}

// A period and the one before it share a bound: the previous runs from prevStart to start, so
// three instants describe both.
struct Period
{
    QString name;
    QDateTime start;
    QDateTime end;
    QDateTime prevStart;
};

// The bounds the analytics screens ask for, around the zone's clock changes.
QList<Period> periodsAround(QRandomGenerator& random, const Zone& zone)
{
    // Gives nine periods: four around each of the two clock changes and one of 365 days that
    // contains both.
    QList<Period> periods;
    for (const QDate& change : {zone.spring, zone.autumn}) {
        // addDays keeps the clock time, so a day or week over a clock change is not a whole
        // multiple of 24 hours. Adding seconds instead would move the bound off the day's start.
        const QDateTime day = change.addDays(random.bounded(-3, 3)).startOfDay();
        periods.append({u"day"_qs, day, day.addDays(1), day.addDays(-1)});
        // dayOfWeek runs from 1 for Monday to 7 for Sunday. For Sunday 31 March 2024 this adds 1 -
        // 7 = -6 days and gives Monday 25 March.
        const QDate monday = change.addDays(1 - change.dayOfWeek());
        const QDateTime week = monday.startOfDay();
        periods.append({u"week"_qs, week, week.addDays(7), week.addDays(-7)});
        const QDateTime month = QDate(change.year(), change.month(), 1).startOfDay();
        periods.append({u"month"_qs, month, month.addMonths(1), month.addMonths(-1)});
        // A window that starts and ends within days, as the day header's are.
        const QDateTime seven =
            change.addDays(random.bounded(-6, 1)).startOfDay().addSecs(random.bounded(86'400));
        periods.append({u"7 days"_qs, seven, seven.addDays(7), seven.addDays(-7)});
    }
    // 2024 has 366 days, so this window ends on 2 January 2025. The random sessions all lie in
    // 2024 and after this start, which leaves the previous period without any and so covers the
    // comparison with an empty past.
    const QDateTime year = QDate(2024, 1, 3).startOfDay();
    periods.append({u"365 days"_qs, year, year.addDays(365), year.addDays(-365)});
    return periods;
}

// One filter in three hides nothing. Otherwise each type and each listed project is hidden with a
// chance of one in four, so several conditions often act together, and one such filter in five
// keeps only sessions with notes.
AnalyticsFilter randomFilter(QRandomGenerator& random)
{
    static const QList<SessionTaskType> types{SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                              SessionTaskType::endEarly, SessionTaskType::rest,
                                              SessionTaskType::pause};
    static const QStringList projects{u"work"_qs, u"read"_qs, u"gone"_qs, QString(), REST_KEY};
    AnalyticsFilter filter;
    if (random.bounded(3) == 0)
        return filter;
    for (const SessionTaskType type : types)
        if (random.bounded(4) == 0)
            filter.sessionTaskTypeToHide.insert(type);
    for (const QString& project : projects)
        if (random.bounded(4) == 0)
            filter.projectIdsToHide.insert(project);
    filter.notesOnly = random.bounded(5) == 0;
    return filter;
}

// The day-overlap list in the live query's order: by start, equal starts by id.
QList<SessionTaskStruct> overlapList(const BaseSessionTaskCoreDataRepository& repo, const QDateTime& from,
                                     const QDateTime& to)
{
    QList<SessionTaskStruct> list = repo.getSessionTaskIntersectingRange(from, to);
    // Ids are unique within a store, so start and id together give one definite order, whatever
    // order the repository returned the rows in.
    std::sort(list.begin(), list.end(), [](const SessionTaskStruct& a, const SessionTaskStruct& b) {
        return std::tie(a.startDate, a.id) < std::tie(b.startDate, b.id);
    });
    return list;
}

// Puts sums in order by the values that tell one group from another, so that two lists can be
// compared place by place without regard to the order they were built in. It works on its own copy
// and leaves the caller's list as it was.
QList<DayPieceSum> sorted(QList<DayPieceSum> sums)
{
    std::sort(sums.begin(), sums.end(), [](const DayPieceSum& a, const DayPieceSum& b) {
        return std::tuple(a.dayIndex, a.projectId, int(a.type), a.intentionKey, int(a.dayOfTime)) <
               std::tuple(b.dayIndex, b.projectId, int(b.type), b.intentionKey, int(b.dayOfTime));
    });
    return sums;
}

// Spells out a sum for failure messages. Each arg call fills the lowest markers still open, so the
// calls must keep the order of the text: the day index takes %1, the four strings %2 to %5, and
// the final pair %10 and %11.
QString describe(const DayPieceSum& sum)
{
    return u"day %1 %2 %3 %4 %5: %6 ms (%7 span), %8 pieces, %9 sessions, first %10 %11"_qs.arg(sum.dayIndex)
        .arg(sum.projectId, toString(sum.type), sum.intentionKey, toString(sum.dayOfTime))
        .arg(sum.millisecondsMinusPause)
        .arg(sum.spanMilliseconds)
        .arg(sum.pieceCount)
        .arg(sum.sessionCount)
        .arg(sum.firstId, sum.firstName);
}

// Empty when equal, else the first difference.
QString difference(const QList<DayPieceSum>& actual, const QList<DayPieceSum>& expected)
{
    const QList<DayPieceSum> a = sorted(actual);
    const QList<DayPieceSum> e = sorted(expected);
    // Runs to the longer of the two lengths, so a missing or surplus sum is reported as well, with
    // "none" on the side that has run out.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        // The length checks must come first, as they keep a[i] and e[i] from being read past the
        // end.
        if (i >= a.size() || i >= e.size() || !(a[i] == e[i]))
            return u"sum %1: %2 instead of %3"_qs.arg(i).arg(i < a.size() ? describe(a[i]) : u"none"_qs,
                                                             i < e.size() ? describe(e[i]) : u"none"_qs);
    }
    return {};
}

// The tolerance grows with b, the expected value: for 7200 seconds it is 0.0072, and for anything
// up to 1 it stays at 0.000001, so an expected 0 still leaves some room.
bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

// Keeps the event loop running while it waits, up to 20 seconds. A timeout ends the process,
// because result() on an unfinished future would block with no limit.
template <class T> T waitFor(const QFuture<T>& future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20'000))
        qFatal("the worker did not answer");
    return future.result();
}

// Counts the failures the reads log, from whichever thread.
class FailureLog
{
public:
    // s_current is set in the body, when the mutex and the counter already exist. A message that
    // arrives between installing the handler and this assignment finds a null pointer and is not
    // counted.
    FailureLog() : m_previous(qInstallMessageHandler(&FailureLog::handle)) { s_current = this; }
    ~FailureLog()
    {
        // The old handler goes back before the pointer is cleared, so new messages no longer come
        // here.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    int count() const
    {
        QMutexLocker lock(&m_mutex);
        return m_count;
    }

private:
    // Counts only warnings with this exact prefix; if the reads worded their warning differently,
    // the count would stay 0. Messages are not passed to the previous handler, so they stay out of
    // the test output while a log is alive.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && message.startsWith(u"Failed to fetch data: "_qs) && s_current) {
            QMutexLocker lock(&s_current->m_mutex);
            ++s_current->m_count;
        }
    }
    // Qt's message handler is a plain function without a data argument, so the object has to be
    // reached through a static. That allows one live FailureLog at a time.
    static inline FailureLog* s_current = nullptr;
    QtMessageHandler m_previous;
    // Mutable so that count() can lock it while const.
    mutable QMutex m_mutex;
    int m_count = 0;
};

} // namespace

class TestPeriodSums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each data row too, also when a check has failed, so a row's zone
    // does not carry over into the next test.
    void cleanup() { useZone("Europe/Berlin"); }

    // Over random stores, the worker's sums are the day-overlap lists' summed pieces, the summary from them
    // is the one from the lists under any filter, and the fast focus total is their focus figure.
    void equalsTheSummaryOfTheOverlapLists_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("spring");
        QTest::addColumn<QDate>("autumn");
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make a failing row repeatable, and the row's name tells which seed to run
        // again. Three seeds in three zones give nine rows.
        for (quint32 seed : {1u, 2u, 3u}) {
            QTest::addRow("Berlin, seed %u", seed)
                << QByteArray("Europe/Berlin") << QDate(2024, 3, 31) << QDate(2024, 10, 27) << seed;
            QTest::addRow("Lord Howe, seed %u", seed)
                << QByteArray("Australia/Lord_Howe") << QDate(2024, 10, 6) << QDate(2024, 4, 7) << seed;
            // The clocks change at midnight: a day starting at 01:00, and one of 25 hours whose last hour
            // reads as the day before.
            QTest::addRow("Santiago, seed %u", seed)
                << QByteArray("America/Santiago") << QDate(2024, 9, 8) << QDate(2024, 4, 6) << seed;
        }
    }
    void equalsTheSummaryOfTheOverlapLists()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, spring);
        QFETCH(QDate, autumn);
        QFETCH(quint32, seed);
        // Must come before any local date is built below, since startOfDay depends on the zone in
        // force.
        useZone(zone);
        // The clocks really change in the zone set: a day of 23 or 23.5 hours.
        QVERIFY(spring.startOfDay().secsTo(spring.addDays(1).startOfDay()) < 86'400);

        const Zone where{zone, spring, autumn};
        // Sessions, periods and filters draw from this one generator in turn, so an added or
        // removed draw changes what each later step gets for the same seed.
        QRandomGenerator random(seed);
        SessionStoreFixture fixture;
        Context& context = *fixture.context;
        // Lies after the random sessions, which start by 10 November at the latest, but before the
        // end of the 365-day period.
        ManualClock clock(QDateTime(QDate(2024, 12, 1), QTime(12, 0)));
        BaseSessionTaskCoreDataRepository repo(context, clock);
        for (const SessionTaskStruct& task : randomSessions(random, where, 400))
            QVERIFY(repo.add(task, u"1"_qs));
        QVERIFY(context.save());
        // Pause lists that do not decode, as older stores hold, get their total from the fill; some rows lack
        // the total yet; types unknown or missing read as full focus.
        QVERIFY(
            run(context,
                u"UPDATE SessionTask SET meta = x'7b6e6f74', pauseSecond = NULL WHERE rowid % 11 = 0"_qs));
        // Each round goes on from the last rowid of the one before, and a chunk without rows ends
        // the loop. That check comes before lastRowid is used.
        for (qint64 after = 0;;) {
            auto filled = SessionPauseTotalFill::fillChunk(context, after);
            QVERIFY(filled);
            if (filled->rows == 0)
                break;
            after = filled->lastRowid;
        }
        // Has to follow the fill, which would otherwise supply these totals again and leave no row
        // without one. The divisors are different primes, so the changes also meet in single rows:
        // rowid 77 has both an undecodable list and no total.
        QVERIFY(run(context, u"UPDATE SessionTask SET pauseSecond = NULL WHERE rowid % 7 = 0"_qs));
        QVERIFY(run(context, u"UPDATE SessionTask SET type = NULL WHERE rowid % 13 = 0"_qs));
        QVERIFY(run(context, u"UPDATE SessionTask SET type = 'someday' WHERE rowid % 17 = 0"_qs));
        QVERIFY(
            run(context, u"UPDATE SessionTask SET projectId = NULL, name = NULL WHERE rowid % 19 = 0"_qs));

        // Created once the rows have their final shape, so that the worker and the repository read
        // the same data.
        StoreWorker worker(fixture.store);
        const ProjectSnapshot snapshot = categories();
        for (const Period& period : periodsAround(random, where)) {
            // One call gives two futures, one for the sums of both periods and one for the session
            // list, and each carries its own success or error. Both are checked before their
            // values are used.
            const auto reads = PeriodSums::read(worker, clock, period.start, period.end, period.prevStart);
            const PeriodSums::FiguresResult figures = waitFor(reads.figures);
            const PeriodSums::SessionsResult sessions = waitFor(reads.sessions);
            QVERIFY(figures);
            QVERIFY(sessions);

            // The expected side: the same two ranges, read as whole sessions and then cut and
            // summed in memory.
            const auto st = overlapList(repo, period.start, period.end);
            const auto prevSt = overlapList(repo, period.prevStart, period.start);
            const QString current = difference(
                figures->sums, sumDayPieces(toBreakdownDayWrapper(st, period.start, period.end, true),
                                            period.start.toLocalTime().date()));
            QVERIFY2(current.isEmpty(), qPrintable(period.name + u", this period's "_qs + current));
            // The previous sums are built from their own first local date, as this period's are
            // from theirs.
            const QString previous =
                difference(figures->prevSums,
                           sumDayPieces(toBreakdownDayWrapper(prevSt, period.prevStart, period.start, true),
                                        period.prevStart.toLocalTime().date()));
            QVERIFY2(previous.isEmpty(), qPrintable(period.name + u", the previous period's "_qs + previous));

            // The read takes no filter, so a single read per period serves four filters, and the
            // summary alone has to apply them.
            for (int i = 0; i < 4; ++i) {
                const AnalyticsFilter filter = randomFilter(random);
                const SessionStatisticSummary expected = generateStatisticSummary(
                    snapshot, st, prevSt, period.start, period.end, period.prevStart, filter);
                const SessionStatisticSummary actual =
                    generateStatisticSummary(snapshot, figures->sums, figures->prevSums, *sessions,
                                             period.start, period.end, period.prevStart, filter);
                // Compared first because a mismatch here prints two numbers, while the check of
                // the whole summary can only name the period.
                QCOMPARE(actual.filteredSt.size(), expected.filteredSt.size());
                QVERIFY2(actual == expected, qPrintable(period.name));
            }
            const double focus = getTotalFocusBreakAndMostActiveDay(figures->sums).totalFocusSecond;
            const double fast = periodFocusTotal(repo, period.start, period.end);
            // The fast total takes another route to a floating-point number, so it is held to a
            // tolerance and not to exact equality.
            QVERIFY2(nearlyEqual(fast, focus),
                     qPrintable(u"%1: %2, not %3"_qs.arg(period.name).arg(fast).arg(focus)));
        }
    }

    // The session list holds the sessions with a piece in the period, by start, equal starts by id, pauses
    // decoded; one starting exactly at the period's end is found by the range query yet has no piece.
    void sessionsWithAPieceInThePeriod()
    {
        SessionStoreFixture fixture;
        ManualClock clock(local(2024, 6, 1));
        BaseSessionTaskCoreDataRepository repo(*fixture.context, clock);
        const QDateTime start = local(2024, 5, 6);
        const QDateTime end = start.addDays(7);
        // "before" starts two hours ahead, lasts one and so ends before the period. "into" begins
        // half an hour ahead and reaches 30 minutes into it. "b" is stored ahead of "a" with the
        // same start, so the order of insertion would give the wrong answer.
        const QList<SessionTaskStruct> stored{
            sessionAt(u"before"_qs, start.addSecs(-7200), 60),
            sessionAt(u"into"_qs, start.addSecs(-1800), 60, u"work"_qs, u"Write"_qs,
                      SessionTaskType::fullFocus, {{10, 5}, {40, 5}}),
            sessionAt(u"b"_qs, start.addSecs(3 * 3600), 30),
            sessionAt(u"a"_qs, start.addSecs(3 * 3600), 30),
            sessionAt(u"at end"_qs, end, 30),
        };
        for (const SessionTaskStruct& task : stored)
            QVERIFY(repo.add(task, u"1"_qs));
        QVERIFY(fixture.context->save());
        StoreWorker worker(fixture.store);
        const auto sessions =
            waitFor(PeriodSums::read(worker, clock, start, end, start.addDays(-7)).sessions);
        QVERIFY(sessions);
        // By position in stored: "into" starts first, then "a" and "b" share a start and go by id.
        // "before" and "at end" are left out.
        QCOMPARE(*sessions, (QList<SessionTaskStruct>{stored[1], stored[3], stored[2]}));
    }

    // Equal or inverted bounds, and a period whose days all lie before its start, give nothing and no
    // failure.
    void emptyPeriods_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("prevStart");
        const QDateTime day = local(2024, 5, 6);
        QTest::newRow("equal bounds") << day << day << day;
        QTest::newRow("inverted") << day.addDays(1) << day << day.addDays(2);
        // The one stored session runs from 01:01 to 01:31, inside these bounds of 01:00 to 02:00.
        // The empty answer is therefore a matter of the day's start at 00:00 and not of missing
        // data.
        QTest::newRow("within one day") << day.addSecs(3600) << day.addSecs(7200) << day;
    }
    void emptyPeriods()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, prevStart);
        SessionStoreFixture fixture;
        ManualClock clock(local(2024, 6, 1));
        BaseSessionTaskCoreDataRepository repo(*fixture.context, clock);
        QVERIFY(repo.add(sessionAt(u"a"_qs, local(2024, 5, 6).addSecs(3600 + 60), 30), u"1"_qs));
        QVERIFY(fixture.context->save());
        StoreWorker worker(fixture.store);
        const auto reads = PeriodSums::read(worker, clock, start, end, prevStart);
        // The expected value is a success that holds empty figures, so an error answer fails here
        // as well.
        QCOMPARE(waitFor(reads.figures), PeriodSums::FiguresResult(PeriodSums::Figures{}));
        QCOMPARE(waitFor(reads.sessions), PeriodSums::SessionsResult(QList<SessionTaskStruct>{}));
    }

    // A failure at any read step answers the error and logs it; whatever succeeds is what an undisturbed read
    // gives, never an empty stand-in.
    void failureAtEachReadStepAnswersAnError()
    {
        QTemporaryDir dir;
        // Shared between the store and this test, which arms it and reads its count while the
        // store is in use.
        auto faults = std::make_shared<FaultInjector>();
        auto store = *ObjectStore::open(dir.filePath(u"Kairu.sqlite"_qs), kairuStoreSchema(),
                                        {std::chrono::milliseconds(5000), faults});
        ManualClock clock(local(2024, 6, 1));
        const QDateTime start = local(2024, 5, 6);
        {
            // The block ends the writing context and its repository before the worker starts to
            // read.
            Context writer(store);
            BaseSessionTaskCoreDataRepository repo(writer, clock);
            // A mix of cases: a session within a day and with a pause, one over midnight, one over
            // the period's start, one in the previous period alone, and one that loses its stored
            // pause total below.
            const QList<SessionTaskStruct> stored{
                sessionAt(u"same day"_qs, start.addSecs(9 * 3600), 50, u"work"_qs, u"Write"_qs,
                          SessionTaskType::fullFocus, {{10, 5}}),
                sessionAt(u"midnight"_qs, start.addDays(2).addSecs(-1800), 60),
                sessionAt(u"from before"_qs, start.addSecs(-1800), 60),
                sessionAt(u"previous"_qs, start.addDays(-3), 60),
                sessionAt(u"no total"_qs, start.addDays(4).addSecs(3600), 60),
            };
            for (const SessionTaskStruct& task : stored)
                QVERIFY(repo.add(task, u"1"_qs));
            QVERIFY(writer.save());
            QVERIFY(run(writer, u"UPDATE SessionTask SET pauseSecond = NULL WHERE id = 'no total'"_qs));
        }
        StoreWorker worker(store);
        // Read before any fault is armed, as the measure for the later rounds.
        const auto reference = PeriodSums::read(worker, clock, start, start.addDays(7), start.addDays(-7));
        const PeriodSums::FiguresResult goodFigures = waitFor(reference.figures);
        const PeriodSums::SessionsResult goodSessions = waitFor(reference.sessions);
        // Both sums must hold something, or the comparisons below could pass on empty results.
        QVERIFY(goodFigures && !goodFigures->sums.isEmpty() && !goodFigures->prevSums.isEmpty());
        // Four of the five: "previous" ends before the period, while "from before" reaches 30
        // minutes into it.
        QCOMPARE(goodSessions->size(), 4);

        // Each round moves the failure one step further, until a round ends with none injected;
        // only then have the reads run out of steps.
        for (int failAt = 1;; ++failAt) {
            // A fresh log for each round starts its count at 0 again.
            FailureLog log;
            faults->failAt(failAt, {StoreError{StoreError::Kind::failed, u"disk I/O error"_qs}});
            const auto reads = PeriodSums::read(worker, clock, start, start.addDays(7), start.addDays(-7));
            const PeriodSums::FiguresResult figures = waitFor(reads.figures);
            const PeriodSums::SessionsResult sessions = waitFor(reads.sessions);
            // Taken after both futures have finished, so the count covers the whole round.
            const int injected = faults->injected();
            faults->disarm();
            if (injected == 0) {
                // Here failAt is the first number past the last step, so a value above 5 means
                // that at least five rounds had a step to fail.
                QVERIFY(failAt > 5); // the figures read in several steps
                QCOMPARE(figures, goodFigures);
                QCOMPARE(sessions, goodSessions);
                QCOMPARE(log.count(), 0);
                break;
            }
            // Exactly one of the two answers fails: the error must neither disappear nor spread to
            // the other read.
            QCOMPARE(int(!figures) + int(!sessions), 1);
            QCOMPARE(log.count(), 1);
            if (figures)
                QCOMPARE(figures, goodFigures);
            else
                QCOMPARE(figures.error().message, u"disk I/O error"_qs);
            if (sessions)
                QCOMPARE(sessions, goodSessions);
        }
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestPeriodSums)

#include "test_periodsums.moc"
