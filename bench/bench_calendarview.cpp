// The day calendar at zoom 3 (4,500 points of content, the fade on) in a 500 by 700 window: one scroll step
// and one zoom step, each followed by painting the whole view as a frame (targets: at most 8 ms each).
#include "app/calendar/CalendarStateFixture.h"
#include "app/calendar/FakeFolderChooser.h"
#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "gui/calendar/NewCalendarView.h"
#include "gui/design/ScrollViewOffset.h"
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;

namespace {

// Measures what a scroll step and a zoom step of the day calendar cost, up to the finished
// picture. Each benchmark builds the fixture, its services and the view once, outside the timed
// loop, then changes one thing per iteration and calls frame(). The view is handed references to
// the other members, so they are declared before it and outlive it when members are destroyed in
// reverse order.
struct Calendar
{
    Calendar()
    {
        f.make();
        calendars = std::make_unique<StoreCalendarManager>(
            *f.appStateFixture.appState, f.defaults, f.appStateFixture.clock, f.appStateFixture.scheduler,
            chooser, f.undo, toasts);
        const QDate day(2025, 3, 10);
        // 14:35 falls inside session 21, which runs from 14:10 to 14:40.
        f.appStateFixture.clock.set(QDateTime(day, QTime(14, 35)));
        // A busy day: a session every 40 minutes.
        for (int i = 0; i < 30; ++i) {
            // Each session lasts 30 minutes, leaving 10 free; the last starts at 19:30 and ends at
            // 20:00, so all stay within the day.
            const QDateTime start = QDateTime(day, QTime(0, 10)).addSecs(i * 2400);
            f.addSession(QStringLiteral("s%1").arg(i), start, start.addSecs(1800));
        }
        f.manager->setCalendarMagnification(3);
        auto model = std::make_unique<NewCalendarViewContainerViewModel>(
            NewCalendarViewContainerModel{QDateTime(day, QTime(9, 0)), true, ComponentPosition::GlobalPage},
            *f.appStateFixture.appState, *calendars, *f.manager, *f.projects, *f.context,
            f.appStateFixture.clock);
        view = std::make_unique<NewCalendarView>(
            std::move(model),
            NewCalendarView::Services{*f.appStateFixture.appState, *f.manager, *calendars, *f.projects, instr,
                                      scroll, f.appStateFixture.clock, f.appStateFixture.scheduler},
            true, true);
        view->resize(500, 700);
        view->show();
        // Handles what showing the view posted, so the first timed step is not charged for it.
        QCoreApplication::processEvents();
    }

    void frame()
    {
        // Work the step left in the event queue runs before painting and counts towards the timed
        // step.
        QCoreApplication::processEvents();
        // The image is reused, so without clearing, the last frame would show through translucent
        // parts.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view->render(&painter);
    }

    CalendarStateFixture f;
    std::shared_ptr<FakeFolderChooser> chooser = std::make_shared<FakeFolderChooser>();
    RecordingToastManager toasts;
    std::unique_ptr<StoreCalendarManager> calendars;
    NullInstrumentation instr;
    ScrollOffsetCalendarViewModel scroll;
    std::unique_ptr<NewCalendarView> view;
    QImage image{500, 700, QImage::Format_ARGB32_Premultiplied};
};

void BM_ScrollStepAtZoom3(benchmark::State& state)
{
    Calendar calendar;
    QScrollBar* bar = calendar.view->scrollView()->verticalScrollBar();
    int step = 40;
    for (auto _ : state) {
        // Turns round before either end, as a clamped bar would stand still: at 30 with step -40
        // the sum is -10, so the step becomes 40 and the bar moves to 70.
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        calendar.frame();
        benchmark::DoNotOptimize(calendar.image.constBits());
    }
}
BENCHMARK(BM_ScrollStepAtZoom3)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state)
{
    Calendar calendar;
    // The view starts at 3, so the first step goes to 2.75 and every iteration changes the zoom.
    bool in = false;
    for (auto _ : state) {
        calendar.f.manager->setCalendarMagnification(in ? 3 : 2.75);
        in = !in;
        calendar.frame();
        benchmark::DoNotOptimize(calendar.image.constBits());
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
