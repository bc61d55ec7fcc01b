// One frame of the running dial painted into a 416 by 416 image at pixel ratio 2 (target: at most 2 ms), with
// its kept static layer (ticks, hub) and shadows warm and cold.
#include "app/main/TimerDial.h"
#include "gui/design/ControlFixture.h"
#include "gui/main/TimerView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

struct Dial
{
    Dial()
    {
        view = std::make_unique<TimerView>(*theme.theme, TimerView::Props{.face = dial::runningFace(1500)});
        view->resize(208, 208);
        image.setDevicePixelRatio(2);
    }

    void frame(double secondRemaining)
    {
        view->setFace(dial::runningFace(secondRemaining));
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view->paintFace(painter, QSizeF(208, 208));
    }

    test::ThemeFixture theme; // the accent red of the tests
    std::unique_ptr<TimerView> view;
    QImage image{416, 416, QImage::Format_ARGB32_Premultiplied};
};

void BM_RunningDialFrameWarm(benchmark::State& state)
{
    Dial dial;
    dial.frame(1500); // fills the static layers
    double remaining = 1500;
    for (auto _ : state) {
        dial.frame(remaining);
        remaining = remaining > 1 ? remaining - 1 : 1500;
        benchmark::DoNotOptimize(dial.image.constBits());
    }
}
BENCHMARK(BM_RunningDialFrameWarm)->Unit(benchmark::kMillisecond);

void BM_RunningDialFrameCold(benchmark::State& state)
{
    Dial dial;
    for (auto _ : state) {
        TimerView::clearStaticLayers();
        dial.frame(1500);
        benchmark::DoNotOptimize(dial.image.constBits());
    }
}
BENCHMARK(BM_RunningDialFrameCold)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
