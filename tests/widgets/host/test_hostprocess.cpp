// kairu-widgets as a real process, offscreen, in the test's HOME and XDG tree and on a private bus. The test
// plays the app: it writes the running-session snapshot through the app's own repository into the app group
// and pings through the app's own reloader; what the host did is read from its log and its frames.
#include "HostProcess.h"
#include "support/PrivateBus.h"

#include "app/automation/DBusWidgetTimelineReloader.h"
#include "app/automation/types/IntentsBusNames.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/store/AppGroup.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/StoreSchema.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "widgets/host/PlacementStore.h"

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using State = RunningSessionModel::State;

namespace {

const QStringList kIds{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// The idle running session, weekly and monthly, as a user placed them.
void placeThree(const Clock& clock)
{
    PlacementStore(PlacementStore::defaultFilePath(), clock)
        .save({{kIds[0],
                WidgetKind::RunningSession,
                WidgetFamily::systemMedium,
                {},
                QPoint(20, 20),
                WidgetAppearance::fullColor},
               {kIds[1],
                WidgetKind::WeeklySummary,
                WidgetFamily::systemSmall,
                {},
                QPoint(20, 220),
                WidgetAppearance::tinted},
               {kIds[2],
                WidgetKind::MonthlySummary,
                WidgetFamily::systemMedium,
                {},
                QPoint(220, 220),
                WidgetAppearance::fullColor}});
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

int renewals(test::HostProcess& host, const QString& id)
{
    return host.count(QStringLiteral("renewed %1 ").arg(id));
}

} // namespace

class TestHostProcess : public QObject
{
    Q_OBJECT

private:
    test::PrivateBus m_bus;
    SystemClock m_clock;
    // The app's reloader runs on time of the test's own, so its pings leave when the test says, however busy
    // this process is.
    ManualClock m_appClock;
    ManualScheduler m_appTime{m_appClock};
    std::shared_ptr<UserDefaults> m_suite;
    std::shared_ptr<Repository<RunningSessionModel>> m_snapshots;

    void write(State state)
    {
        RunningSessionModel model = RunningSessionModel::emptyWithDefaultState(state, m_clock.now());
        model.title = QStringLiteral("Draft the report");
        model.durationSecond = 1500;
        m_snapshots->save(model);
    }

    // Each placement renews once more than `before`, and no more once things are quiet again.
    bool renewedOnceEach(test::HostProcess& host, const QList<int>& before)
    {
        for (int i = 0; i < kIds.size(); ++i)
            if (!waitUntil([&] { return renewals(host, kIds[i]) >= before[i] + 1; }))
                return false;
        QTest::qWait(600); // longer than the host's quiet period
        for (int i = 0; i < kIds.size(); ++i)
            if (renewals(host, kIds[i]) != before[i] + 1) {
                qWarning() << "placement" << kIds[i] << "renewed" << renewals(host, kIds[i]) - before[i]
                           << "times";
                return false;
            }
        return true;
    }

    QList<int> renewalCounts(test::HostProcess& host)
    {
        QList<int> counts;
        for (const QString& id : kIds)
            counts.append(renewals(host, id));
        return counts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed");
        QVERIFY2(m_bus.start(), "dbus-daemon did not start");
        QVERIFY2(QFileInfo(test::HostProcess::program()).isExecutable(), "kairu-widgets is not built");
        m_suite =
            AppGroup::suiteFor(AppGroup::groupName(), AppGroup::containerFolderFor(AppGroup::groupName()));
        m_suite->setWriteDelay(0ms); // on disk before the ping goes out
        m_snapshots = runningSessionModelRepository(m_clock, m_suite);
    }

    void init()
    {
        QFile::remove(PlacementStore::defaultFilePath());
        write(State::idle);
    }

    void sessionPingsRenewEveryPlacementOnce()
    {
        placeThree(m_clock);
        test::HostProcess host(m_bus.address());
        QVERIFY(waitUntil([&] { return host.count(QStringLiteral("started with 3 placements")) == 1; }));
        for (const QString& id : kIds)
            QCOMPARE(host.frames(id).size(), 1);
        auto reloader = std::make_shared<DBusWidgetTimelineReloader>(
            m_bus.connect(QStringLiteral("app")), IntentsBusNames::ofRunningBundle(), m_appTime);
        QTest::qWait(300); // the host's name is taken before its first placement is drawn

        for (State state : {State::session, State::pause, State::idle}) {
            const QList<int> before = renewalCounts(host);
            const int runningFrames = int(host.frames(kIds[0]).size());
            write(state);
            reloader->reloadAllTimelines();
            m_appTime.advance(DBusWidgetTimelineReloader::minimumInterval);
            QVERIFY2(renewedOnceEach(host, before), qPrintable(host.lines().join(QLatin1Char('\n'))));
            // The running session shows each new state once; the summaries had nothing new to draw.
            QCOMPARE(host.frames(kIds[0]).size(), runningFrames + 1);
            QCOMPARE(host.frames(kIds[1]).size(), 1);
            QCOMPARE(host.frames(kIds[2]).size(), 1);
        }

        // A burst of pings, leaving together as a sync committing many events sends them: one renewal each.
        // (Pings that reach the host farther apart than its quiet period are two bursts, each rightly
        // renewed.)
        const QList<int> before = renewalCounts(host);
        for (int i = 0; i < 8; ++i) {
            reloader->reloadAllTimelines();
            m_appTime.advance(30ms);
        }
        QVERIFY2(renewedOnceEach(host, before), qPrintable(host.lines().join(QLatin1Char('\n'))));
        // Nothing renews by itself meanwhile: no entry is due before midnight and the monthly waits for a
        // ping.
        const QList<int> idle = renewalCounts(host);
        QTest::qWait(1500);
        QCOMPARE(renewalCounts(host), idle);
        QVERIFY(host.isRunning());
    }

    void appGoneMidBurstKeepsLastGoodFrame()
    {
        placeThree(m_clock);
        test::HostProcess host(m_bus.address());
        QVERIFY(waitUntil([&] { return host.count(QStringLiteral("started with 3 placements")) == 1; }));
        QTest::qWait(300);
        const QList<int> before = renewalCounts(host);
        {
            QDBusConnection app = m_bus.connect(QStringLiteral("app-gone"));
            DBusWidgetTimelineReloader reloader(app, IntentsBusNames::ofRunningBundle(), m_appTime);
            write(State::session);
            reloader.reloadAllTimelines();
            reloader.reloadAllTimelines(); // the second waits for the interval, and never goes out
            QDBusConnection::disconnectFromBus(app.name());
        }
        QVERIFY(renewedOnceEach(host, before));
        QVERIFY(host.isRunning());
        const QStringList frames = host.frames(kIds[0]);
        QCOMPARE(frames.size(), 2);
        const QImage last(host.framePath(frames.last()));
        QCOMPARE(last.size(), QSize(364, 170));
        QVERIFY(last != QImage(host.framePath(frames.first())));
    }

    // First use: the host starts before the app has made its store. Once the app has recorded a session and
    // pinged, the widgets draw it (the store is opened read-only at that reload), and nothing of the
    // store's files is made by the host meanwhile.
    void storeMadeAfterTheHostStartedShowsAtTheNextPing()
    {
        const QString storePath = DataController::appGroupURL();
        const auto removeStore = [&storePath] {
            for (const char* suffix : {"", "-wal", "-shm", "-lock"})
                QFile::remove(storePath + QLatin1StringView(suffix));
        };
        removeStore();
        placeThree(m_clock);
        test::HostProcess host(m_bus.address());
        QVERIFY(waitUntil([&] { return host.count(QStringLiteral("started with 3 placements")) == 1; }));
        auto reloader = std::make_shared<DBusWidgetTimelineReloader>(
            m_bus.connect(QStringLiteral("app")), IntentsBusNames::ofRunningBundle(), m_appTime);
        QTest::qWait(300); // the host's name is taken before its first placement is drawn
        QList<int> before = renewalCounts(host);
        reloader->reloadAllTimelines();
        m_appTime.advance(DBusWidgetTimelineReloader::minimumInterval);
        QVERIFY(renewedOnceEach(host, before));
        QVERIFY2(!QFile::exists(storePath), "the host made a store");
        const QStringList firstFrames = host.frames();

        {
            auto store = ObjectStore::open(storePath, kairuStoreSchema());
            QVERIFY(store);
            Context context(*store);
            const QDateTime end = m_clock.now();
            SessionTaskStruct task;
            task.id = QStringLiteral("first");
            task.startDate = std::max(end.addSecs(-25 * 60), end.toLocalTime().date().startOfDay());
            task.endDate = end;
            task.type = SessionTaskType::fullFocus;
            QVERIFY(BaseSessionTaskCoreDataRepository(context, m_clock).add(task, QStringLiteral("1")));
            QVERIFY(context.save());
        }
        before = renewalCounts(host);
        reloader->reloadAllTimelines();
        m_appTime.advance(DBusWidgetTimelineReloader::minimumInterval);
        QVERIFY(renewedOnceEach(host, before));
        // Today's total and this week's and month's bars: each widget has a new entry to draw.
        for (const QString& id : kIds)
            QVERIFY2(host.frames(id).size() ==
                         firstFrames.filter(QRegularExpression(u'^' + id + u'-')).size() + 1,
                     qPrintable(id));
        removeStore();
    }

    void damagedPlacementsSetAside()
    {
        const QString path = PlacementStore::defaultFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"placements\": [{\"id\": ");
        file.close();

        test::HostProcess host(m_bus.address());
        QVERIFY(waitUntil([&] { return host.count(QStringLiteral("started with 0 placements")) == 1; }));
        QCOMPARE(host.count(QStringLiteral("placements file damaged.*set aside")), 1);
        QVERIFY(!QFile::exists(path));
        const QStringList aside =
            QFileInfo(path).dir().entryList({QStringLiteral("widget-placements.json.damaged-*")});
        QCOMPARE(aside.size(), 1);
        // With nothing placed it shows the gallery and keeps running.
        QVERIFY(host.isRunning());
        QVERIFY(host.frames().isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestHostProcess test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hostprocess.moc"
