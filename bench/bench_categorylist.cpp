// The category sheet with 500 categories, over the real category service, store and event log in a
// temporary folder, on virtual time. Reported: the GUI thread's own CPU time, longest and median, for
// - the sheet's first paint: the list built, shown, what that posted, and its first frame (target: 50 ms);
// - a keystroke in the search field until the list is painted again (target: 16 ms), narrowing and
//   widening the search;
// - a drop that renumbers every category, until the list is painted in its new order after the category
//   service republished it: the drop, the event's commit, the republication and the frame (target: 16 ms).
#include "ThreadCpuTime.h"
#include "app/sync/CommitFixture.h"

#include "app/design/AppTheme.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/growth/types/Instrumentable.h"
#include "app/store/SessionTaskQueryService.h"
#include "gui/preferences/ProjectListItem.h"
#include "gui/preferences/ProjectListView.h"
#include "gui/preferences/ProjectSearchField.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"

#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int kCategories = 500;

// GUI-thread time of one piece of work, by the thread's own CPU and by the wall clock.
struct Spent
{
    template <typename Work> static Spent of(Work&& work)
    {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = bench::threadCpuNs();
        work();
        return {bench::threadCpuNs() - cpu, timer.nsecsElapsed()};
    }
    Spent& operator+=(const Spent& other)
    {
        cpuNs += other.cpuNs;
        wallNs += other.wallNs;
        return *this;
    }

    qint64 cpuNs = 0;
    qint64 wallNs = 0;
};

// Several pieces of work of one kind: the longest and the median.
struct Longest
{
    void note(const Spent& spent)
    {
        cpuNs << spent.cpuNs;
        wallNs << spent.wallNs;
    }
    static double median(QList<qint64> values)
    {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0 : double(values[values.size() / 2]) / 1e6;
    }
    static double longest(const QList<qint64>& values)
    {
        return values.isEmpty() ? 0 : double(*std::max_element(values.begin(), values.end())) / 1e6;
    }
    void report(benchmark::State& state, const std::string& name) const
    {
        state.counters[name + "_cpu_ms"] = longest(cpuNs);
        state.counters[name + "_median_cpu_ms"] = median(cpuNs);
        state.counters[name + "_wall_ms"] = longest(wallNs);
    }

    QList<qint64> cpuNs;
    QList<qint64> wallNs;
};

// Titles share words, so a search narrows step by step: "Category 123 of the list".
QList<Project> categories(double spacing)
{
    QList<Project> list;
    for (int i = 0; i < kCategories; ++i)
        list << Project{QStringLiteral("c%1").arg(i), QStringLiteral("Category %1 of the list").arg(i),
                        i * spacing, ProjectStatus::active, ColorHash::allCases().at(i % 9)};
    list << Project{u"old"_qs, u"Old"_qs, 0.0, ProjectStatus::archived, ColorHash::one};
    return list;
}

// The sheet's services over the store of `CommitFixture`, every clock the fixture's.
struct Sheet
{
    explicit Sheet(double spacing = 4096)
    {
        store.projectService->setProjects(categories(spacing));
        store.projectService->invalidateNow();
        theme = std::make_unique<AppTheme>(machine, *store.projectService, store.defaults);
    }

    ManualScheduler& scheduler() { return store.appStateFixture.scheduler; }

    std::unique_ptr<ProjectListView> make(QWidget* window)
    {
        auto view = std::make_unique<ProjectListView>(
            ProjectListServices{*store.projectService,
                                store.repository,
                                {store.repository, query, instr, toasts, store.appState, *theme, animator},
                                scheduler()},
            ProjectListView::Props{[](const Project&) {}, {}, {}}, window);
        view->resize(window->size());
        return view;
    }

    // The sheet in a sheet-sized window, shown and settled.
    std::unique_ptr<ProjectListView> shown(QWidget& window)
    {
        window.resize(450, 700);
        std::unique_ptr<ProjectListView> view = make(&window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        advance(300ms);
        return view;
    }

    // Virtual time moves on and the window paints what it changed.
    void advance(std::chrono::milliseconds span)
    {
        scheduler().advance(span);
        QCoreApplication::processEvents();
    }

    test::CommitFixture store;
    SessionTaskQueryService query{store.sessions, *store.projectService, store.dataController->context()};
    ui::FixedAnimationSettings settings;
    ui::Animator animator{store.appStateFixture.clock, store.appStateFixture.scheduler, settings};
    test::FakeSessionMachine machine{store.appStateFixture.clock, store.appStateFixture.scheduler};
    std::unique_ptr<AppTheme> theme;
    NullInstrumentation instr;
    NullToastManager toasts;
};

void BM_CategorySheetFirstPaint500(benchmark::State& state)
{
    Sheet sheet;
    Longest firstPaint;
    Longest build;
    // Once untimed: by the time a sheet opens the app has loaded its fonts and styles for the main window.
    {
        QWidget window;
        const std::unique_ptr<ProjectListView> view = sheet.shown(window);
    }
    for (auto _ : state) {
        QWidget window;
        window.resize(450, 700);
        std::unique_ptr<ProjectListView> view;
        Spent spent = Spent::of([&] { view = sheet.make(&window); });
        build.note(spent);
        spent += Spent::of([&] {
            window.show();
            QCoreApplication::processEvents();
            window.repaint();
        });
        firstPaint.note(spent);
        if (view->rows().size() != kCategories) {
            state.SkipWithError("the rows did not show");
            return;
        }
        view.reset();
    }
    firstPaint.report(state, "first_paint");
    build.report(state, "build");
}
BENCHMARK(BM_CategorySheetFirstPaint500)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_CategorySearchKeystroke500(benchmark::State& state)
{
    Sheet sheet;
    QWidget window;
    const std::unique_ptr<ProjectListView> view = sheet.shown(window);
    QLineEdit* line = view->searchField()->lineEdit();
    Longest narrow;
    Longest widen;
    const auto keystroke = [&](auto&& press, Longest& into) {
        into.note(Spent::of([&] {
            press();
            QCoreApplication::processEvents();
            window.repaint();
        }));
        // The highlight's fade, as the window paints it.
        sheet.advance(200ms);
    };
    for (auto _ : state) {
        // "1", "12", "123" narrow the list from 500 rows to one; Backspace widens it back.
        for (const char typed : {'1', '2', '3'})
            keystroke([&] { QTest::keyClick(line, typed); }, narrow);
        for (int i = 0; i < 3; ++i)
            keystroke([&] { QTest::keyClick(line, Qt::Key_Backspace); }, widen);
        if (view->rows().size() != kCategories) {
            state.SkipWithError("the search did not come back to every row");
            return;
        }
    }
    narrow.report(state, "narrowing_keystroke");
    widen.report(state, "widening_keystroke");
}
BENCHMARK(BM_CategorySearchKeystroke500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CategoryDropRenumber500(benchmark::State& state)
{
    // Every gap is too small to split: each drop renumbers all 500.
    Sheet sheet(0.1);
    QWidget window;
    const std::unique_ptr<ProjectListView> view = sheet.shown(window);
    Longest drop;
    Longest republish;
    Longest total;
    // Whether the first row, dropped on the second, renumbered the list.
    const auto dropFirstOnSecond = [&] {
        sheet.store.projectService->setProjects(categories(0.1));
        sheet.advance(300ms);
        const QString first = view->rows().at(0)->props().project.id;
        std::unique_ptr<QMimeData> data = view->dragData(view->rows().at(0));
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->rows().at(1), &enter);
        QCoreApplication::processEvents();
        Spent spent = Spent::of([&] {
            QDropEvent event(QPointF(10, 10), Qt::MoveAction, data.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(view->rows().at(1), &event);
            QCoreApplication::processEvents();
            window.repaint();
        });
        drop.note(spent);
        const Spent shown = Spent::of([&] {
            sheet.scheduler().advance(50ms);
            QCoreApplication::processEvents();
            window.repaint();
        });
        republish.note(shown);
        spent += shown;
        total.note(spent);
        return view->rows().at(1)->props().project.id == first &&
               view->rows().at(0)->props().project.order == 0.0;
    };
    // Once untimed: the store's first write prepares what later ones reuse.
    if (!dropFirstOnSecond()) {
        state.SkipWithError("the drop did not renumber the list");
        return;
    }
    drop = republish = total = Longest();
    for (auto _ : state) {
        if (!dropFirstOnSecond()) {
            state.SkipWithError("the drop did not renumber the list");
            return;
        }
    }
    total.report(state, "drop_to_repainted");
    drop.report(state, "drop_and_commit");
    republish.report(state, "republished_and_painted");
}
BENCHMARK(BM_CategoryDropRenumber500)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
