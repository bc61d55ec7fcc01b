// The entry of the benchmarks that show widgets: an offscreen application with the bundled fonts, so text
// measures as in the tests, around Google Benchmark's own run. Built a second time for the benchmarks that
// paint as the program paints, with its cap on the paint workers.
#include "platform/ui/Fonts.h"
#include "platform/ui/Paint.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kairu::ui::Fonts::install();
#ifdef KAIRU_BENCH_LIMIT_PAINT_WORKERS
    kairu::ui::limitPaintWorkers();
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
