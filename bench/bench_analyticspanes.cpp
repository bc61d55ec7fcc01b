// The analytics pages of a week, a month and a year over the app launched in-process with a year of sessions
// (six a day): the longest time the GUI thread spends in one event from the page's creation until its
// figures and sessions have arrived and painted, and in a move of the window across the double-pane
// breakpoint and back (target: at most 16 ms each).
#include "BenchSessions.h"
#include "InProcessLaunch.h"
#include "TimingApplication.h"
#include "app/analytics/CustomAnalyticsContainer.h"
#include "app/analytics/MonthAnalyticsContainer.h"
#include "app/analytics/WeekAnalyticsContainer.h"
#include "app/main/MainWindowObserver.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "gui/analytics/AnalyticsOverviewContainer.h"
#include "gui/analytics/AnalyticsOverviewDetail.h"
#include "gui/shell/ViewContext.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

const QDateTime kYearStart(QDate(2025, 1, 1), QTime(0, 0));

// The base constructor has already launched the app and waited for its first window when this body
// runs, so the shared store and the view context can be used here.
struct PaneLaunch : bench::LaunchedApp
{
    // Seeds 365 × 6 = 2190 sessions, 1 January to 31 December 2025, and saves them once at the
    // end.
    PaneLaunch()
    {
        Context& context = DataController::shared().context();
        const ViewContext& view = app.viewContext();
        BaseSessionTaskCoreDataRepository repo(context, view.clock());
        for (int day = 0; day < 365; ++day) {
            const QDateTime morning = kYearStart.addDays(day).addSecs(8 * 3600);
            for (int i = 0; i < 6; ++i)
                (void)repo.add(
                    bench::reportSession(QStringLiteral("s-%1-%2").arg(day).arg(i), morning, i * 2),
                    QStringLiteral("1"));
        }
        (void)context.save();
        // Lets the event loop work off what the save set going, so it does not fall into the first
        // measurement.
        wait(1s);
    }

    // The longest event from `change` until the page has settled.
    double stallMs(const std::function<void()>& change, std::chrono::milliseconds settle)
    {
        // The application only ever raises this maximum, so without the reset the launch and the
        // seeding would count too.
        bench::timing()->longestNs = 0;
        QElapsedTimer timer;
        timer.start();
        change();
        // `change` is called straight from the benchmark, not delivered as an event, so its whole
        // length is timed by hand. The larger time wins, they are not added: 12 ms here and a 20
        // ms event later give 20.
        const qint64 direct = timer.nsecsElapsed();
        wait(settle);
        return double(std::max(direct, bench::timing()->longestNs)) / 1e6;
    }

    double pageStallMs(const AnalyticsOverviewPeriod& period)
    {
        // Held outside the lambda so the page lives through the settling; it is destroyed on
        // return, after the time was taken.
        std::unique_ptr<AnalyticsOverviewContainer> page;
        const double ms = stallMs(
            [&] {
                page = std::make_unique<AnalyticsOverviewContainer>(app.viewContext(),
                                                                    app.mainWindowObserver(), period);
                page->resize(1000, 900);
                page->show();
            },
            1500ms);
        // No real time is negative, so -1 tells the caller that the page had no sessions to show
        // and its time means nothing.
        if (!page->detail() || page->detail()->sessionStatistic().filteredSt.isEmpty())
            return -1;
        return ms;
    }
};

void BM_PageArrival(benchmark::State& state)
{
    PaneLaunch launched;
    for (auto _ : state) {
        // Day 150 is 31 May, so the week and the month around it lie wholly within the seeded
        // year.
        const double week = launched.pageStallMs(WeekAnalyticsContainer{kYearStart.addDays(150)}.period());
        const double month = launched.pageStallMs(MonthAnalyticsContainer{kYearStart.addDays(150)}.period());
        const double year = launched.pageStallMs(CustomAnalyticsContainer(kYearStart, 365).period());
        if (week < 0 || month < 0 || year < 0) {
            state.SkipWithError("a page showed no sessions");
            return;
        }
        // Each iteration overwrites the counters, so the last one's times are reported. The
        // benchmark's own time is mostly the settling waits.
        state.counters["week_ms"] = week;
        state.counters["month_ms"] = month;
        state.counters["year_ms"] = year;
    }
}
BENCHMARK(BM_PageArrival)->Iterations(3)->Unit(benchmark::kSecond);

void BM_BreakpointResize(benchmark::State& state)
{
    PaneLaunch launched;
    MainWindowObserver& observer = launched.app.mainWindowObserver();
    // Starts on the wide side, so that the first narrowing really crosses the breakpoint.
    observer.invalidateIsIphone(1000);
    AnalyticsOverviewContainer page(launched.app.viewContext(), observer,
                                    CustomAnalyticsContainer(kYearStart, 365).period());
    page.resize(1000, 900);
    page.show();
    // The page's own loading has to end here, or the first resize would be charged with it.
    launched.wait(1500ms);
    for (auto _ : state) {
        const double narrow = launched.stallMs(
            [&] {
                // The page is a window of its own, so the observer is told the width by hand,
                // before the resize.
                observer.invalidateIsIphone(700);
                page.resize(700, 900);
            },
            500ms);
        // Going back to 1000 also restores the state the next iteration starts from.
        const double wide = launched.stallMs(
            [&] {
                observer.invalidateIsIphone(1000);
                page.resize(1000, 900);
            },
            500ms);
        state.counters["to_one_pane_ms"] = narrow;
        state.counters["to_two_panes_ms"] = wide;
    }
}
BENCHMARK(BM_BreakpointResize)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // `timing()` casts the application instance unchecked, so this type is required.
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
