// One frame of the charts no screen places, at pixel ratio 2 (target: at most 2 ms each): a pie of 60
// slices in a 240 by 240 box, the category pie of 60 rows under its wash, and a bar chart of 100 values
// at 1200 by 300.
#include "app/analytics/charts/BarChartData.h"
#include "app/analytics/charts/PieSlice.h"
#include "gui/analytics/BarChart.h"
#include "gui/analytics/PieChart.h"
#include "gui/analytics/PieChartContainer.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Paint.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

QList<PieChartPair> sixtyPairs()
{
    QList<PieChartPair> pairs;
    for (int i = 0; i < 60; ++i)
        pairs.append({QColor::fromHsv(i * 6, 200, 220), 1.0 + i % 7});
    return pairs;
}

void pieFrame(benchmark::State& state)
{
    const QList<PieSlice> slices = calculateSlices(sixtyPairs());
    QImage image(480, 480, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintPieChart(painter, QRectF(0, 0, 240, 240), slices);
    }
}

void containerFrame(benchmark::State& state)
{
    QList<ProgressChart> rows;
    for (const PieChartPair& pair : sixtyPairs())
        rows.append(
            {QStringLiteral("id"), QStringLiteral("title"), pair.value, pair.color, pair.value / 240, 0});
    PieChartContainer container(rows);
    container.resize(400, 120);
    QImage image(800, 240, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        container.render(&image);
    }
}

void barFrame(benchmark::State& state)
{
    QList<DataPoint> points;
    for (int i = 0; i < 100; ++i)
        points.append({QString::number(i), 1.5 * (i % 13)});
    BarChart chart{BarChartData(points)};
    chart.resize(1200, 300);
    QImage image(2400, 600, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        chart.render(&image);
    }
}

} // namespace

BENCHMARK(pieFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(containerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(barFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Fonts::install();
    ui::limitPaintWorkers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
