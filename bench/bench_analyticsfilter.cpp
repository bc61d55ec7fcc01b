// The analytics filter pop-up with 300 categories: opening it (build, first layout, first paint) with every
// stretch of GUI-thread work timed on its own (target: none over 16 ms), and a category row's toggle until
// the panel is painted again (target: at most 4 ms).
#include "ThreadCpuTime.h"
#include "app/settings/AppStateFixture.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/design/AppTheme.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/settings/SessionNotification.h"
#include "app/store/ProjectService.h"
#include "gui/analytics/AnalyticsFilterPopUp.h"
#include "gui/preferences/SettingCheckmark.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int kCategories = 300;
constexpr int kToggles = 50;

// The longest stretch of GUI-thread work, by the thread's own CPU time and by the wall clock.
struct Longest
{
    // Runs `work` once; its times also go to `alsoTo` when given.
    template <typename Work> void measure(Work&& work, Longest* alsoTo = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = bench::threadCpuNs();
        work();
        const qint64 spent = bench::threadCpuNs() - cpuStart;
        const qint64 wall = timer.nsecsElapsed();
        note(spent, wall);
        if (alsoTo)
            alsoTo->note(spent, wall);
    }
    void note(qint64 spent, qint64 wall)
    {
        cpuNs = std::max(cpuNs, spent);
        wallNs = std::max(wallNs, wall);
        over4 += spent > 4'000'000 ? 1 : 0;
        over16 += spent > 16'000'000 ? 1 : 0;
        ++count;
    }
    void report(benchmark::State& state, const char* name) const
    {
        state.counters[std::string(name) + "_cpu_ms"] = double(cpuNs) / 1e6;
        state.counters[std::string(name) + "_wall_ms"] = double(wallNs) / 1e6;
        state.counters[std::string(name) + "_over_4ms"] = double(over4);
        state.counters[std::string(name) + "_over_16ms"] = double(over16);
        state.counters[std::string(name) + "_stretches"] = double(count);
    }

    qint64 cpuNs = 0;
    qint64 wallNs = 0;
    int over4 = 0;
    int over16 = 0;
    int count = 0;
};

QList<Project> categories()
{
    QList<Project> list;
    for (int i = 0; i < kCategories; ++i)
        list << Project{.id = QStringLiteral("c%1").arg(i),
                        .title = QStringLiteral("Category number %1").arg(i),
                        .order = double(i % 17),
                        .status = i % 5 == 0 ? ProjectStatus::archived : ProjectStatus::active,
                        .hexColor = ColorHash::allCases().at(i % 9)};
    return list;
}

// The services the panel reads, on virtual time.
struct Services
{
    Services()
    {
        test::AppStateFixture::clearDefaults();
        appState = &state.make();
        projects = generateMockProjectService(scheduler, defaults, categories());
        theme = std::make_unique<AppTheme>(machine, *projects, defaults);
        menu = std::make_unique<AnalyticsMenu>(defaults, clock, SessionNotification::shared());
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ui::FixedAnimationSettings settings;
    ui::Animator animator{clock, scheduler, settings};
    test::FakeSessionMachine machine{clock, scheduler};
    test::AppStateFixture state;
    AppState* appState = nullptr;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<AppTheme> theme;
    std::unique_ptr<AnalyticsMenu> menu;
};

// Opening: the panel made and shown, what that posted, and its first frame, each on its own.
void BM_OpenFilterPopUp300(benchmark::State& state)
{
    Services services;
    Longest open;
    Longest build;
    Longest firstFrame;
    Longest turns;
    Longest close;
    for (auto _ : state) {
        std::unique_ptr<AnalyticsFilterPopUp> popUp;
        const auto both = [&](Longest& phase, auto&& work) { phase.measure(work, &open); };
        both(build, [&] {
            popUp = std::make_unique<AnalyticsFilterPopUp>(services.animator, *services.theme, *services.menu,
                                                           *services.appState, *services.projects);
        });
        both(firstFrame, [&] {
            popUp->resize(popUp->sizeHint());
            popUp->show();
        });
        // What the panel left for later, turn by turn, then its frames as the window paints them.
        for (int turn = 0; turn < 100; ++turn)
            both(turns, [] { QCoreApplication::processEvents(); });
        both(firstFrame, [&] { popUp->repaint(); });
        state.counters["rows_built"] = double(popUp->activeRows().size() + popUp->archivedRows().size());
        both(close, [&] { popUp.reset(); });
    }
    open.report(state, "longest_stall");
    build.report(state, "build");
    firstFrame.report(state, "show_and_paint");
    turns.report(state, "later_turns");
    close.report(state, "close");
}
BENCHMARK(BM_OpenFilterPopUp300)->Unit(benchmark::kMillisecond)->Iterations(5);

// A category row clicked, then the panel painted as a window would after it.
void BM_ToggleCategoryRow300(benchmark::State& state)
{
    Services services;
    AnalyticsFilterPopUp popUp(services.animator, *services.theme, *services.menu, *services.appState,
                               *services.projects);
    popUp.resize(popUp.sizeHint());
    popUp.show();
    (void)QTest::qWaitForWindowExposed(&popUp);
    for (int turn = 0; turn < 100; ++turn)
        QCoreApplication::processEvents();
    Longest toggle;
    for (auto _ : state) {
        for (int i = 0; i < kToggles; ++i) {
            SettingCheckmark* row = popUp.activeRows().at(i % 3).row;
            // The click, and the window painting what it changed.
            toggle.measure([&] {
                QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
                QCoreApplication::processEvents();
            });
            // The check mark's fade, frame by frame as the window paints it.
            for (int frame = 0; frame < 20; ++frame) {
                services.scheduler.advance(ui::Animator::frameInterval);
                QCoreApplication::processEvents();
            }
        }
    }
    toggle.report(state, "longest_toggle");
}
BENCHMARK(BM_ToggleCategoryRow300)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
