// One medium monthly entry of the summary widget painted the way the host draws it: the view made from the
// entry and painted once into a picture (target: at most 3 ms). Also the paint alone of a view already made.
#include "app/design/Palette.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/view/AnalyticsChartWidget.h"
#include "widgets/view/AnalyticsChartWidgetView.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <numeric>

using namespace kairu;

namespace {

// Times the same March entry in two ways: one benchmark makes the widget and renders it in every
// round, the other makes it once and times only the clearing and the render. The difference
// between them is roughly the cost of making and destroying the widget.
const QDateTime kNow(QDate(2026, 3, 11), QTime(15, 0));

// Answers at once and does nothing: the intent's future is already finished with false, so no
// caller has to wait for an event loop.
class NoChannel final : public AppChannel
{
public:
    bool openURL(const QUrl&) override { return false; }
    QFuture<bool> performIntent(const QString&) override { return QtFuture::makeReadyFuture(false); }
};

// March: five categories and the breaks, focus on most days.
DateStatisticEntry monthlyEntry()
{
    DateStatisticEntry entry;
    entry.title = LocalizedKey{QStringLiteral("March"), {}};
    entry.subtitle = LocalizedKey{QStringLiteral("2026"), {}};
    entry.date = kNow;
    entry.type = StatisticEntryType::monthly;
    const QList<QColor> colours{QColor(0x3b, 0x82, 0xf6), QColor(0xef, 0x44, 0x44), QColor(0x22, 0xc5, 0x5e),
                                QColor(0xf5, 0x9e, 0x0b), QColor(0xa8, 0x55, 0xf7)};
    for (int c = 0; c < colours.size(); ++c) {
        Series series{{}, QStringLiteral("Category %1").arg(c), ui::NamedColor::fixed(colours.at(c))};
        // Zero wherever day + c divides by 4, otherwise 0 to 6000 in steps of 600: for c = 0, day
        // 0 gives 0 and day 1 gives 600 * 7 = 4200.
        for (int day = 0; day < 31; ++day)
            series.data.append((day + c) % 4 == 0 ? 0 : 600.0 * ((day * 7 + c * 3) % 11));
        entry.totalFocusSecond += std::accumulate(series.data.cbegin(), series.data.cend(), 0.0);
        entry.data.append(series);
    }
    // Parentheses matter: they make 31 zeros, one per label, where braces would make a list of the
    // two values 31 and 0.
    entry.data.append(Series{QList<double>(31, 0), QStringLiteral("REST_KEY_SESSION"), DSGray()});
    for (int day = 0; day < 31; ++day)
        entry.labels.append(QDateTime(QDate(2026, 3, 1).addDays(day), QTime(0, 0)));
    return entry;
}

void BM_MediumMonthlyEntryPainted(benchmark::State& state)
{
    NoChannel channel;
    const DateStatisticEntry entry = monthlyEntry();
    const WidgetRenderContext render(WidgetFamily::systemMedium);
    QImage picture(render.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Made inside the loop, so construction and destruction are both timed; the entry is built
        // beforehand and is not.
        auto widget = AnalyticsChartWidgetView(entry).widget(channel, render, {kNow, {}}, DSWhite());
        // A new QImage holds undefined pixels and later rounds hold the last frame, so each render
        // starts from a cleared picture.
        picture.fill(Qt::transparent);
        widget->render(&picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_MediumMonthlyEntryPainted)->Unit(benchmark::kMillisecond);

void BM_MediumMonthlyFramePainted(benchmark::State& state)
{
    // Declared before the widget that receives it, and therefore destroyed after it.
    NoChannel channel;
    const WidgetRenderContext render(WidgetFamily::systemMedium);
    auto widget = AnalyticsChartWidgetView(monthlyEntry()).widget(channel, render, {kNow, {}}, DSWhite());
    QImage picture(render.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // No frame is painted before the loop, so the first round also carries whatever a first paint
    // sets up.
    for (auto _ : state) {
        picture.fill(Qt::transparent);
        widget->render(&picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_MediumMonthlyFramePainted)->Unit(benchmark::kMillisecond);

} // namespace
