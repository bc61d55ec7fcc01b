// The day calendar's blocks: a day's slices grouped by overlap, and every derived value of the blocks read,
// as the calendar does on each sync.
#include "app/calendar/ConvertToGrouped.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// The real category service over in-memory stores, with ten categories.
struct Categories
{
    Categories()
    {
        QList<Project> projects = {Project::makeDefault()};
        // The ten ids run from P0 to P9. With i % 9 the last of them, P9, takes the same colour as
        // P0.
        for (int i = 0; i < 10; ++i)
            projects.append(Project{QStringLiteral("P%1").arg(i), QStringLiteral("Category %1").arg(i),
                                    std::nullopt, ProjectStatus::active, ColorHash::allCases()[i % 9]});
        service = generateMockProjectService(scheduler, defaults, projects);
    }

    // Members are built in this order and destroyed in reverse: defaults needs the path of dir,
    // scheduler refers to clock, and service goes before the scheduler and defaults it was given.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::unique_ptr<ProjectService> service;
};

// `count` sessions of a day with two pauses each, in UTC as the store hands them out; every fourth overlaps
// the one before.
QList<BreakdownDayWrapper<SessionTaskStruct>> sessionSlices(int count)
{
    QList<BreakdownDayWrapper<SessionTaskStruct>> slices;
    const QDateTime day = QDateTime::fromSecsSinceEpoch(1'714'514'400, Qt::UTC);
    // Whole seconds: 2,000 sessions give a step of 43 s, and the last starts 1,999 * 43 = 85,957 s
    // in, still within the day. count must not be zero, and above 86,400 the step would be 0.
    const qint64 step = 86'400 / count;
    for (int i = 0; i < count; ++i) {
        const QDateTime start = day.addSecs(i * step);
        // Indexes 3, 7, 11 and so on run 30 s into the next slot; the others end 5 s before it. At
        // a step of 43 s, session 3 covers 129 to 202 s and session 4 begins at 172 s.
        const QDateTime end = start.addSecs(i % 4 == 3 ? step + 30 : step - 5);
        const SessionTaskType type = i % 5 == 4 ? SessionTaskType::rest : SessionTaskType::fullFocus;
        // Category ids run up to P11 while Categories stops at P9, so two in twelve name a
        // category it was not given. The pauses end 20 s in, which fits a session while the step
        // is at least 25 s.
        const SessionTaskStruct task{
            QStringLiteral("SESSION-%1").arg(i),
            QStringLiteral("  Write chapter %1 ").arg(i),
            i % 2 ? QStringLiteral("notes") : QString(),
            start,
            end,
            type,
            QStringLiteral("P%1").arg(i % 12),
            {SessionMeta{SessionMetaType::PAUSE, start.addSecs(5), start.addSecs(10)},
             SessionMeta{SessionMetaType::PAUSE, start.addSecs(15), start.addSecs(20)}}};
        slices.append({start, end, task});
    }
    return slices;
}

void BM_GroupSessions(benchmark::State& state)
{
    Categories categories;
    // Built before the loop, so that only the grouping is timed.
    const auto slices = sessionSlices(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(convertSessionTaskToGrouped(slices, 60, *categories.service).size());
}
BENCHMARK(BM_GroupSessions)->Arg(2'000)->Unit(benchmark::kMillisecond);

// Sessions, breaks and events alike, every derived value read.
void BM_ReadEveryDerivedValue(benchmark::State& state)
{
    Categories categories;
    const int count = int(state.range(0));
    QList<NewCalendarItemModel> blocks;
    for (const auto& group :
         convertSessionTaskToGrouped(sessionSlices(count * 3 / 4), 60, *categories.service))
        blocks.append(group.items);
    const QDateTime day = QDateTime::fromSecsSinceEpoch(1'714'514'400, Qt::UTC);
    // Events fill the list up to count, each placed by the list's current size. If 750 sessions
    // gave 750 blocks, the first event starts 750 * 60 = 45,000 s, or 12.5 hours, into the day.
    // They are added directly, without going through the grouping.
    while (blocks.size() < count) {
        const QDateTime start = day.addSecs(blocks.size() * 60);
        const EventCalendarDomain event{
            QStringLiteral("EVENT-%1").arg(blocks.size()),
            QStringLiteral("Meeting"),
            QString(),
            start,
            start.addSecs(1800),
            false,
            CalendarDomain{QStringLiteral("C1"), QStringLiteral("category 3"), QColor(Qt::blue), true}};
        blocks.append(NewCalendarItemModel(event.id, event.startDate, event.endDate, event.notes, {},
                                           NewCalendarItemModel::Calendar{event}, false, 60,
                                           *categories.service));
    }
    for (auto _ : state) {
        double sum = 0;
        qsizetype length = 0;
        // as_const keeps the loop from detaching the shared QList. Each value read goes into one
        // of two totals, which DoNotOptimize then keeps the compiler from dropping.
        for (const NewCalendarItemModel& block : std::as_const(blocks)) {
            sum += block.totalSecond() + block.fractionalHour() + block.height() + block.normalizedOffset() +
                   block.yOffset() + int(block.type()) + block.hasNotes() + block.isCalendar();
            length += block.title().size() + block.projectOrCalendarTitle().size() +
                      block.totalDurationString().size() + block.startDateString().size();
            sum += block.background().light.alphaF() + block.accentBackground().light.alphaF() +
                   block.calendarBackground().light.alphaF();
            if (const auto icon = block.icon())
                length += icon->value.size();
            length += block.pauses().size();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ReadEveryDerivedValue)->Arg(1'000)->Unit(benchmark::kMillisecond);

} // namespace
