// The widget host as installed: kairu-widgets offscreen on a private bus with three widgets placed (the idle
// running session, weekly and monthly) over a store of 100,000 sessions. Memory: its proportional set size
// after 10 idle seconds (target: under 30 MB). Wakeups: its voluntary context switches per second over 60 s,
// idle with nothing due (target 0) and while the running session's timer text counts (at most 1). A ping:
// from the app's reload call, just after a save to the suite whose write it waits for as the app's does, to
// the host's log line of the last frame redrawn (target: at most 100 ms), worst and median, the worst also
// given without the host's fixed quiet period for bursts.
#include "support/PrivateBus.h"

#include "app/automation/DBusWidgetTimelineReloader.h"
#include "app/automation/WrittenFirstWidgetTimelineReloader.h"
#include "app/automation/types/IntentsBusNames.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/store/AppGroup.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/StoreSchema.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/widgetkit/WidgetReloadService.h"
#include "widgets/host/PlacementStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

void wait(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

// The host process and the app's side, made once for all the figures below.
struct HostRun
{
    QTemporaryDir root;
    test::PrivateBus bus;
    SystemClock clock;
    QtScheduler scheduler;
    QProcess host;
    QByteArray log;
    std::shared_ptr<Repository<RunningSessionModel>> snapshots;
    std::shared_ptr<UserDefaults> suite;
    std::unique_ptr<WrittenFirstWidgetTimelineReloader> reloader;
    bool ready = false;

    HostRun()
    {
        for (const char* folder : {"home", "config", "data", "cache", "state", "runtime"})
            QDir(root.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This process writes where the host reads: the same XDG tree.
        const QList<std::pair<const char*, QString>> folders{
            {"HOME", root.filePath(QStringLiteral("home"))},
            {"XDG_CONFIG_HOME", root.filePath(QStringLiteral("config"))},
            {"XDG_DATA_HOME", root.filePath(QStringLiteral("data"))},
            {"XDG_CACHE_HOME", root.filePath(QStringLiteral("cache"))},
            {"XDG_STATE_HOME", root.filePath(QStringLiteral("state"))},
            {"XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime"))}};
        for (const auto& [name, value] : folders)
            qputenv(name, value.toLocal8Bit());
        if (!bus.start())
            return;
        fillStore();
        PlacementStore(PlacementStore::defaultFilePath(), clock)
            .save(
                {{QStringLiteral("1"), WidgetKind::RunningSession, WidgetFamily::systemMedium, {}, {}, {}},
                 {QStringLiteral("2"), WidgetKind::WeeklySummary, WidgetFamily::systemSmall, {}, {}, {}},
                 {QStringLiteral("3"), WidgetKind::MonthlySummary, WidgetFamily::systemMedium, {}, {}, {}}});

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.remove(QStringLiteral("KAIRU_SCREENSHOT_DIR"));
        host.setProcessEnvironment(environment);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QStringLiteral(KAIRU_WIDGETS_PROGRAM_PATH), {});
        // start() returns while the process is still starting, and the log is read only while it runs.
        ready = host.waitForStarted() && waitForLog("started with 3 placements", 60s) &&
                waitForLog("drew 3 ", 10s);
        reloader = std::make_unique<WrittenFirstWidgetTimelineReloader>(
            suite, std::make_shared<DBusWidgetTimelineReloader>(
                       bus.connect(QStringLiteral("app")), IntentsBusNames::ofRunningBundle(), scheduler));
        wait(500ms);
    }

    ~HostRun()
    {
        host.terminate();
        host.waitForFinished(10'000);
    }

    void fillStore()
    {
        const QString container = AppGroup::containerFolderFor(AppGroup::groupName());
        QDir().mkpath(container);
        auto store =
            *ObjectStore::open(QDir(container).filePath(QStringLiteral("Kairu.sqlite")), kairuStoreSchema());
        Context context(store);
        BaseSessionTaskCoreDataRepository repo(context, clock);
        const QDateTime now = clock.now();
        for (int i = 0; i < 100'000; ++i) {
            SessionTaskStruct task;
            task.id = QStringLiteral("s%1").arg(i);
            task.startDate = now.addSecs(-1800 * qint64(i + 1));
            task.endDate = task.startDate.addSecs(1500);
            task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
            if (!repo.add(task, QStringLiteral("1")))
                qFatal("could not store the sessions");
        }
        if (!context.save())
            qFatal("could not save the sessions");
        suite = AppGroup::suiteFor(AppGroup::groupName(), container);
        snapshots = runningSessionModelRepository(clock, suite);
        snapshots->save(RunningSessionModel::emptyWithDefaultState(RunningSessionModel::State::idle, now));
        suite->flush();
    }

    bool waitForLog(const QByteArray& text, std::chrono::milliseconds limit, qsizetype from = 0)
    {
        // In the event loop: the app's side of a ping waits for the suite's write there.
        QEventLoop loop;
        const auto read = [&] {
            log += host.readAll();
            if (log.indexOf(text, from) >= 0)
                loop.quit();
        };
        QObject::connect(&host, &QProcess::readyRead, &loop, read);
        QObject::connect(&host, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        read();
        if (log.indexOf(text, from) < 0 && host.state() == QProcess::Running)
            loop.exec();
        return log.indexOf(text, from) >= 0;
    }

    qint64 hostProcFigure(const char* file, const QByteArray& key) const
    {
        QFile status(QStringLiteral("/proc/%1/%2").arg(host.processId()).arg(QLatin1String(file)));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
        return -1;
    }

    // Each of the host's threads by id, with its voluntary switches so far.
    QHash<QString, qint64> hostVoluntarySwitches() const
    {
        QHash<QString, qint64> threads;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(host.processId()));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task) + QStringLiteral("/status"));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:"))
                    threads.insert(task, line.mid(24).trimmed().toLongLong());
        }
        return threads;
    }

    // Read once a second, each thread's growth summed: a thread that ends (a pool's idle worker) keeps what
    // it counted up to the last reading instead of taking its whole count away from the total.
    double wakeupsPerSecond(std::chrono::seconds span)
    {
        QHash<QString, qint64> last = hostVoluntarySwitches();
        qint64 total = 0;
        for (std::chrono::seconds waited{0}; waited < span; waited += 1s) {
            wait(1s); // this process waits too, reading nothing of the host's between readings
            const QHash<QString, qint64> now = hostVoluntarySwitches();
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                // A smaller count than last time is a new thread under an ended one's id.
                const qint64 before = last.value(it.key(), 0);
                total += it.value() >= before ? it.value() - before : it.value();
            }
            last = now;
        }
        return double(total) / double(span.count());
    }

    // From the reload call to the running session's redrawn frame, in ms; -1 when none came.
    double pingToFrame(RunningSessionModel::State state)
    {
        const qsizetype from = log.size();
        snapshots->save(RunningSessionModel::emptyWithDefaultState(state, clock.now()));
        QElapsedTimer timer;
        timer.start();
        reloader->reloadAllTimelines();
        if (!waitForLog("drew 1 ", 5s, from))
            return -1;
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

HostRun& run()
{
    static HostRun instance;
    return instance;
}

void BM_WidgetHostMemoryIdle(benchmark::State& state)
{
    if (!run().ready) {
        state.SkipWithError("the host did not start");
        return;
    }
    for (auto _ : state)
        wait(10s);
    state.counters["PSS_MB"] = double(run().hostProcFigure("smaps_rollup", "Pss:")) / 1024.0;
}
BENCHMARK(BM_WidgetHostMemoryIdle)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WidgetHostWakeupsIdle(benchmark::State& state)
{
    if (!run().ready) {
        state.SkipWithError("the host did not start");
        return;
    }
    for (auto _ : state)
        state.counters["wakeups/s"] = run().wakeupsPerSecond(60s);
}
BENCHMARK(BM_WidgetHostWakeupsIdle)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WidgetHostPingToFrame(benchmark::State& state)
{
    if (!run().ready) {
        state.SkipWithError("the host did not start");
        return;
    }
    double worst = 0;
    std::vector<double> all;
    int n = 0;
    for (auto _ : state) {
        const double ms = run().pingToFrame(n++ % 2 == 0 ? RunningSessionModel::State::pause
                                                         : RunningSessionModel::State::idle);
        if (ms < 0) {
            state.SkipWithError("no frame after the ping");
            return;
        }
        worst = std::max(worst, ms);
        all.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        wait(400ms); // past the reloader's interval, so each ping goes out at once
    }
    std::sort(all.begin(), all.end());
    state.counters["worst_ms"] = worst;
    state.counters["median_ms"] = (all[(all.size() - 1) / 2] + all[all.size() / 2]) / 2;
    state.counters["worst_after_quiet_ms"] = worst - double(WidgetReloadService::quietPeriod.count());
}
BENCHMARK(BM_WidgetHostPingToFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WidgetHostWakeupsLiveTimer(benchmark::State& state)
{
    if (!run().ready || run().pingToFrame(RunningSessionModel::State::session) < 0) {
        state.SkipWithError("the host did not show the session");
        return;
    }
    wait(2s);
    for (auto _ : state)
        state.counters["wakeups/s"] = run().wakeupsPerSecond(60s);
}
BENCHMARK(BM_WidgetHostWakeupsLiveTimer)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
