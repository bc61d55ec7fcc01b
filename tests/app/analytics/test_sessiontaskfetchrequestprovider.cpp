/*
 * Tests that the provider lists the stored sessions overlapping a one-day window and keeps that
 * list current. Each test fills a fresh store through a repository, saves it, and then creates the
 * provider on the fixture's main context. The selection test compares ids and whole values; the
 * change test applies one change through either the main context or a StoreWorker's context and
 * counts the sessionsChanged signals. The program has its own main because the time zone is set
 * before the application object exists.
 */
#include "app/analytics/SessionTaskFetchRequestProvider.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/SessionStoreFixture.h"
#include "platform/objectstore/StoreWorker.h"

#include <QSignalSpy>
#include <QTest>
#include <ctime>
#include <functional>

using namespace kairu;
using namespace kairu::test;

namespace {

// The window: 10 May 2024, local midnight to local midnight.
const QDateTime kStart = QDateTime(QDate(2024, 5, 10), QTime(0, 0));
// Berlin's clocks do not change on this day, so the window is exactly kDay long and offsets from
// kStart can be written in plain milliseconds.
const QDateTime kEnd = kStart.addDays(1);

struct Span
{
    QString id;
    qint64 fromMs; // from the window's start
    qint64 toMs;
};

// Builds the same session from the same span each time, so a test can store it and later rebuild
// it as the expected value.
SessionTaskStruct spanSession(const Span& span)
{
    SessionTaskStruct task;
    task.id = span.id;
    task.name = u"Write"_qs;
    task.startDate = kStart.addMSecs(span.fromMs);
    task.endDate = kStart.addMSecs(span.toMs);
    return task;
}

// Keeps the order of the list, so comparing ids checks the sorting as well as the selection.
QStringList ids(const QList<SessionTaskStruct>& sessions)
{
    QStringList out;
    for (const SessionTaskStruct& session : sessions)
        out << session.id;
    return out;
}

constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 24 * kHour;

using Change = std::function<void(BaseSessionTaskCoreDataRepository&)>;

// Sets only the id; each caller then fills in the fields it wants to change.
TemporarySessionTaskStructOptional edit(const QString& id)
{
    TemporarySessionTaskStructOptional change;
    change.id = id;
    return change;
}

} // namespace

// Lets these types be used as test data columns. The macro must stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(QList<Span>)
Q_DECLARE_METATYPE(Change)

class TestSessionTaskFetchRequestProvider : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SessionStoreFixture> m_fixture;
    // Stands three days after the window's start, and is shared by the repositories, the provider
    // and the job on the worker.
    ManualClock m_clock{kStart.addDays(3)};

    void store(const QList<Span>& spans)
    {
        BaseSessionTaskCoreDataRepository repo(*m_fixture->context, m_clock);
        for (const Span& span : spans)
            QVERIFY(repo.add(spanSession(span), u"1"_qs));
        QVERIFY(m_fixture->context->save());
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row, so no row sees sessions stored by
    // another.
    void init() { m_fixture = std::make_unique<SessionStoreFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void selectsTheOverlappingSessionsInOrder_data()
    {
        QTest::addColumn<QList<Span>>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no session") << QList<Span>{} << QStringList{};
        QTest::newRow("spanning the window")
            << QList<Span>{{u"a"_qs, -kHour, kDay + kHour}} << QStringList{u"a"_qs};
        // Both bounds are inclusive: a session that only touches the window at 0 or at kDay is
        // listed, while one that misses it by a single millisecond is not.
        QTest::newRow("ends exactly at the start")
            << QList<Span>{{u"a"_qs, -kHour, 0}} << QStringList{u"a"_qs};
        QTest::newRow("starts exactly at the end")
            << QList<Span>{{u"a"_qs, kDay, kDay + kHour}} << QStringList{u"a"_qs};
        QTest::newRow("just outside either bound")
            << QList<Span>{{u"a"_qs, -kHour, -1}, {u"b"_qs, kDay + 1, kDay + kHour}} << QStringList{};
        // The sessions are stored as c, b, a, d, so neither insertion order nor id alone gives the
        // expected result. The starts are -1 h for d, 8 h for b and 9 h for both a and c, which
        // the id then separates.
        QTest::newRow("by start, equal starts by id") << QList<Span>{{u"c"_qs, 9 * kHour, 10 * kHour},
                                                                     {u"b"_qs, 8 * kHour, 9 * kHour},
                                                                     {u"a"_qs, 9 * kHour, 9 * kHour + 1},
                                                                     {u"d"_qs, -kHour, kHour}}
                                                      << QStringList{u"d"_qs, u"b"_qs, u"a"_qs, u"c"_qs};
    }
    void selectsTheOverlappingSessionsInOrder()
    {
        QFETCH(QList<Span>, stored);
        QFETCH(QStringList, expected);
        store(stored);
        SessionTaskFetchRequestProvider provider(*m_fixture->context, m_clock, kStart, kEnd);
        QCOMPARE(ids(provider.sessions()), expected);
        // Every record as a value, none changed on the way.
        for (const SessionTaskStruct& session : provider.sessions()) {
            for (const Span& span : stored) {
                if (span.id == session.id)
                    QCOMPARE(session, spanSession(span));
            }
        }
    }

    // A save on either context that changes the list rebuilds the content once; one that leaves the list as
    // it was does not.
    void followsSavesOnEitherContext_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("renamed"); // the name of "a" afterwards
        const QList<std::tuple<const char*, Change, QStringList, QString>> cases{
            {"added",
             [](BaseSessionTaskCoreDataRepository& repo) {
                 (void)repo.add(spanSession({u"c"_qs, 0, kHour}), u"1"_qs);
             },
             QStringList{u"c"_qs, u"a"_qs, u"b"_qs}, u"Write"_qs},
            {"edited",
             [](BaseSessionTaskCoreDataRepository& repo) {
                 auto change = edit(u"a"_qs);
                 change.name = u"Read"_qs;
                 (void)repo.update(change, u"2"_qs);
             },
             QStringList{u"a"_qs, u"b"_qs}, u"Read"_qs},
            {"deleted", [](BaseSessionTaskCoreDataRepository& repo) { (void)repo.delete_(u"b"_qs); },
             QStringList{u"a"_qs}, u"Write"_qs},
            {"moved out",
             [](BaseSessionTaskCoreDataRepository& repo) {
                 // Both ends move to four days after the window's start, so the session still
                 // exists but no longer overlaps the window.
                 auto change = edit(u"a"_qs);
                 change.startDate = kStart.addDays(4);
                 change.endDate = kStart.addDays(4).addSecs(60);
                 (void)repo.update(change, u"2"_qs);
             },
             QStringList{u"b"_qs}, QString()},
        };
        // Each case runs once per context, which makes eight rows from the four cases.
        for (const bool onWorker : {false, true}) {
            for (const auto& [name, change, expected, renamed] : cases)
                QTest::addRow("%s on the %s", name, onWorker ? "worker" : "main context")
                    << onWorker << change << expected << renamed;
        }
    }
    void followsSavesOnEitherContext()
    {
        QFETCH(bool, onWorker);
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        QFETCH(QString, renamed);
        // The far session begins two days after the window ends, so it is stored but never listed.
        store({{u"a"_qs, 2 * kHour, 3 * kHour},
               {u"b"_qs, 5 * kHour, 6 * kHour},
               {u"far"_qs, 3 * kDay, 3 * kDay + 1}});
        StoreWorker worker(m_fixture->store);
        SessionTaskFetchRequestProvider provider(*m_fixture->context, m_clock, kStart, kEnd);
        // The spy is attached after the provider is built, so it counts only signals caused by the
        // saves below.
        QSignalSpy changed(&provider, &SessionTaskFetchRequestProvider::sessionsChanged);

        // A save outside the window changes nothing shown.
        BaseSessionTaskCoreDataRepository mainRepo(*m_fixture->context, m_clock);
        // No count is checked here, but a signal from this save would raise the totals below from
        // 1 to 2.
        auto far = edit(u"far"_qs);
        far.name = u"Elsewhere"_qs;
        QVERIFY(mainRepo.update(far, u"2"_qs));
        QVERIFY(m_fixture->context->save());

        if (onWorker) {
            // The job makes its own repository on the worker's context, so both the edit and the
            // save go through that context. Its result tells the test whether the save succeeded.
            auto done = worker.run([&worker, &change, this] {
                BaseSessionTaskCoreDataRepository repo(worker.context(), m_clock);
                change(repo);
                return worker.context().save().has_value();
            });
            QTRY_VERIFY(done.isFinished());
            QVERIFY(done.result());
            // The worker's save reaches the provider through the event loop, so the test has to
            // wait for the signal. In the other branch the signal must already have been sent when
            // save() returns.
            QTRY_COMPARE(changed.count(), 1);
        } else {
            change(mainRepo);
            QVERIFY(m_fixture->context->save());
            QCOMPARE(changed.count(), 1);
        }
        // Whatever was still queued has arrived by the time the worker answers again.
        auto idle = worker.run([] {});
        QTRY_VERIFY(idle.isFinished());
        // Delivers events still pending on this thread, so that a second, late signal would show
        // in the count.
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        const QList<SessionTaskStruct> sessions = provider.sessions();
        QCOMPARE(ids(sessions), expected);
        // The first session is "a" in the edited and deleted rows. In the added rows it is "c",
        // which has the same name, and the empty name of the moved out rows skips this check.
        if (!renamed.isEmpty())
            QCOMPARE(sessions.first().name, renamed);
    }
};

int main(int argc, char** argv)
{
    // tzset makes the C library read the new value, so local-time conversions made after it use
    // Berlin's rules whatever zone the machine is set to.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestSessionTaskFetchRequestProvider test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sessiontaskfetchrequestprovider.moc"
