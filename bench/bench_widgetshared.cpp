// What the extensions stand on: the app's reload ping as the GUI thread pays for it (target: at most 50 µs
// per reloadAllTimelines(), a message going out each time), and opening the read-only stack the widgets read
// through, on a store of 100,000 sessions (target: at most 20 ms, the first read's connection included).
#include "app/automation/DBusWidgetTimelineReloader.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ReadOnlyDataController.h"
#include "app/store/StoreSchema.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/widgetkit/WidgetReloadService.h"
#include "support/PrivateBus.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

constexpr int kStoredSessions = 100'000;

// Qt keeps a connection by its name: each run's bus gets names no earlier run used.
QString runName(const char* role)
{
    static int runs = 0;
    return QStringLiteral("%1-run%2").arg(QLatin1String(role)).arg(++runs);
}

void BM_ReloadAllTimelines(benchmark::State& state)
{
    test::PrivateBus bus;
    if (!bus.start()) {
        state.SkipWithError("dbus-daemon did not start");
        return;
    }
    const IntentsBusNames names =
        IntentsBusNames::forBundleIdentifier(QStringLiteral("com.example.kairu-bench"));
    QtScheduler hostTime;
    WidgetReloadService host(bus.connect(runName("host")), names.widgetsServiceName(), names.objectPath,
                             names.widgetsInterfaceName(), hostTime);
    host.start();
    ManualClock clock;
    ManualScheduler appTime(clock);
    DBusWidgetTimelineReloader reloader(bus.connect(runName("app")), names, appTime);
    for (auto _ : state) {
        reloader.reloadAllTimelines(); // a message each time: the interval has passed
        state.PauseTiming();
        appTime.advance(DBusWidgetTimelineReloader::minimumInterval);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReloadAllTimelines)->Unit(benchmark::kMicrosecond);

void BM_ReloadAllTimelinesInABurst(benchmark::State& state)
{
    test::PrivateBus bus;
    if (!bus.start()) {
        state.SkipWithError("dbus-daemon did not start");
        return;
    }
    const IntentsBusNames names =
        IntentsBusNames::forBundleIdentifier(QStringLiteral("com.example.kairu-bench"));
    ManualClock clock;
    ManualScheduler appTime(clock);
    DBusWidgetTimelineReloader reloader(bus.connect(runName("app")), names, appTime);
    for (auto _ : state)
        reloader.reloadAllTimelines();
}
BENCHMARK(BM_ReloadAllTimelinesInABurst)->Unit(benchmark::kMicrosecond);

struct BenchStore
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Kairu.sqlite"));

    BenchStore()
    {
        auto store = *ObjectStore::open(path, kairuStoreSchema());
        Context context(store);
        ManualClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        BaseSessionTaskCoreDataRepository repo(context, clock);
        const QDateTime first = clock.now().addYears(-5);
        for (int i = 0; i < kStoredSessions; ++i) {
            SessionTaskStruct task;
            task.id = QStringLiteral("s%1").arg(i);
            task.name = QStringLiteral("Session %1").arg(i % 97);
            task.projectId = QStringLiteral("P%1").arg(i % 7);
            task.startDate = first.addSecs(qint64(i) * 1576);
            task.endDate = task.startDate.addSecs(1500);
            task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
            if (!repo.add(task, QStringLiteral("1")))
                qFatal("could not store the sessions");
        }
        if (!context.save())
            qFatal("could not save the sessions");
    }
};

void BM_OpenReadOnlyStack(benchmark::State& state)
{
    static BenchStore store;
    for (auto _ : state) {
        ReadOnlyDataController widgets(store.path);
        if (!widgets.context() || !widgets.context()->dataVersion())
            state.SkipWithError("the read-only store did not open");
    }
}
BENCHMARK(BM_OpenReadOnlyStack)->Unit(benchmark::kMillisecond);

} // namespace
