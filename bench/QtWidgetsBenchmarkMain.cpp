// The entry of the benchmarks that show widgets: an offscreen application with the bundled fonts, so text
// measures as in the tests, around Google Benchmark's own run.
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kairu::ui::Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
