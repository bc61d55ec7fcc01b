// The summary widgets in the widget process, over a store of 100,000 sessions: one monthly entry of a 31-day
// window (target: at most 15 ms) and the five-entry monthly and last-30-days timelines made on a month's last
// day, each entry's window full of sessions (target: at most 75 ms each), since they run on every reload.
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/ReadOnlyDataController.h"
#include "app/store/StoreSchema.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "widgets/timeline/LastNDaysProvider.h"
#include "widgets/timeline/MonthlySummaryProvider.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// The last day of a 31-day month; the sessions run on to the end of the next month, so every entry of the
// timeline reads a full window.
const QDateTime kNow = QDateTime(QDate(2026, 3, 31), QTime(15, 0));
const QDateTime kLastSession = QDateTime(QDate(2026, 4, 30), QTime(23, 0));
constexpr int kCategories = 8;

struct Container
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Kairu.sqlite"));
    ManualClock clock{kNow};
    std::shared_ptr<UserDefaults> suite = UserDefaults::suite(QStringLiteral("group"), dir.path());

    Container()
    {
        QList<Project> projects;
        for (int c = 0; c < kCategories; ++c) {
            Project project;
            project.id = QStringLiteral("P%1").arg(c);
            project.title = QStringLiteral("Category %1").arg(c);
            project.hexColor = ColorHash::allCases()[c % ColorHash::allCases().size()];
            projects << project;
        }
        if (!ProjectListSuiteRepository(QStringLiteral("KairuProjects"), suite).save(projects) ||
            !suite->flush())
            qFatal("could not store the categories");

        auto store = *ObjectStore::open(path, kairuStoreSchema());
        Context context(store);
        BaseSessionTaskCoreDataRepository repo(context, clock);
        // Every half hour back: 48 a day, a break every fifth, a pause in every third, and now and then a
        // category the list no longer holds.
        for (int i = 0; i < 100'000; ++i) {
            SessionTaskStruct task;
            task.id = QStringLiteral("s%1").arg(i);
            task.startDate = kLastSession.addSecs(-1800 * qint64(i));
            task.endDate = task.startDate.addSecs(1500);
            task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
            task.projectId =
                i % 11 == 0 ? QStringLiteral("DELETED") : QStringLiteral("P%1").arg(i % kCategories);
            if (i % 3 == 0)
                task.meta = {SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(300),
                                         task.startDate.addSecs(360)}};
            if (!repo.add(task, QStringLiteral("1")))
                qFatal("could not store the sessions");
        }
        if (!context.save())
            qFatal("could not save the sessions");
    }
};

Container& container()
{
    static Container made;
    return made;
}

WindowSummarySource widgetSource(const ReadOnlyDataController& store)
{
    auto readOnlySuite = UserDefaults::readOnlySuite(QStringLiteral("group"), container().dir.path());
    return WindowSummarySource(
        [&store] { return store.context(); },
        std::make_shared<ProjectListSuiteRepository>(QStringLiteral("KairuProjects"), readOnlySuite),
        container().clock);
}

void BM_MonthlyEntry(benchmark::State& state)
{
    ReadOnlyDataController store(container().path);
    const MonthlySummaryProvider provider(widgetSource(store));
    for (auto _ : state) {
        const DateStatisticEntry entry = provider.generateEntry(kNow);
        if (entry.labels.size() != 31 || entry.totalFocusSecond <= 0)
            state.SkipWithError("not a full 31-day window");
        benchmark::DoNotOptimize(entry.totalFocusSecond);
    }
}
BENCHMARK(BM_MonthlyEntry)->Unit(benchmark::kMillisecond);

void BM_MonthlyTimeline(benchmark::State& state)
{
    ReadOnlyDataController store(container().path);
    MonthlySummaryProvider provider(widgetSource(store));
    for (auto _ : state) {
        provider.getTimeline({}, [&](Timeline<DateStatisticEntry> timeline) {
            if (timeline.entries.size() != 5 || timeline.entries.last().totalFocusSecond <= 0)
                state.SkipWithError("not five full entries");
            benchmark::DoNotOptimize(timeline.entries.last().totalFocusSecond);
        });
    }
}
BENCHMARK(BM_MonthlyTimeline)->Unit(benchmark::kMillisecond);

void BM_LastThirtyDaysTimeline(benchmark::State& state)
{
    ReadOnlyDataController store(container().path);
    LastNDaysProvider provider(widgetSource(store));
    LastPeriodIntent configuration; // unset: 30 days
    for (auto _ : state) {
        provider.getTimeline(configuration, {}, [&](Timeline<DateStatisticEntry> timeline) {
            if (timeline.entries.size() != 5 || timeline.entries.last().labels.size() != 30)
                state.SkipWithError("not five 30-day entries");
            benchmark::DoNotOptimize(timeline.entries.last().totalFocusSecond);
        });
    }
}
BENCHMARK(BM_LastThirtyDaysTimeline)->Unit(benchmark::kMillisecond);

} // namespace
