// The paged view on the GUI thread: 50 turns of the day strip by drag, and 50 steps of the report's day pager
// whose pages each hold a widget of 200 rows. Every event, every posted change and every animation frame (painted) is
// timed on its own (target: none over 16 ms), and the pages each turn builds are counted (target: at most 1).
#include "ThreadCpuTime.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/store/ProjectService.h"
#include "gui/analytics/DayWeekSelector.h"
#include "gui/design/PagedView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int kTurns = 50;
constexpr qint64 kFrameBudgetNs = 16'000'000;

struct Time
{
    Time() { clock.set(QDateTime(QDate(2026, 3, 11), QTime(10, 0))); }
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ui::FixedAnimationSettings settings;
    ui::Animator animator{clock, scheduler, settings};
};

// The longest piece of GUI-thread work and how many pieces ran over the frame budget, by the thread's own CPU
// time (what the work costs, whatever else the machine runs) and by the wall clock.
struct Stalls
{
    template <typename Work> void measure(Work&& work)
    {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = bench::threadCpuNs();
        work();
        const qint64 cpuNs = bench::threadCpuNs() - cpuStart;
        const qint64 wallNs = timer.nsecsElapsed();
        longestCpuNs = std::max(longestCpuNs, cpuNs);
        longestWallNs = std::max(longestWallNs, wallNs);
        over += cpuNs > kFrameBudgetNs ? 1 : 0;
    }
    // The posted changes, then the animation frame by frame, each frame painted as a window would.
    void settle(QWidget& view, Time& time, QImage& image)
    {
        measure([&] { QCoreApplication::sendPostedEvents(); });
        while (time.animator.isAnimating()) {
            measure([&] {
                time.scheduler.advance(ui::Animator::frameInterval);
                QPainter painter(&image);
                view.render(&painter);
            });
        }
    }
    void report(benchmark::State& state, int mostBuilt) const
    {
        state.counters["longest_cpu_ms"] = double(longestCpuNs) / 1e6;
        state.counters["longest_wall_ms"] = double(longestWallNs) / 1e6;
        state.counters["over_16ms"] = double(over);
        state.counters["most_pages_built_in_a_turn"] = double(mostBuilt);
    }

    qint64 longestCpuNs = 0;
    qint64 longestWallNs = 0;
    int over = 0;
};

// The pages built since the last look; `known` holds the pages seen, which clear themselves when released.
int newPages(const PagedView& view, QList<QPointer<QWidget>>& known)
{
    int built = 0;
    QList<QPointer<QWidget>> now;
    for (QWidget* page : view.pageWidgets()) {
        built += known.contains(page) ? 0 : 1;
        now.append(page);
    }
    known = now;
    return built;
}

void BM_StripTurnsByDrag(benchmark::State& state)
{
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    Time time;
    auto projects = generateMockProjectService(time.scheduler, defaults);
    Stalls stalls;
    int mostBuilt = 0;
    for (auto _ : state) {
        TimeSlideShowGenerator generator(AnalyticsDateRange::daily(), time.clock);
        DayWeekSelector strip(time.animator, time.clock, *projects, generator);
        strip.resize(320, DayWeekSelector::stripHeight);
        strip.show();
        QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
        PagedView& pager = *strip.pager();
        QList<QPointer<QWidget>> known;
        newPages(pager, known);
        for (int turn = 0; turn < kTurns; ++turn) {
            // Alternately two weeks forward and one back, so the strip grows at both ends.
            const int dx = turn % 3 == 2 ? 120 : -120;
            const QPoint start = pager.mapToGlobal(QPoint(160, 5));
            QWidget* target = pager.childAt(pager.mapFromGlobal(start));
            stalls.measure(
                [&] { QTest::mousePress(target, Qt::LeftButton, {}, target->mapFromGlobal(start)); });
            for (int i = 1; i <= 4; ++i) {
                time.scheduler.advance(30ms);
                stalls.measure(
                    [&] { QTest::mouseMove(target, target->mapFromGlobal(start + QPoint(dx * i / 4, 0))); });
            }
            stalls.measure([&] {
                QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(start + QPoint(dx, 0)));
            });
            stalls.settle(strip, time, image);
            mostBuilt = std::max(mostBuilt, newPages(pager, known));
        }
        QCoreApplication::processEvents();
    }
    stalls.report(state, mostBuilt);
}
BENCHMARK(BM_StripTurnsByDrag)->Unit(benchmark::kMillisecond)->Iterations(3);

// A page holding one widget of 200 rows of text, as a day's list drawn as one widget would be.
class RowsPage : public QWidget
{
public:
    explicit RowsPage(const QDateTime& day)
    {
        const QString date = day.toString(u"dd MMM");
        for (int i = 0; i < 200; ++i)
            m_rows.append(QStringLiteral("%1 · session %2").arg(date).arg(i));
        setFont(ui::Fonts::font(13));
    }
    QSize sizeHint() const override { return {400, int(m_rows.size()) * rowHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const int first = std::max(0, event->rect().top() / rowHeight);
        const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / rowHeight);
        for (int i = first; i <= last; ++i)
            painter.drawText(QRect(0, i * rowHeight, width(), rowHeight), Qt::AlignVCenter, m_rows[i]);
    }

private:
    static constexpr int rowHeight = 20;
    QStringList m_rows;
};

QWidget* rowsPage(const QVariant& key)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(new RowsPage(key.toDateTime()));
    return page;
}

void BM_DayPagerSteps200Rows(benchmark::State& state)
{
    Time time;
    Stalls stalls;
    int mostBuilt = 0;
    for (auto _ : state) {
        TimeSlideShowGenerator generator(AnalyticsDateRange::daily(), time.clock);
        PagedView pager(time.animator, generator.page(), rowsPage);
        const auto keys = [&generator] {
            QVariantList keys;
            for (const QDateTime& day : generator.items())
                keys.append(day);
            return keys;
        };
        QObject::connect(&generator, &TimeSlideShowGenerator::itemsChanged, &pager,
                         [&] { pager.setKeys(keys()); });
        pager.setKeys(keys());
        pager.resize(600, 700);
        pager.show();
        QImage image(pager.size(), QImage::Format_ARGB32_Premultiplied);
        QList<QPointer<QWidget>> known;
        newPages(pager, known);
        for (int step = 0; step < kTurns; ++step) {
            stalls.measure([&] { generator.onNextClick(); });
            stalls.settle(pager, time, image);
            mostBuilt = std::max(mostBuilt, newPages(pager, known));
        }
        QCoreApplication::processEvents();
    }
    stalls.report(state, mostBuilt);
}
BENCHMARK(BM_DayPagerSteps200Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
