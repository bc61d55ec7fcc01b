// A shown period's figures on a store of 100,000 sessions over five years, stored pause totals filled: the
// figures of a day, a week, a month and a year, each with its previous period, read on the store's worker;
// the year's session list after its figures; the live query of one day on the GUI thread; how late a 60 Hz
// timer on the GUI thread runs while the worker reads the year; and a year's view model kept live through a
// batch of 200 saves and a filter toggled.
#include "ThreadCpuTime.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/AnalyticsOverviewContainerViewModel.h"
#include "app/analytics/PeriodSums.h"
#include "app/analytics/SessionTaskFetchRequestProvider.h"
#include "app/settings/SessionNotification.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/StoreSchema.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

const QDateTime kFirstDay = QDateTime(QDate(2019, 1, 1), QTime(0, 0));
constexpr int kStoredSessions = 100'000;
constexpr qint64 kSpacingSecs = 5 * 365 * 86'400LL / kStoredSessions;

struct Store
{
    QTemporaryDir dir;
    std::shared_ptr<ObjectStore> store;
    std::unique_ptr<Context> context;
    std::unique_ptr<StoreWorker> worker;
    ManualClock clock{kFirstDay.addYears(5)};

    Store()
    {
        store = *ObjectStore::open(dir.filePath(QStringLiteral("Kairu.sqlite")), kairuStoreSchema());
        context = std::make_unique<Context>(store);
        BaseSessionTaskCoreDataRepository repo(*context, clock);
        for (int i = 0; i < kStoredSessions; ++i) {
            SessionTaskStruct task;
            task.id = QStringLiteral("s%1").arg(i);
            task.name = QStringLiteral("Session %1").arg(i % 97);
            task.projectId = QStringLiteral("P%1").arg(i % 7);
            task.startDate = kFirstDay.addSecs(i * kSpacingSecs);
            task.endDate = task.startDate.addSecs(i % 40 == 0 ? 4 * 3600 : 1500); // a few cross midnight
            task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
            if (i % 3 == 0)
                task.meta = {SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(300),
                                         task.startDate.addSecs(360)}};
            (void)repo.add(task, QStringLiteral("1"));
        }
        (void)context->save();
        worker = std::make_unique<StoreWorker>(store);
    }
};

Store& filledStore()
{
    static Store* store = new Store;
    return *store;
}

// The GUI thread waits as an idle one does, asleep: `processEvents` with a time limit never sleeps, and a
// thread spinning beside the worker slows it on a machine short of cores.
template <class T> void waitFor(QFuture<T> future)
{
    future.waitForFinished();
}

// Runs the GUI thread's events until `done` holds; what it waits for arrives as an event.
template <class Done> void runEventsUntil(Done&& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The period of `kind` starting at `first`: 0 a day, 1 a week, 2 a month, 3 a year of 365 days.
std::pair<QDateTime, QDateTime> period(int kind, const QDateTime& first)
{
    switch (kind) {
    case 0:
        return {first, first.addDays(1)};
    case 1:
        return {first, first.addDays(7)};
    case 2:
        return {first, first.addMonths(1)};
    default:
        return {first, first.addDays(365)};
    }
}

void BM_PeriodFigures(benchmark::State& state)
{
    Store& s = filledStore();
    const int kind = int(state.range(0));
    const QDateTime first = kFirstDay.addYears(2);
    const auto [start, end] = period(kind, first);
    const QDateTime prevStart = kind == 2 ? start.addMonths(-1) : start.addDays(-start.daysTo(end));
    qsizetype sums = 0;
    for (auto _ : state) {
        auto reads = PeriodSums::read(*s.worker, s.clock, start, end, prevStart);
        reads.figures.waitForFinished();
        state.PauseTiming();
        sums = reads.figures.result()->sums.size();
        waitFor(reads.sessions);
        // Let go of this read's sums and sessions before the clock runs again: freeing them is not the read.
        reads = {};
        state.ResumeTiming();
    }
    state.counters["sums"] = double(sums);
    // The worker's own time on the figures, apart from waiting for a core on a busy machine.
    auto cpu = s.worker->run([&s, start, end, prevStart] {
        const qint64 before = bench::threadCpuNs();
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize(
                PeriodSums::readFigures(s.worker->context(), s.clock, start, end, prevStart));
        return double(bench::threadCpuNs() - before) / 5e6;
    });
    waitFor(cpu);
    state.counters["worker_cpu_ms"] = cpu.result();
}
BENCHMARK(BM_PeriodFigures)
    ->ArgName("day0_week1_month2_year3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

// The year's session list, from its figures' arrival to its own.
void BM_YearSessionsAfterFigures(benchmark::State& state)
{
    Store& s = filledStore();
    const QDateTime start = kFirstDay.addYears(2);
    qsizetype sessions = 0;
    for (auto _ : state) {
        const auto reads =
            PeriodSums::read(*s.worker, s.clock, start, start.addDays(365), start.addDays(-365));
        waitFor(reads.figures);
        QElapsedTimer timer;
        timer.start();
        waitFor(reads.sessions);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        sessions = reads.sessions.result()->size();
    }
    state.counters["sessions"] = double(sessions);
}
BENCHMARK(BM_YearSessionsAfterFigures)->UseManualTime()->Unit(benchmark::kMillisecond);

// The day header's live query: created over one day, its list read.
void BM_ProviderDay(benchmark::State& state)
{
    Store& s = filledStore();
    int day = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        const QDateTime start = kFirstDay.addDays(100 + (day++ % 1500));
        SessionTaskFetchRequestProvider provider(*s.context, s.clock, start, start.addDays(1));
        const auto sessions = provider.sessions();
        found += sessions.size();
        benchmark::DoNotOptimize(sessions);
    }
    state.counters["sessions/day"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ProviderDay)->Unit(benchmark::kMicrosecond);

// A 60 Hz timer on the GUI thread while the worker reads the year, figures and sessions: its latest tick.
void BM_GuiTimerDuringYearRead(benchmark::State& state)
{
    Store& s = filledStore();
    const QDateTime start = kFirstDay.addYears(2);
    qint64 worstLateMs = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(16);
        qint64 last = 0;
        since.start();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = since.elapsed();
            worstLateMs = std::max(worstLateMs, now - last - 16);
            last = now;
        });
        tick.start();
        const auto reads =
            PeriodSums::read(*s.worker, s.clock, start, start.addDays(365), start.addDays(-365));
        // The timer's ticks wake the loop.
        runEventsUntil([&reads] { return reads.sessions.isFinished(); });
        tick.stop();
    }
    state.counters["worst_late_ms"] = double(worstLateMs);
}
BENCHMARK(BM_GuiTimerDuringYearRead)->Iterations(10)->Unit(benchmark::kMillisecond);

// The menu and the categories a view model listens to, over the benchmark store.
struct LiveYear
{
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("d.json")));
    ManualScheduler scheduler{filledStore().clock};
    std::unique_ptr<ProjectService> categories;
    std::unique_ptr<AnalyticsMenu> menu;
    std::unique_ptr<AnalyticsOverviewContainerViewModel> model;
    QElapsedTimer since;

    LiveYear()
    {
        QList<Project> projects;
        for (int i = 0; i < 7; ++i)
            projects << Project{QStringLiteral("P%1").arg(i), QStringLiteral("Project %1").arg(i),
                                std::nullopt, ProjectStatus::active, ColorHash::two};
        Store& s = filledStore();
        categories = generateMockProjectService(scheduler, defaults, projects);
        menu = std::make_unique<AnalyticsMenu>(defaults, s.clock, SessionNotification::shared());
        const QDateTime first = kFirstDay.addYears(2);
        model = std::make_unique<AnalyticsOverviewContainerViewModel>(
            AnalyticsDateRange::custom(365), first, first.addDays(365),
            AnalyticsPeriodServices{*s.worker, *s.context, s.clock, *menu, *categories});
        runEventsUntil([this] { return !model->summary().filteredSt.isEmpty(); });
        since.start();
    }
};

// 200 saves as a sync batch lands on the worker, each session its own save: the reads they cost, how late
// the summary is after the last save, and the GUI thread's latest 60 Hz tick meanwhile.
void BM_YearModelSaveBurst(benchmark::State& state)
{
    Store& s = filledStore();
    LiveYear live;
    const QDateTime first = kFirstDay.addYears(2);
    // Each burst adds sessions of its own, also across repetitions over the one store: a second row with an
    // id is refused, and the figures would wait for it for ever.
    static int nextBurst = 0;
    qint64 worstLateMs = 0;
    int reads = 0;
    int wholeReads = 0;
    for (auto _ : state) {
        const int burst = nextBurst++;
        const int readsBefore = live.model->readCount();
        const int wholeReadsBefore = live.model->wholeReadCount();
        const QString lastId = QStringLiteral("burst%1-199").arg(burst);
        std::atomic<qint64> lastSaveMs{-1};
        qint64 currentMs = -1;
        QMetaObject::Connection watch =
            QObject::connect(live.model.get(), &AnalyticsPeriodViewModel::summaryChanged, [&] {
                for (const SessionTaskStruct& session : live.model->summary().filteredSt)
                    if (session.id == lastId && currentMs < 0)
                        currentMs = live.since.elapsed();
            });
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(16);
        qint64 lastTick = live.since.elapsed();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = live.since.elapsed();
            worstLateMs = std::max(worstLateMs, now - lastTick - 16);
            lastTick = now;
        });
        tick.start();
        for (int chunk = 0; chunk < 10; ++chunk) {
            s.worker->run([&s, &live, &lastSaveMs, burst, chunk, first] {
                BaseSessionTaskCoreDataRepository repo(s.worker->context(), s.clock);
                for (int i = chunk * 20; i < chunk * 20 + 20; ++i) {
                    SessionTaskStruct task;
                    task.id = QStringLiteral("burst%1-%2").arg(burst).arg(i);
                    task.name = QStringLiteral("Synced");
                    task.projectId = QStringLiteral("P1");
                    task.startDate = first.addDays(i).addSecs(3 * 3600 + burst * 60);
                    task.endDate = task.startDate.addSecs(600);
                    (void)repo.add(task, QStringLiteral("1"));
                    (void)s.worker->context().save();
                }
                if (chunk == 9)
                    lastSaveMs = live.since.elapsed();
            });
        }
        runEventsUntil([&currentMs] { return currentMs >= 0; });
        tick.stop();
        QObject::disconnect(watch);
        state.SetIterationTime(double(currentMs - lastSaveMs) / 1000.0);
        reads += live.model->readCount() - readsBefore;
        wholeReads += live.model->wholeReadCount() - wholeReadsBefore;
    }
    state.counters["reads_per_burst"] = double(reads) / double(state.iterations());
    state.counters["whole_reads_per_burst"] = double(wholeReads) / double(state.iterations());
    state.counters["worst_late_ms"] = double(worstLateMs);
}
BENCHMARK(BM_YearModelSaveBurst)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A category filter toggled on the year: from the change to the new summary, the store not read.
void BM_YearModelFilterToggle(benchmark::State& state)
{
    LiveYear live;
    bool hidden = false;
    const int readsBefore = live.model->readCount();
    for (auto _ : state) {
        bool changed = false;
        QMetaObject::Connection watch = QObject::connect(
            live.model.get(), &AnalyticsPeriodViewModel::summaryChanged, [&changed] { changed = true; });
        QElapsedTimer timer;
        timer.start();
        hidden = !hidden;
        live.menu->setProjectIdsToHide(hidden ? QSet<QString>{QStringLiteral("P1")} : QSet<QString>{});
        runEventsUntil([&changed] { return changed; });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QObject::disconnect(watch);
    }
    state.counters["reads"] = double(live.model->readCount() - readsBefore);
}
BENCHMARK(BM_YearModelFilterToggle)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
