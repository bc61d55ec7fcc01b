/*
 * Checks the provider behind a running-session widget: which snapshot it shows, how much focus
 * time it reports for today and when its entries are dated. Container plays both sides, writing
 * sessions and the snapshot through writable objects, then reading them through a read-only store
 * and suite in the same directory. Data must be saved and flushed before a provider is asked. A
 * counter on the read side shows how often the store is queried. Dates are local, so main sets the
 * time zone before any test runs.
 */
#include "app/engine/RunningSessionModelRepository.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/ReadOnlyDataController.h"
#include "app/store/StoreSchema.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "widgets/timeline/RunningSessionProvider.h"

#include <QTemporaryDir>
#include <QTest>
#include <ctime>

using namespace kairu;

namespace {

QDateTime local(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); // no zone given: local time
}

// The end is start plus elapsed seconds. Pauses are stored with the task and are not taken off
// here; subtracting them is left to the code under test.
SessionTaskStruct storedTask(const QString& id, const QDateTime& start, int seconds,
                             SessionTaskType type = SessionTaskType::fullFocus,
                             QList<SessionMeta> pauses = {})
{
    SessionTaskStruct task;
    task.id = id;
    task.startDate = start;
    task.endDate = start.addSecs(seconds);
    task.type = type;
    task.meta = std::move(pauses);
    return task;
}

// The app writes into the container; the widget reads it through the read-only store and suite.
struct Container
{
    // Comes first so that the paths below can be built from it and so that it is destroyed last,
    // after the stores and suites that use it.
    QTemporaryDir dir;
    ManualClock clock{local("2026-03-11T15:00:00")};
    std::shared_ptr<ObjectStore> appStore;
    std::unique_ptr<Context> appContext;
    std::shared_ptr<UserDefaults> appSuite = UserDefaults::suite(QStringLiteral("group"), dir.path());
    // Used purely as a counter of reads. The tests call disarm to start again from zero and count
    // to see what has happened since.
    std::shared_ptr<FaultInjector> reads = std::make_shared<FaultInjector>();
    std::unique_ptr<ReadOnlyDataController> widgetStore;
    std::shared_ptr<UserDefaults> widgetSuite =
        UserDefaults::readOnlySuite(QStringLiteral("group"), dir.path());

    // The app side opens the file with the schema before the read-only controller is given the
    // same path.
    Container()
    {
        appStore = *ObjectStore::open(dir.filePath(QStringLiteral("Kairu.sqlite")), kairuStoreSchema());
        appContext = std::make_unique<Context>(appStore);
        ObjectStore::Options options;
        // Only the widget's store gets the counter, so the app's own writes never show up in the
        // query counts.
        options.faults = reads;
        widgetStore =
            std::make_unique<ReadOnlyDataController>(dir.filePath(QStringLiteral("Kairu.sqlite")), options);
    }

    // Adds the tasks through one context and saves them together. The widget has its own
    // controller on the file, so the save must come before any read.
    void add(const QList<SessionTaskStruct>& sessions)
    {
        BaseSessionTaskCoreDataRepository repo(*appContext, clock);
        for (const SessionTaskStruct& task : sessions)
            QVERIFY(repo.add(task, QStringLiteral("1")));
        QVERIFY(appContext->save());
    }

    void writeSnapshot(const RunningSessionModel& model)
    {
        QVERIFY(runningSessionModelRepository(clock, appSuite)->save(model));
        QVERIFY(appSuite->flush());
    }

    // The lambda holds this and asks for the context only when called, so a provider must not
    // outlive its Container. The snapshot and the category list both come from the read-only
    // suite.
    RunningSessionProvider provider()
    {
        return RunningSessionProvider(
            runningSessionModelRepository(clock, widgetSuite), [this] { return widgetStore->context(); },
            std::make_shared<ProjectListSuiteRepository>(QStringLiteral("KairuProjects"), widgetSuite),
            clock);
    }

    Timeline<RunningSessionEntry> timeline()
    {
        Timeline<RunningSessionEntry> made;
        provider().getTimeline({},
                               [&](Timeline<RunningSessionEntry> timeline) { made = std::move(timeline); });
        return made;
    }
};

// The values are given by position, so their order has to follow the member order of
// RunningSessionModel.
RunningSessionModel runningSnapshot(const QDateTime& start)
{
    Project project;
    project.id = QStringLiteral("P1");
    project.title = QStringLiteral("Work");
    return RunningSessionModel{
        project, RunningSessionModel::State::session, QStringLiteral("Write the report"), start, start, 60,
        1500};
}

} // namespace

class TestRunningSessionProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totalOnTheFirstEntryOnly()
    {
        Container c;
        const QDateTime today = local("2026-03-11T09:00:00");
        c.add({storedTask(QStringLiteral("a"), today, 1500),
               storedTask(QStringLiteral("b"), today.addSecs(3600), 1500, SessionTaskType::fullFocus,
                          {SessionMeta{SessionMetaType::PAUSE, today.addSecs(3700), today.addSecs(3760)}}),
               storedTask(QStringLiteral("break"), today.addSecs(1500), 300, SessionTaskType::rest),
               storedTask(QStringLiteral("yesterday"), today.addDays(-1), 1500),
               // From 23:00 yesterday into today: only its 30 minutes after midnight count.
               storedTask(QStringLiteral("overnight"), local("2026-03-10T23:30:00"), 3600)});
        // Started five minutes before the clock's 15:00, so the snapshot differs from the idle one
        // that unusable data produces.
        const RunningSessionModel snapshot = runningSnapshot(c.clock.now().addSecs(-300));
        c.writeSnapshot(snapshot);
        // Session a gives 1500 and b gives 1500 minus a 60 second pause. The overnight one runs
        // from 23:30 to 00:30 and gives 1800. The break and yesterday's session give nothing, so
        // the total is 4740.
        const double expected = 1500 + 1440 + 1800;

        RunningSessionProvider provider = c.provider();
        // The placeholder carries the real total from the store, not a sample figure.
        QCOMPARE(provider.placeholder({}).totalFocusSecondToday, expected);
        std::optional<RunningSessionEntry> preview;
        provider.getSnapshot({}, [&](RunningSessionEntry entry) { preview = entry; });
        QVERIFY(preview); // called before getSnapshot returned
        QCOMPARE(preview->totalFocusSecondToday, expected);

        const Timeline<RunningSessionEntry> timeline = c.timeline();
        QCOMPARE(timeline.entries.size(), 5);
        QCOMPARE(timeline.policy, TimelineReloadPolicy::atEnd());
        QCOMPARE(timeline.entries[0].totalFocusSecondToday, expected);
        // The entries share one model and one date. Only entry 0 has the total; the later ones
        // report zero, which here means not computed and not "no focus".
        for (qsizetype i = 0; i < timeline.entries.size(); ++i) {
            QCOMPARE(timeline.entries[i].model, snapshot);
            QCOMPARE(timeline.entries[i].date, timeline.entries[0].date);
            if (i > 0)
                QCOMPARE(timeline.entries[i].totalFocusSecondToday, 0.0);
        }
    }

    // The store is asked for the first entry and only for it.
    void oneStoreQueryPerTimeline()
    {
        Container c;
        c.add({storedTask(QStringLiteral("a"), local("2026-03-11T09:00:00"), 1500)});
        c.provider().generateEntry(0); // the connection's own opening is not a query
        c.reads->disarm();
        // Measures the cost of one entry after the connection is open. The timeline below must
        // cost the same, so its four later entries add no reads. Each call makes a new provider,
        // but they share the Container's widgetStore.
        c.provider().generateEntry(0);
        const int oneQuery = c.reads->count();
        QVERIFY(oneQuery > 0);
        c.reads->disarm();
        c.timeline();
        QCOMPARE(c.reads->count(), oneQuery);
        c.reads->disarm();
        // An index other than 0 must not touch the store at all.
        c.provider().generateEntry(3);
        QCOMPARE(c.reads->count(), 0);
    }

    void entryDates_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<int>("hoursInDay");
        QTest::newRow("at 23:59") << local("2026-03-11T23:59:00") << local("2026-03-12T00:00:00") << 24;
        // Midnight belongs to the day it begins, so the entries go to the following midnight and
        // not to the current instant.
        QTest::newRow("at 00:00:00 exactly")
            << local("2026-03-12T00:00:00") << local("2026-03-13T00:00:00") << 24;
        // This day has 23 hours. Adding 24 hours to its midnight would land at 01:00 on the 30th,
        // so the next midnight has to come from the calendar date.
        QTest::newRow("on the day the clocks go forward")
            << local("2026-03-29T01:30:00") << local("2026-03-30T00:00:00") << 23;
        // With 25 hours in this day, midnight plus 24 hours would still be 23:00 on the 25th.
        QTest::newRow("on the day the clocks go back")
            << local("2026-10-25T12:00:00") << local("2026-10-26T00:00:00") << 25;
    }

    void entryDates()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, expected);
        QFETCH(int, hoursInDay);
        Container c;
        c.clock.set(now);
        const Timeline<RunningSessionEntry> timeline = c.timeline();
        for (const RunningSessionEntry& entry : timeline.entries)
            QCOMPARE(entry.date, expected);
        // Checks the test data itself: the 23 and 25 hour rows hold only if the process really
        // runs under the time zone set in main.
        QCOMPARE(now.date().startOfDay().secsTo(expected), qint64(hoursInDay) * 3600);
    }

    // An invalid QVariant means the key is never written. The other rows store broken JSON, a
    // state that does not exist, and a string where bytes are expected.
    void unusableSnapshotGivesTheIdleOne_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("not JSON") << QVariant(QByteArray("{\"state\": \"sess"));
        QTest::newRow("unknown state") << QVariant(QByteArray("{\"state\": \"flying\"}"));
        QTest::newRow("a text, not data") << QVariant(QStringLiteral("session"));
    }

    void unusableSnapshotGivesTheIdleOne()
    {
        QFETCH(QVariant, stored);
        Container c;
        if (stored.isValid()) {
            // Written straight to the suite, because the repository's save takes a model and could
            // not produce these values. The key must be the one the repository reads.
            QVERIFY(c.appSuite->set(QStringLiteral("RunningSession"), stored));
            QVERIFY(c.appSuite->flush());
        }
        const RunningSessionEntry entry = c.provider().generateEntry(0);
        QVERIFY(entry.model.state == RunningSessionModel::State::idle);
        // The idle model still has a length of 1500 seconds, which is 25 minutes, and an empty
        // title, so the widget has something to draw.
        QCOMPARE(entry.model.durationSecond, 1500.0);
        QCOMPARE(entry.model.title, QString());
        QCOMPARE(entry.totalFocusSecondToday, 0.0);
    }

    // Without a store to read the widget still draws the snapshot, with nothing focused today.
    void noStoreGivesNoTotal()
    {
        Container c;
        const RunningSessionModel snapshot = runningSnapshot(c.clock.now());
        c.writeSnapshot(snapshot);
        // Both the context getter and the category list are null here. The snapshot comes from the
        // suite alone, so it must survive without them.
        RunningSessionProvider provider(runningSessionModelRepository(c.clock, c.widgetSuite), nullptr,
                                        nullptr, c.clock);
        const RunningSessionEntry entry = provider.generateEntry(0);
        QCOMPARE(entry.model, snapshot);
        QCOMPARE(entry.totalFocusSecondToday, 0.0);
    }
};

// Written out instead of using QTEST_MAIN because the time zone has to be in place before any
// local time is computed. tzset makes the C library take up the new TZ value.
int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestRunningSessionProvider test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_runningsessionprovider.moc"
