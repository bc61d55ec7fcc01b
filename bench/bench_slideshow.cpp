// Paging back through periods: 10,000 steps through each period pager, its strip turning and both windows
// growing as it goes (target: every step at most 0.2 ms). Reports the mean and the longest step.
#include "app/analytics/TimeSlideShowGenerator.h"
#include "platform/time/Clock.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace kairu;

namespace {

constexpr int kSteps = 10'000;

void pageBack(benchmark::State& state, const AnalyticsDateRange& range)
{
    const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(15, 0), Qt::LocalTime));
    qint64 longestNs = 0;
    qint64 totalNs = 0;
    qint64 steps = 0;
    qint64 over = 0;
    {
        // The first reading of the local time zone's rules is the process's, not a step's.
        TimeSlideShowGenerator warmUp(range, clock);
        warmUp.onPrevClick();
    }
    for (auto _ : state) {
        TimeSlideShowGenerator generator(range, clock);
        QElapsedTimer timer;
        for (int i = 0; i < kSteps; ++i) {
            timer.start();
            generator.onPrevClick();
            const qint64 ns = timer.nsecsElapsed();
            longestNs = std::max(longestNs, ns);
            over += ns > 200'000 ? 1 : 0;
            totalNs += ns;
        }
        steps += kSteps;
        benchmark::DoNotOptimize(generator.selectedDate());
    }
    state.counters["mean_step_ms"] = double(totalNs) / double(steps) / 1e6;
    state.counters["longest_step_ms"] = double(longestNs) / 1e6;
    state.counters["steps_over_0.2ms"] = double(over);
}

void BM_PageBackDaily(benchmark::State& state)
{
    pageBack(state, AnalyticsDateRange::daily());
}
void BM_PageBackWeekly(benchmark::State& state)
{
    pageBack(state, AnalyticsDateRange::weekly());
}
void BM_PageBackMonthly(benchmark::State& state)
{
    pageBack(state, AnalyticsDateRange::monthly());
}
void BM_PageBackCustom28(benchmark::State& state)
{
    pageBack(state, AnalyticsDateRange::custom(28));
}

BENCHMARK(BM_PageBackDaily)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageBackWeekly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageBackMonthly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageBackCustom28)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Periods across daylight-saving changes, as most users have them.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
