// One frame of a period's summary block, the overview pill over the total-focus pill as the timeline stacks
// them, with the fonts warm (target: at most 2 ms).
#include "ThreadCpuTime.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/settings/SessionNotification.h"
#include "gui/analytics/OverviewPill.h"
#include "gui/analytics/TotalFocusPill.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace kairu;

namespace {

// The timeline's spacing between the two pills.
constexpr int kSpacing = 12;
constexpr int kFrames = 200;

AnalyticsSummary summary()
{
    AnalyticsSummary s;
    s.totalFocusedNeutralDistracted = {12, 4, 2};
    s.totalFocus = {QStringLiteral("12h 30m"), QStringLiteral("10h"), 0.25};
    s.totalBreak = {QStringLiteral("2h 5m"), QStringLiteral("3h"), -0.3};
    s.focusBreakRatio = {QStringLiteral("6.0/1"), QStringLiteral("3.3/1"), 0};
    s.averagePerDay = {QStringLiteral("1h 47m"), QStringLiteral("1h 25m"), 0.12};
    s.mostFocusedDOT = {QStringLiteral("$morning"), QStringLiteral("-"), 0};
    s.mostDistractedDOT = {QStringLiteral("$evening"), QStringLiteral("-"), 0};
    return s;
}

void BM_SummaryPillsFrame(benchmark::State& state)
{
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock{QDateTime(QDate(2026, 3, 11), QTime(10, 0))};
    AnalyticsMenu menu(defaults, clock, SessionNotification::shared());
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(new OverviewPill(summary(), true));
    layout->addWidget(new TotalFocusPill(menu, 12, 4, 2));
    column.resize(560, column.sizeHint().height());
    column.show();
    QCoreApplication::processEvents();
    QImage image(column.size(), QImage::Format_ARGB32_Premultiplied);
    // Fonts and glyph caches warm.
    for (int i = 0; i < 5; ++i) {
        QPainter painter(&image);
        column.render(&painter);
    }
    // By the thread's own CPU time: what a frame costs, whatever else the machine runs.
    std::vector<qint64> frames;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const qint64 start = bench::threadCpuNs();
            {
                QPainter painter(&image);
                column.render(&painter);
            }
            frames.push_back(bench::threadCpuNs() - start);
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_frame_cpu_ms"] = double(frames[frames.size() / 2]) / 1e6;
    state.counters["p95_frame_cpu_ms"] = double(frames[frames.size() * 95 / 100]) / 1e6;
    state.counters["longest_frame_cpu_ms"] = double(frames.back()) / 1e6;
}
BENCHMARK(BM_SummaryPillsFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
