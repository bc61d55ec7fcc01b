// A year holding 100,000 sessions as the date-grouped timeline. Targets: sorting and grouping <= 30 ms
// (BM_GroupYear); the first paint within 16 ms after it (BM_GroupedYearFirstPaint's time, with the whole of
// making and painting the list as "with_grouping_ms"); scrolled from the newest day to the oldest one
// viewport at a time, each step <= 16 ms, with the most sections built at once reported.
#include "app/design/types/ToastQueue.h"
#include "app/settings/AppStateFixture.h"
#include "app/store/ProjectService.h"
#include "app/timeline/GroupedTimelinePlan.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/LLazyVStack.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayoutCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

using namespace kairu;

namespace {

struct Year
{
    Year()
    {
        projects = generateMockProjectService(
            scheduler, defaults,
            {Project::makeDefault(), Project{QStringLiteral("P1"), QStringLiteral("Writing"), std::nullopt,
                                             ProjectStatus::active, ColorHash::four}});
        // In UTC, as the store hands them out.
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < 100'000; ++i) {
            const QDateTime start = base.addSecs(qint64(i) * 315);
            sessions.append(SessionTaskStruct{QString::number(i),
                                              QStringLiteral("Session"),
                                              QString(),
                                              start,
                                              start.addSecs(300),
                                              SessionTaskType::fullFocus,
                                              QStringLiteral("P1"),
                                              {}});
        }
        appState = &app.make();
    }
    std::unique_ptr<GroupedByDateTimelineView> make()
    {
        return std::make_unique<GroupedByDateTimelineView>(
            sessions, first, last, true, true, *appState,
            TimelineRowServices{*projects, toasts, [](const QString&) {}}, now);
    }
    // What the view does first with the list: sort, group and lay out the period.
    GroupedTimelinePlan group() const
    {
        return groupedtimeline::plan(groupedtimeline::groupSessions(sessions), first, last, now);
    }

    const QDateTime first{QDate(2024, 1, 1), QTime(0, 0)};
    const QDateTime last{QDate(2024, 12, 31), QTime(0, 0)};
    const QDateTime now{QDate(2025, 1, 2), QTime(12, 0)};

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::unique_ptr<ProjectService> projects;
    ToastQueue toasts{scheduler};
    test::AppStateFixture app;
    AppState* appState = nullptr;
    QList<SessionTaskStruct> sessions;
};

// The sessions sorted and grouped by day, and the period laid out, as the view does before anything is built.
void BM_GroupYear(benchmark::State& state)
{
    Year year;
    for (auto _ : state)
        benchmark::DoNotOptimize(year.group());
}
BENCHMARK(BM_GroupYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// The list made, shown and painted once. The time is what follows the grouping: the whole less a grouping of
// the same sessions timed just before it.
void BM_GroupedYearFirstPaint(benchmark::State& state)
{
    Year year;
    QImage image(800, 700, QImage::Format_ARGB32_Premultiplied);
    double whole = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(year.group());
        const qint64 grouping = timer.nsecsElapsed();
        timer.restart();
        auto view = year.make();
        view->resize(800, 700);
        view->show();
        QPainter painter(&image);
        view->render(&painter);
        painter.end();
        const qint64 made = timer.nsecsElapsed();
        whole += double(made) / 1e6;
        state.SetIterationTime(double(std::max<qint64>(0, made - grouping)) / 1e9);
        view.reset();
        QCoreApplication::processEvents();
    }
    state.counters["with_grouping_ms"] = whole / double(state.iterations());
}
BENCHMARK(BM_GroupedYearFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One day's rows (274 sessions) made as the day's card makes them, shown and deleted: what a day arriving and
// another leaving cost the GUI thread, spread over several turns by the card and the stack.
void BM_DayOfRows(benchmark::State& state)
{
    Year year;
    const QList<SessionTaskStruct> day = year.sessions.mid(0, 274);
    TimelineRowServices services{*year.projects, year.toasts, [](const QString&) {}};
    services.textCache = std::make_shared<ui::TextLayoutCache>();
    QWidget card;
    card.resize(768, 100);
    card.show();
    for (auto _ : state) {
        QList<RenderTimelineItem*> rows;
        rows.reserve(day.size());
        for (const SessionTaskStruct& task : day) {
            auto* row = new RenderTimelineItem(
                task, 768, false, services, TimelineItemModel::TimingDisplayVariant::startToEndHour(), &card);
            row->setTapAction([] {});
            row->show();
            rows.append(row);
        }
        qDeleteAll(rows);
    }
    state.counters["per_row_us"] = benchmark::Counter(
        double(day.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DayOfRows)->Unit(benchmark::kMillisecond);

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times the calling thread has blocked so far: on the GUI thread, mostly waits for Qt's paint pool.
long threadWaits()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// Newest to oldest one viewport at a time: the longest step (its wall time; "longest_cpu_ms" is the most CPU
// time the GUI thread spent in a step, which leaves out waiting for a core on a busy machine), the steps over
// 16 ms (wall and CPU), the most sections that existed at once, how often a step blocked the GUI thread
// ("waits_per_step", mostly on Qt's paint pool), and the memory at the top before the scroll and once back
// there after it.
void BM_GroupedYearScroll(benchmark::State& state)
{
    Year year;
    for (auto _ : state) {
        auto view = year.make();
        view->resize(800, 700);
        view->show();
        QCoreApplication::processEvents();
        QScrollBar* bar = view->scrollArea()->verticalScrollBar();
        const auto settle = [] {
            for (int turn = 0; turn < 500; ++turn)
                QCoreApplication::processEvents();
        };
        settle();
        const double before = residentMb();
        qint64 longest = 0;
        double longestCpu = 0;
        int over = 0;
        int overCpu = 0;
        qsizetype most = 0;
        int steps = 0;
        const long waitsBefore = threadWaits();
        while (bar->value() < bar->maximum() && steps < 100'000) {
            QElapsedTimer timer;
            timer.start();
            const double cpu = threadCpuMs();
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
            const qint64 step = timer.nsecsElapsed();
            longest = std::max(longest, step);
            const double stepCpu = threadCpuMs() - cpu;
            longestCpu = std::max(longestCpu, stepCpu);
            overCpu += stepCpu > 16 ? 1 : 0;
            over += step > 16'000'000 ? 1 : 0;
            most = std::max(most, view->stack()->builtKeys().size());
            ++steps;
        }
        const long waits = threadWaits() - waitsBefore;
        bar->setValue(0);
        settle();
        const double after = residentMb();
        state.SetIterationTime(double(longest) / 1e9);
        state.counters["steps"] = steps;
        state.counters["over_16ms"] = over;
        state.counters["longest_cpu_ms"] = longestCpu;
        state.counters["over_16ms_cpu"] = overCpu;
        state.counters["mostSections"] = double(most);
        state.counters["waits_per_step"] = steps > 0 ? double(waits) / steps : 0;
        state.counters["rss_top_mb"] = before;
        state.counters["rss_back_mb"] = after;
        state.counters["rss_ratio"] = before > 0 ? after / before : 0;
        view.reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GroupedYearScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
