// The day calendar with a busy day: 50 overlapping items (25 sessions with two pauses each and 25 events,
// each starting ten minutes after the one before and lasting two hours). The blocks laid out and the day
// painted (target 16 ms); one step of a drag on a block, from the mouse move to the repainted view (target 4
// ms); one zoom step of the day with its blocks (target 16 ms). Over the calendar tests' fixture, offscreen.
#include "app/calendar/CalendarStateFixture.h"
#include "app/calendar/ConvertToGrouped.h"
#include "app/calendar/FakeFolderChooser.h"
#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "gui/calendar/NewCalendarBlocksArea.h"
#include "gui/calendar/NewCalendarItemView.h"
#include "gui/calendar/NewCalendarView.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;

namespace {

const QDate day(2025, 3, 10);

QDateTime nth(int i)
{
    return QDateTime(day, QTime(8, 0)).addSecs(i * 600);
}

QList<SessionTaskStruct> busySessions()
{
    QList<SessionTaskStruct> sessions;
    for (int i = 0; i < 25; ++i) {
        const QDateTime start = nth(2 * i);
        sessions.append(SessionTaskStruct{
            QStringLiteral("s%1").arg(i),
            QStringLiteral("Session %1").arg(i),
            QStringLiteral("Notes"),
            start,
            start.addSecs(7200),
            SessionTaskType::fullFocus,
            QString(),
            {SessionMeta{SessionMetaType::PAUSE, start.addSecs(900), start.addSecs(1500)},
             SessionMeta{SessionMetaType::PAUSE, start.addSecs(3600), start.addSecs(4200)}}});
    }
    return sessions;
}

QList<EventCalendarDomain> busyEvents()
{
    QList<EventCalendarDomain> events;
    for (int i = 0; i < 25; ++i) {
        const QDateTime start = nth(2 * i + 1);
        events.append(EventCalendarDomain{
            QStringLiteral("e%1").arg(i),
            QStringLiteral("Event %1").arg(i),
            {},
            start,
            start.addSecs(7200),
            false,
            CalendarDomain{QStringLiteral("C"), QStringLiteral("Work"), QColor(0x1E, 0x88, 0xE5), true}});
    }
    return events;
}

// The blocks area alone, as the day calendar fills it, 400 by the whole day.
void BM_BusyDayLaidOutAndPainted(benchmark::State& state)
{
    CalendarStateFixture f;
    ui::FixedAnimationSettings settings;
    ui::Animator animator(f.appStateFixture.clock, f.appStateFixture.scheduler, settings);
    NewCalendarBlocksArea area(animator, f.cursors, nullptr);
    area.resize(400, 25 * 60);
    const QList<SessionTaskStruct> sessions = busySessions();
    const QList<EventCalendarDomain> events = busyEvents();
    QImage image(400, 25 * 60, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const QDateTime today = day.startOfDay();
        const QDateTime tomorrow = day.addDays(1).startOfDay();
        area.setGroups(
            convertSessionTaskToGrouped(toBreakdownDayWrapper(sessions, today, tomorrow, true), 60,
                                        *f.projects),
            convertCalendarToGrouped(toBreakdownDayWrapper(events, today, tomorrow, true), 60, *f.projects),
            true);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        area.render(&painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BusyDayLaidOutAndPainted)->Unit(benchmark::kMillisecond);

// The whole calendar in a 500 by 700 window over the busy day's sessions in a real store.
struct Calendar
{
    Calendar()
    {
        f.make();
        calendars = std::make_unique<StoreCalendarManager>(
            *f.appStateFixture.appState, f.defaults, f.appStateFixture.clock, f.appStateFixture.scheduler,
            chooser, f.undo, toasts);
        f.appStateFixture.clock.set(QDateTime(day.addDays(1), QTime(9, 0)));
        for (const SessionTaskStruct& s : busySessions()) {
            if (!f.repository->add(s, QStringLiteral("v1")))
                qFatal("cannot store a session");
        }
        if (!f.context->save())
            qFatal("cannot save");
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
        QCoreApplication::processEvents();
        f.appStateFixture.scheduler.advance(std::chrono::milliseconds(200));
        QCoreApplication::processEvents();
    }

    void frame()
    {
        QCoreApplication::processEvents();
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

void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, {});
    QCoreApplication::sendEvent(widget, &event);
}

// A session block grabbed in its middle and moved a few points at a time, up and down.
void BM_DragStep(benchmark::State& state)
{
    Calendar calendar;
    NewCalendarItemView* block = calendar.view->blocks()->blockView(QStringLiteral("session:s0"));
    if (!block)
        qFatal("no block to drag");
    const QPointF grab(block->width() / 2.0, 60);
    send(block, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    int offset = 0;
    int step = 3;
    for (auto _ : state) {
        if (offset + step > 120 || offset + step < -40)
            step = -step;
        offset += step;
        send(block, QEvent::MouseMove, grab + QPointF(0, offset), Qt::LeftButton);
        calendar.frame();
        benchmark::DoNotOptimize(calendar.image.constBits());
    }
    send(block, QEvent::MouseButtonRelease, grab + QPointF(0, offset), Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// The busy day zoomed between two steps, the blocks laid out again at the new hour height.
void BM_ZoomStep(benchmark::State& state)
{
    Calendar calendar;
    bool in = false;
    for (auto _ : state) {
        calendar.f.manager->setCalendarMagnification(in ? 1.25 : 1);
        in = !in;
        calendar.frame();
        benchmark::DoNotOptimize(calendar.image.constBits());
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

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
