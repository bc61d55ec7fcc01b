// The labels under a monthly summary's 31 bars in the widget process, laid out and painted, the
// running-session snapshot read from the read-only suite included (target: at most 1 ms), in both families.
#include "app/engine/RunningSessionModelRepository.h"
#include "gui/analytics/StackedBarChart.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "widgets/view/AnalyticsChartEntryView.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// Stores a running session in a temporary suite once, then times rounds of reading it back,
// building the entry view and painting its labels into an image. Writer and reader meet only
// through the directory and the name "group", so the write must be flushed before the read-only
// handle opens. Both use one manual clock, stopped at this moment in the month whose days are
// labelled.
const QDateTime kNow = QDateTime(QDate(2026, 3, 11), QTime(15, 0));

struct Suite
{
    QTemporaryDir dir;
    ManualClock clock{kNow};

    Suite()
    {
        auto app = UserDefaults::suite(QStringLiteral("group"), dir.path());
        const Project project{QStringLiteral("P2"), QStringLiteral("Work"), std::nullopt,
                              ProjectStatus::active, ColorHash::two};
        // Both times are 14:55, 300 s before the clock's 15:00, so the stored session lies in the
        // reader's past.
        runningSessionModelRepository(clock, app)
            ->save(RunningSessionModel{project, RunningSessionModel::State::session, QStringLiteral("Write"),
                                       kNow.addSecs(-300), kNow.addSecs(-300), 0, 1500});
        app->flush();
    }
};

void BM_MonthlyLabels(benchmark::State& state)
{
    // Static, so the write happens once, outside the timed loop, and the directory outlives the
    // runs of both families.
    static Suite suite;
    const auto family = WidgetFamily(state.range(0));
    auto readOnly = UserDefaults::readOnlySuite(QStringLiteral("group"), suite.dir.path());
    const auto snapshots = runningSessionModelRepository(suite.clock, readOnly);
    DateStatisticEntry entry;
    entry.type = StatisticEntryType::monthly;
    for (int day = 1; day <= 31; ++day)
        entry.labels.append(QDate(2026, 3, day).startOfDay());
    const WidgetRenderContext render(family);
    QImage image(render.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // The medium chart's label row: right of the left panel, inside the chart's padding.
    const QRectF row(8, 140, image.width() * 0.6, 20);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        // The snapshot is read inside the loop so that its cost counts; only opening the suite
        // stays outside.
        const AnalyticsChartEntryView view(entry, family, SummaryLabelContext::read(*snapshots, suite.clock));
        const QVariantList dates = view.xLabels();
        const XLabelPainter paint = view.xLabelPainter(render);
        QPainter painter(&image);
        for (int i = 0; i < int(dates.size()); ++i) {
            // Each label gets the painter in its initial state, whatever the one before it
            // changed.
            painter.save();
            paint(painter, i, dates.at(i), stackedBarChartSlot(row, i, int(dates.size()), 1));
            painter.restore();
        }
    }
}
BENCHMARK(BM_MonthlyLabels)
    ->Arg(int(WidgetFamily::systemSmall))
    ->Arg(int(WidgetFamily::systemMedium))
    ->Unit(benchmark::kMicrosecond);

} // namespace
