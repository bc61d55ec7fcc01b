// The stacked bar chart's bars built from 12 series of 365 values (target: at most 1 ms), and one frame of 7,
// 31 and 365 bars of 12 series, a label every third day, at 600 by 240 and pixel ratio 2 (target: at most
// 4 ms each): a frame as the widget paints it, the parts that did not move kept from the frame before; a
// frame while every bar moves on its spring; and the first frame after new figures, which paints everything
// (both reported).
#include "app/analytics/charts/StackedBarChartData.h"
#include "gui/analytics/StackedBarChart.h"
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

QList<Series> twelveSeries(int days)
{
    QList<Series> series;
    for (int s = 0; s < 12; ++s) {
        QList<double> data;
        for (int day = 0; day < days; ++day)
            data.append((day * 7 + s * 13) % 11 == 0 ? 0 : 300.0 * ((day + s) % 9));
        series.append(Series{data, QStringLiteral("Category %1").arg(s),
                             ui::NamedColor::fixed(QColor::fromHsv(s * 30, 200, 200))});
    }
    return series;
}

void buildBars(benchmark::State& state)
{
    const QList<Series> series = twelveSeries(365);
    for (auto _ : state)
        benchmark::DoNotOptimize(StackedBarChartData(series, 0, std::nullopt));
}

enum class Frames { still, moving, first };

void paintFrames(benchmark::State& state, Frames frames)
{
    const int days = int(state.range(0));
    const StackedBarChartData data(twelveSeries(days), 0, std::nullopt);
    const StackedBarChartTexts texts = StackedBarChartTexts::layOut(data);
    StackedBarChartFrame frame;
    for (const BarData& bar : data.normalizedData())
        frame.barScales.append(frames == Frames::moving ? bar.scale * 0.9 : bar.scale);
    frame.averageFraction = data.fractionalHeight();
    frame.spacing = days > 7 ? 2 : 12;
    for (int day = 0; day < days; ++day)
        frame.xLabels.append(day);
    const QFont font = ui::Fonts::font(8);
    frame.xLabelPainter = [&font](QPainter& painter, int index, const QVariant& value, const QRectF& cell) {
        if (index % 3 != 0)
            return;
        painter.setFont(font);
        painter.setPen(Qt::gray);
        painter.drawText(cell.adjusted(-12, 0, 12, 0), Qt::AlignHCenter | Qt::AlignTop, value.toString());
    };
    QImage image(1200, 480, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    StackedBarChartLayerCache cache;
    for (auto _ : state) {
        if (frames == Frames::first)
            cache.invalidate();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintStackedBarChart(painter, QRectF(0, 0, 600, 240), data, texts, frame, &cache);
    }
}

void frame(benchmark::State& state)
{
    paintFrames(state, Frames::still);
}

void movingFrame(benchmark::State& state)
{
    paintFrames(state, Frames::moving);
}

void firstFrame(benchmark::State& state)
{
    paintFrames(state, Frames::first);
}

} // namespace

BENCHMARK(buildBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame)->Arg(7)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(movingFrame)->Arg(7)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame)->Arg(7)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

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
