// One frame of the charts no screen places, at pixel ratio 2 (target: at most 2 ms each): a pie of 60
// slices at 120 by 120 (the size its container gives it) and at 240 by 240, the category pie of 60 rows
// under its wash, and a bar chart of 100 values at 1200 by 300. Each as the widget repaints it, its picture
// kept from the frame before, and as the first frame, which paints everything (both reported).
#include "app/analytics/charts/BarChartData.h"
#include "app/analytics/charts/PieSlice.h"
#include "gui/analytics/BarChart.h"
#include "gui/analytics/PieChart.h"
#include "gui/analytics/PieChartContainer.h"
#include "platform/ui/Fonts.h"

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

QList<DataPoint> hundredPoints()
{
    QList<DataPoint> points;
    for (int i = 0; i < 100; ++i)
        points.append({QString::number(i), 1.5 * (i % 13)});
    return points;
}

// The widget rendered again and again at pixel ratio 2: every frame after the first reuses its picture.
void keptFrames(benchmark::State& state, QWidget& widget, QSize size)
{
    widget.resize(size);
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

// Everything painted, as in the first frame after the widget appears or changes size.
template <typename Paint> void firstFrames(benchmark::State& state, QSize size, Paint paint)
{
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter, QRectF(QPointF(), QSizeF(size)));
    }
}

void pieFrame(benchmark::State& state)
{
    PieChart pie(sixtyPairs());
    keptFrames(state, pie, QSize(int(state.range(0)), int(state.range(0))));
}

void pieFirstFrame(benchmark::State& state)
{
    const QList<PieSlice> slices = calculateSlices(sixtyPairs());
    firstFrames(state, QSize(int(state.range(0)), int(state.range(0))),
                [&](QPainter& painter, const QRectF& bounds) { paintPieChart(painter, bounds, slices); });
}

QList<ProgressChart> sixtyRows()
{
    QList<ProgressChart> rows;
    for (const PieChartPair& pair : sixtyPairs())
        rows.append(
            {QStringLiteral("id"), QStringLiteral("title"), pair.value, pair.color, pair.value / 240, 0});
    return rows;
}

void containerFrame(benchmark::State& state)
{
    PieChartContainer container(sixtyRows());
    keptFrames(state, container, QSize(400, 120));
}

void containerFirstFrame(benchmark::State& state)
{
    const QList<ProgressChart> rows = sixtyRows();
    QImage image(800, 240, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        state.PauseTiming();
        PieChartContainer container(rows); // a new one keeps no picture
        container.resize(400, 120);
        state.ResumeTiming();
        image.fill(Qt::transparent);
        container.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

void barFrame(benchmark::State& state)
{
    BarChart chart{BarChartData(hundredPoints())};
    keptFrames(state, chart, QSize(1200, 300));
}

void barFirstFrame(benchmark::State& state)
{
    const BarChartFigures figures = BarChartFigures::layOut(BarChartData(hundredPoints()));
    firstFrames(state, QSize(1200, 300), [&](QPainter& painter, const QRectF& bounds) {
        paintBarChart(painter, bounds, figures, false);
    });
}

} // namespace

BENCHMARK(pieFrame)->Arg(120)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK(pieFirstFrame)->Arg(120)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK(containerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(containerFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(barFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(barFirstFrame)->Unit(benchmark::kMillisecond);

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
