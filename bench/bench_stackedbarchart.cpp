// The stacked bar chart's bars built from 12 series of 365 values (target: at most 1 ms).
#include "app/analytics/charts/StackedBarChartData.h"

#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

void buildBars(benchmark::State& state)
{
    QList<Series> series;
    for (int s = 0; s < 12; ++s) {
        QList<double> data;
        for (int day = 0; day < 365; ++day)
            data.append((day * 7 + s * 13) % 11 == 0 ? 0 : 300.0 * ((day + s) % 9));
        series.append(Series{data, QStringLiteral("Category %1").arg(s),
                             ui::NamedColor::fixed(QColor::fromHsv(s * 30, 200, 200))});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(StackedBarChartData(series, 0, std::nullopt));
}

} // namespace

BENCHMARK(buildBars)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
