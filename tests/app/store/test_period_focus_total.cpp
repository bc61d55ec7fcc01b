/*
 * Tests the pause seconds kept on each session row and the focus totals worked out from them.
 * Random stores compare periodFocusTotal with a slower reference that cuts each record into day
 * pieces, and fixed sessions pin exact values after adds and edits. The fill for rows without a
 * stored total is run in chunks, on a worker, and with a write failing at each possible place. Raw
 * SQL through run() creates the old or damaged rows that these tests need. Days are local ones, so
 * main() fixes the time zone before anything runs.
 */
#include "SessionStoreFixture.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/PeriodFocusTotal.h"
#include "app/store/SessionPauseTotalFill.h"
#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/StoreWorker.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <ctime>

using namespace kairu;
using namespace kairu::test;

namespace {

// Berlin's clocks change on 31 March and 27 October 2024; the random stores gather around both.
const QDateTime kSpring = QDateTime(QDate(2024, 3, 24), QTime(0, 0));
// Adding up to 13 days reaches 2 November, so the change on the 27th lies well inside the range.
const QDateTime kAutumn = QDateTime(QDate(2024, 10, 20), QTime(0, 0));

// The total of the records the range query finds, cut into day pieces: what the store answered before it
// kept pause seconds.
double dayPieceTotal(const BaseSessionTaskCoreDataRepository& repo, const QDateTime& from,
                     const QDateTime& to)
{
    return BaseSessionTaskCoreDataRepository::totalFocusSecond(repo.getSessionTaskIntersectingRange(from, to),
                                                               from, to);
}

// The two totals add the same seconds in different order, so they may differ by rounding. The
// tolerance is relative to b, the expected value: 36000 seconds allow 0.036. Below one second it
// stays at 0.000001, so an expected 0 still has some room.
bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

// Reads through the given context, so it also sees writes not saved yet, which
// storedTotalFollowsWrites relies on. The value stays invalid if no row has the id.
QVariant storedPauseSecond(Context& context, const QString& id)
{
    QVariant value;
    (void)context.select(u"SELECT pauseSecond FROM SessionTask WHERE id = ?"_qs, {id},
                         [&](const QSqlQuery& row) { value = row.value(0); });
    return value;
}

// Changes rows past the repository, so nothing recomputes pauseSecond and a test can leave a row
// stale or empty on purpose. A failed change is not saved, and either failure gives false.
bool run(Context& context, const QString& sql, const QVariantList& arguments = {})
{
    return context.change(SessionTask::entityName(), sql, arguments).has_value() &&
           context.save().has_value();
}

// Picks a day from 0 to 13 days after the given one, then favours its edges: one draw in six is
// midnight itself and one in six lies at most 1.5 seconds before the next midnight, where day
// cutting goes wrong most easily.
QDateTime randomInstant(QRandomGenerator& random, const QDateTime& around)
{
    const QDateTime day = around.addDays(random.bounded(14));
    switch (random.bounded(6)) {
    case 0:
        return day; // a local midnight
    case 1:
        return day.addDays(1).addMSecs(-random.bounded(1500)); // the last moments of a day
    default:
        // Adds elapsed time, not clock time: on the 23-hour day in March a large draw lands in the
        // following day.
        return day.addMSecs(random.bounded(86'400'000));
    }
}

// Builds a session from the generator alone, so the same seed gives the same store. About one in
// ten ends before it starts and one in ten lasts from 26 to about 37 hours; the others stay under
// three hours.
SessionTaskStruct randomSession(QRandomGenerator& random, int index)
{
    static const QList<SessionTaskType> types{SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                              SessionTaskType::endEarly, SessionTaskType::rest,
                                              SessionTaskType::pause};
    SessionTaskStruct task;
    task.id = u"s"_qs + QString::number(index);
    task.type = types[random.bounded(types.size())];
    task.startDate = randomInstant(random, random.bounded(2) ? kSpring : kAutumn);
    const int shape = random.bounded(10);
    if (shape == 0)
        task.endDate = task.startDate.addSecs(-600); // inverted
    else if (shape == 1)
        task.endDate = task.startDate.addSecs(26 * 3600 + random.bounded(40'000)); // over a whole day
    else
        task.endDate = task.startDate.addMSecs(random.bounded(3 * 3'600'000));
    const int pauses = random.bounded(4);
    for (int i = 0; i < pauses; ++i) {
        // Inside, overlapping an edge, outside or inverted, as stored pause lists can be.
        const QDateTime start = task.startDate.addSecs(random.bounded(-3600, 4 * 3600));
        // The length runs from -300 to 2399 seconds, so some pauses end before they start, and
        // pauses of one session may overlap each other.
        const QDateTime end = start.addSecs(random.bounded(-300, 2400));
        task.meta.append(SessionMeta{SessionMetaType::PAUSE, start, end});
    }
    return task;
}

} // namespace

class TestPeriodFocusTotal : public QObject
{
    Q_OBJECT

private:
    // The repository refers to the fixture's context and to the clock, so it is declared last and
    // cleanup() drops it before the fixture.
    std::unique_ptr<SessionStoreFixture> m_fixture;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<BaseSessionTaskCoreDataRepository> m_repo;

    Context& context() { return *m_fixture->context; }

private Q_SLOTS:
    // QtTest calls this before each test and each data row, so every seed starts with an empty
    // store.
    void init()
    {
        m_fixture = std::make_unique<SessionStoreFixture>();
        // Later than the end of any random session, the last of which can reach 4 November.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 11, 5), QTime(12, 0)));
        m_repo = std::make_unique<BaseSessionTaskCoreDataRepository>(context(), *m_clock);
    }

    void cleanup()
    {
        m_repo.reset();
        m_fixture.reset();
    }

    // Over random stores the sums give what cutting every record into day pieces gives: sessions across
    // midnight and across the clock changes, pauses inside, outside, overlapping or inverted, breaks, pause
    // lists that do not decode and rows the fill has not reached yet.
    void equalsTheDayPieceTotal_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make a failure repeatable.
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void equalsTheDayPieceTotal()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        for (int i = 0; i < 400; ++i)
            QVERIFY(m_repo->add(randomSession(random, i), u"1"_qs));
        QVERIFY(context().save());
        // Pause lists that do not decode come from stores older than the stored totals: the fill gives them.
        QVERIFY(
            run(context(),
                u"UPDATE SessionTask SET meta = x'7b6e6f74', pauseSecond = NULL WHERE rowid % 11 = 0"_qs));
        // Walks the table by rowid: each chunk starts after the last row of the one before, and a
        // chunk of no rows ends the loop.
        for (qint64 after = 0;;) {
            auto filled = SessionPauseTotalFill::fillChunk(context(), after);
            QVERIFY(filled);
            if (filled->rows == 0)
                break;
            after = filled->lastRowid;
        }
        // Done after the loop, which would otherwise fill these rows again. A rowid such as 77, a
        // multiple of 7 and 11, now has neither a readable list nor a stored total.
        QVERIFY(run(context(), u"UPDATE SessionTask SET pauseSecond = NULL WHERE rowid % 7 = 0"_qs));
        // No fixed value is expected for a missing or unknown type; both ways of counting only
        // have to treat it alike.
        QVERIFY(run(context(), u"UPDATE SessionTask SET type = NULL WHERE rowid % 13 = 0"_qs));
        QVERIFY(run(context(), u"UPDATE SessionTask SET type = 'someday' WHERE rowid % 17 = 0"_qs));

        for (int i = 0; i < 60; ++i) {
            const QDateTime from = randomInstant(random, i % 2 ? kSpring : kAutumn).addDays(-3);
            // From one day before the start to almost twenty days after it, so some windows are
            // reversed and others run across a clock change.
            const QDateTime to = from.addMSecs(random.bounded(qint64(-86'400'000), qint64(20 * 86'400'000)));
            const double expected = dayPieceTotal(*m_repo, from, to);
            const double actual = periodFocusTotal(*m_repo, from, to);
            if (!nearlyEqual(actual, expected))
                QFAIL(qPrintable(u"%1 to %2: %3, not %4"_qs
                                     .arg(from.toString(Qt::ISODateWithMs), to.toString(Qt::ISODateWithMs))
                                     .arg(actual, 0, 'f', 3)
                                     .arg(expected, 0, 'f', 3)));
        }
    }

    // A window that ends before it starts, or within the day it starts, holds no whole day.
    void emptyWindowsTotalZero()
    {
        const QDate day(2024, 1, 1);
        QVERIFY(m_repo->add(sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T10:00:00Z"), u"1"_qs));
        QCOMPARE(periodFocusTotal(*m_repo, day.addDays(1).startOfDay(), day.addDays(-1).startOfDay()), 0.0);
        // The session lies inside this window, but the day is not complete at 23:00, so it counts
        // nothing. The next line ends at midnight and gets the full hour.
        QCOMPARE(periodFocusTotal(*m_repo, day.startOfDay(), QDateTime(day, QTime(23, 0))), 0.0);
        QCOMPARE(periodFocusTotal(*m_repo, day.startOfDay(), day.addDays(1).startOfDay()), 3600.0);
    }

    // Every write keeps the pause seconds of the row's own dates.
    void storedTotalFollowsWrites()
    {
        SessionTaskStruct task =
            sessionTask(u"a"_qs, "2024-01-01T09:00:00Z", "2024-01-01T10:00:00Z", SessionTaskType::fullFocus,
                        {pause("2024-01-01T09:10:00Z", "2024-01-01T09:20:00Z"),
                         pause("2024-01-01T09:50:00Z", "2024-01-01T10:10:00Z"),
                         pause("2024-01-01T11:00:00Z", "2024-01-01T10:30:00Z")});
        QVERIFY(m_repo->add(task, u"1"_qs));
        // The first pause gives 600 seconds, the second is cut at the session's end and gives 600
        // of its 1200, and the third ends before it starts and gives 0.
        QCOMPARE(storedPauseSecond(context(), u"a"_qs), QVariant(1200.0));

        TemporarySessionTaskStructOptional edit;
        edit.id = u"a"_qs;
        edit.endDate = at("2024-01-01T09:55:00Z");
        QVERIFY(m_repo->update(edit, u"2"_qs));
        // With the end at 09:55 the second pause keeps only 300 seconds: 600 + 300.
        QCOMPARE(storedPauseSecond(context(), u"a"_qs), QVariant(900.0));

        // The remote commit's field-wise edit.
        edit.endDate.reset();
        edit.startDate = at("2024-01-01T09:15:00Z");
        QVERIFY(m_repo->updateFields(edit, u"1"_qs));
        // The first pause now counts from 09:15 to 09:20, so 300 + 300. Had the end gone back to
        // 10:00, this would be 900.
        QCOMPARE(storedPauseSecond(context(), u"a"_qs), QVariant(600.0));

        // A pause list that cannot be stored counts no pauses.
        task.id = u"b"_qs;
        // The pause has no start date. The row still gets 0 and not NULL, so it does not look like
        // one the fill has yet to reach.
        task.meta = {SessionMeta{SessionMetaType::PAUSE, QDateTime(), at("2024-01-01T09:20:00Z")}};
        QVERIFY(m_repo->add(task, u"1"_qs));
        QCOMPARE(storedPauseSecond(context(), u"b"_qs), QVariant(0.0));
    }

    // The fill gives old rows what a write would have given them, also when run on the worker.
    void fillReachesEveryOldRow()
    {
        QRandomGenerator random(7);
        for (int i = 0; i < 50; ++i)
            QVERIFY(m_repo->add(randomSession(random, i), u"1"_qs));
        QVERIFY(context().save());
        QVERIFY(run(context(), u"UPDATE SessionTask SET meta = x'00' WHERE rowid = 3"_qs));
        QVERIFY(run(context(), u"UPDATE SessionTask SET startDate = NULL WHERE rowid = 4"_qs));
        // Has to be read before the totals are cleared below. Rows 3 and 4 are expected at 0,
        // because an unreadable pause list or a missing start leaves no pause to count.
        QMap<QString, QVariant> written;
        (void)context().select(
            u"SELECT id, CASE WHEN rowid IN (3, 4) THEN 0.0 ELSE pauseSecond END "
            u"FROM SessionTask"_qs,
            {}, [&](const QSqlQuery& row) { written[row.value(0).toString()] = row.value(1); });
        QVERIFY(run(context(), u"UPDATE SessionTask SET pauseSecond = NULL"_qs));

        StoreWorker worker(m_fixture->store);
        auto done = SessionPauseTotalFill::run(worker, 8);
        QTRY_VERIFY(done.isFinished());
        // The two damaged rows are counted as well, so the fill does not pass them over.
        QCOMPARE(done.result(), SessionPauseTotalFill::Result(50));
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            QCOMPARE(storedPauseSecond(context(), it.key()).toDouble(), it.value().toDouble());
    }

    // A failure at any write of the fill leaves each chunk wholly old or wholly filled, and a later run
    // finishes the rest.
    void fillFailureLeavesWholeChunks()
    {
        const int rows = 10;
        const int chunk = 4;
        // Each round starts from a new file and lets a later write fail. The first round in which
        // no fault is hit has gone past the last write and ends the test.
        for (int failAt = 1;; ++failAt) {
            auto faults = std::make_shared<FaultInjector>();
            QTemporaryDir dir;
            const QString path = dir.filePath(u"Kairu.sqlite"_qs);
            // Declared outside the block because it is compared again after the store is closed
            // and reopened.
            QList<double> expected;
            {
                auto store =
                    *ObjectStore::open(path, kairuStoreSchema(), {std::chrono::milliseconds(5000), faults});
                Context writer(store);
                BaseSessionTaskCoreDataRepository repo(writer, *m_clock);
                for (int i = 0; i < rows; ++i) {
                    SessionTaskStruct task = sessionTask(u"s"_qs + QString::number(i), "2024-01-01T09:00:00Z",
                                                         "2024-01-01T10:00:00Z");
                    // The pauses last one to ten minutes, so each row has its own total and a
                    // value written to the wrong row would show.
                    task.meta = {SessionMeta{SessionMetaType::PAUSE, task.startDate,
                                             task.startDate.addSecs(60 * (i + 1))}};
                    expected << 60.0 * (i + 1);
                    QVERIFY(repo.add(task, u"1"_qs));
                }
                QVERIFY(writer.save());
                QVERIFY(run(writer, u"UPDATE SessionTask SET pauseSecond = NULL"_qs));

                // Armed only now, so the rows above are stored without trouble and the fault falls
                // on the fill.
                faults->failAt(failAt,
                               {StoreError{StoreError::Kind::failed, u"disk full"_qs}, failAt % 2 == 0});
                qint64 after = 0;
                bool failed = false;
                for (;;) {
                    auto filled = SessionPauseTotalFill::fillChunk(writer, after, chunk);
                    if (!filled) {
                        failed = true;
                        break;
                    }
                    if (filled->rows == 0)
                        break;
                    after = filled->lastRowid;
                }
                const bool injected = faults->injected() > 0;
                // The checks below use the same store and must not run into the fault.
                faults->disarm();
                // A refused checkpoint after a chunk's save fails nothing.
                QVERIFY(!failed || injected);

                QList<QVariant> stored;
                (void)writer.select(u"SELECT pauseSecond FROM SessionTask ORDER BY rowid"_qs, {},
                                    [&](const QSqlQuery& row) { stored << row.value(0); });
                QCOMPARE(stored.size(), rows);
                // Ten rows in chunks of four give rows 0 to 3, 4 to 7 and 8 to 9. The first row of
                // each tells whether its chunk was filled, and the rest have to agree with it.
                for (int first = 0; first < rows; first += chunk) {
                    const bool filled = !stored[first].isNull();
                    for (int i = first; i < std::min(rows, first + chunk); ++i) {
                        QCOMPARE(!stored[i].isNull(), filled);
                        if (filled)
                            QCOMPARE(stored[i].toDouble(), expected[i]);
                    }
                }
                if (!injected)
                    return; // every write has failed once
            }
            // The next start goes on from the rows still missing their total.
            auto store = *ObjectStore::open(path, kairuStoreSchema());
            Context reopened(store);
            // Starts from 0, as a new process does not know how far the last one got; the missing
            // totals in the rows carry that progress.
            qint64 after = 0;
            for (;;) {
                auto filled = SessionPauseTotalFill::fillChunk(reopened, after, chunk);
                QVERIFY(filled);
                if (filled->rows == 0)
                    break;
                after = filled->lastRowid;
            }
            QList<double> stored;
            (void)reopened.select(u"SELECT pauseSecond FROM SessionTask ORDER BY rowid"_qs, {},
                                  [&](const QSqlQuery& row) { stored << row.value(0).toDouble(); });
            // Compares the whole table, so chunks filled before the failure must have kept their
            // values too.
            QCOMPARE(stored, expected);
        }
    }
};

int main(int argc, char** argv)
{
    // Set before the application and the tests exist, because midnights and day lengths follow the
    // local zone. The tzset() call makes the C library take up the new value.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestPeriodFocusTotal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_period_focus_total.moc"
