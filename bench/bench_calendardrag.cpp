// One step of a drag in the day calendar, on every pointer move: the edge's geometry and its snap to the
// sessions around it, two nearest-session queries, over a store of 100,000 sessions.
#include "app/calendar/CalendarStateFixture.h"

#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// 100,000 sessions of 25 minutes half an hour apart, the last ending near the shown day.
test::CalendarStateFixture& filledCalendar()
{
    static auto* fixture = [] {
        auto* f = new test::CalendarStateFixture;
        const QDateTime first = QDateTime(QDate(2024, 5, 1), QTime(9, 0)).addSecs(-qint64(100'000) * 1800);
        for (int i = 0; i < 100'000; ++i) {
            SessionTaskStruct task;
            task.id = QStringLiteral("S%1").arg(i);
            task.name = QStringLiteral("Write");
            task.startDate = first.addSecs(qint64(i) * 1800);
            task.endDate = task.startDate.addSecs(1500);
            (void)f->repository->add(task, QStringLiteral("v1"));
        }
        (void)f->context->save();
        f->make();
        return f;
    }();
    return *fixture;
}

// A new block's top edge dragged up and down across the morning's sessions, snapping at each step.
void BM_DragStepWithSnapping(benchmark::State& state)
{
    test::CalendarStateFixture& f = filledCalendar();
    CalendarStateManager& m = *f.manager;
    const QDateTime day(QDate(2024, 5, 1), QTime(12, 0));
    m.setState(CalendarState::idle());
    m.clearAreaChanged({10, 1000}, 100, day, {});
    int step = 0;
    for (auto _ : state) {
        m.clearAreaChanged({10, 400 + double(step++ % 120)}, 100, day, {});
        benchmark::DoNotOptimize(m.startYLocation());
    }
}
BENCHMARK(BM_DragStepWithSnapping)->Unit(benchmark::kMicrosecond);

// A block moved across the morning: both edges weighed, four queries.
void BM_MoveStepWithSnapping(benchmark::State& state)
{
    test::CalendarStateFixture& f = filledCalendar();
    CalendarStateManager& m = *f.manager;
    const QDateTime day(QDate(2024, 5, 1), QTime(12, 0));
    m.setState(CalendarState::idle());
    SessionTaskStruct edited;
    edited.id = QStringLiteral("edited");
    edited.startDate = QDateTime(QDate(2024, 5, 1), QTime(14, 0));
    edited.endDate = edited.startDate.addSecs(3600);
    m.sessionTaskEditChanged(edited, day, {10, 870}, {});
    int step = 0;
    for (auto _ : state) {
        m.sessionTaskEditChanged(edited, day, {10, 400 + double(step++ % 120)}, {});
        benchmark::DoNotOptimize(m.startYLocation());
    }
}
BENCHMARK(BM_MoveStepWithSnapping)->Unit(benchmark::kMicrosecond);

} // namespace
