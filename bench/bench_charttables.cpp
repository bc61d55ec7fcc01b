// The intention chart of 1,000 rows at 600 points: laying its table out (target: at most 8 ms), first for
// rows just given and then again at a new width, as while the window is resized, and one frame of it while it
// scrolls in a 700-point window (target: at most 4 ms).
#include "ThreadCpuTime.h"
#include "gui/analytics/ChartTable.h"
#include "gui/analytics/IntentionChart.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace kairu;

namespace {

constexpr int kRows = 1000;
constexpr int kWidth = 600;

// With `wrapping`, every seventh title is long enough to wrap at 600 points; otherwise it stands on one line.
QList<IntentionData> intentions(bool wrapping = false)
{
    QList<IntentionData> data;
    for (int i = 0; i < kRows; ++i) {
        IntentionData item;
        item.id = QStringLiteral("intention %1_p").arg(i);
        const QString longTitle = wrapping
                                      ? QStringLiteral("Prepare the slides and the notes for the quarterly "
                                                       "review meeting with the design team %1")
                                      : QStringLiteral("Prepare the slides and the notes for the review "
                                                       "meeting %1");
        item.title = i % 7 == 0 ? longTitle.arg(i) : QStringLiteral("Intention %1").arg(i);
        item.totalSecond = 3600.0 * (kRows - i) / kRows;
        item.sessionCount = 1 + i % 5;
        item.project.id = QStringLiteral("p%1").arg(i % 9);
        item.project.hexColor = ColorHash::allCases()[i % 9];
        item.ratio = 1.0 / kRows;
        data << item;
    }
    return data;
}

void report(benchmark::State& state, std::vector<qint64>& samples)
{
    std::sort(samples.begin(), samples.end());
    state.counters["median_cpu_ms"] = double(samples[samples.size() / 2]) / 1e6;
    state.counters["p95_cpu_ms"] = double(samples[samples.size() * 95 / 100]) / 1e6;
    state.counters["longest_cpu_ms"] = double(samples.back()) / 1e6;
}

double wrappedTitles(const ChartTableGeometry& geometry)
{
    return double(std::count_if(geometry.titles.begin(), geometry.titles.end(),
                                [](const ui::TextLayout& title) { return title.lineCount() > 1; }));
}

void BM_IntentionChartLayout(benchmark::State& state)
{
    const QList<IntentionData> data = intentions();
    QList<ChartTableRow> rows;
    for (const IntentionData& item : data)
        rows << IntentionChart::row(item);
    const ChartTableFormat format = IntentionChart::format();
    layOutChartTable(format, rows, kWidth); // fonts warm
    std::vector<qint64> samples;
    for (auto _ : state) {
        const qint64 start = bench::threadCpuNs();
        ChartTableGeometry geometry = layOutChartTable(format, rows, kWidth);
        benchmark::DoNotOptimize(geometry.height);
        samples.push_back(bench::threadCpuNs() - start);
    }
    report(state, samples);
    state.counters["wrapped_titles"] = wrappedTitles(layOutChartTable(format, rows, kWidth));
}
BENCHMARK(BM_IntentionChartLayout)->Unit(benchmark::kMillisecond)->Iterations(30);

// Each layout at a new width, 600 and 640 points in turn, from the titles of the one before, as the table
// does; with the argument 1, every seventh title wraps and is laid out anew each time.
void BM_IntentionChartRelayout(benchmark::State& state)
{
    const QList<IntentionData> data = intentions(state.range(0) != 0);
    QList<ChartTableRow> rows;
    for (const IntentionData& item : data)
        rows << IntentionChart::row(item);
    const ChartTableFormat format = IntentionChart::format();
    ChartTableGeometry geometry = layOutChartTable(format, rows, kWidth + 40);
    std::vector<qint64> samples;
    int step = 0;
    for (auto _ : state) {
        const qreal width = step++ % 2 == 0 ? kWidth : kWidth + 40;
        const qint64 start = bench::threadCpuNs();
        geometry = layOutChartTable(format, rows, width, std::move(geometry.titles));
        benchmark::DoNotOptimize(geometry.height);
        samples.push_back(bench::threadCpuNs() - start);
    }
    report(state, samples);
    state.counters["wrapped_titles"] = wrappedTitles(geometry);
}
BENCHMARK(BM_IntentionChartRelayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_IntentionChartScrollFrame(benchmark::State& state)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(new IntentionChart(intentions()));
    area.resize(kWidth, 700);
    area.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    QImage image(area.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 5; ++i) {
        QPainter painter(&image);
        area.viewport()->render(&painter);
    }
    std::vector<qint64> samples;
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i, ++step) {
            const qint64 start = bench::threadCpuNs();
            bar->setValue((step * 37) % std::max(1, bar->maximum()));
            {
                QPainter painter(&image);
                area.viewport()->render(&painter);
            }
            samples.push_back(bench::threadCpuNs() - start);
        }
    }
    report(state, samples);
}
BENCHMARK(BM_IntentionChartScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
