// The calendar folder of a busy user: 20 calendars, 2,000 events in one week (a tenth of them daily series,
// five zones). Targets: opening the folder and the first week's query stall the GUI thread for no more than
// 16 ms at a time; a week's query <= 2 ms; a rescan after one changed file <= 20 ms on the worker. Writes:
// each save stalls the GUI thread <= 2 ms; a burst of 10,000 new events is written at >= 500 a second with
// no GUI-thread stall over 16 ms.
#include "BenchCalendarWeek.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/CalendarStoreWorker.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::bench;

namespace {

const EventPredicate week{weekStart, weekStart.addDays(7), {}};

// The longest single stretch the GUI thread spends in the store while it opens the folder and answers the
// first week: construction and the query.
void BM_OpenAndFirstWeek(benchmark::State& state)
{
    auto defaults = std::make_shared<UserDefaults>(folder().dir.path() + u"/defaults.json"_qs);
    defaults->setString(CalendarStore::folderKey(), folder().root);
    ManualClock clock(weekStart);
    qint64 longestStall = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        CalendarStore store(defaults, clock);
        qint64 stall = t.nsecsElapsed();
        QEventLoop loop;
        QObject::connect(&store, &CalendarStore::idle, &loop, &QEventLoop::quit);
        loop.exec(); // taking the snapshot in is a pointer swap and the folders' watches
        t.restart();
        const auto events = store.events(week);
        stall = std::max(stall, t.nsecsElapsed());
        benchmark::DoNotOptimize(events.size());
        longestStall = std::max(longestStall, stall);
    }
    state.counters["longest GUI stall ms"] = double(longestStall) / 1e6;
}
BENCHMARK(BM_OpenAndFirstWeek)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WeekQuery(benchmark::State& state)
{
    auto defaults = std::make_shared<UserDefaults>(folder().dir.path() + u"/defaults2.json"_qs);
    defaults->setString(CalendarStore::folderKey(), folder().root);
    ManualClock clock(weekStart);
    CalendarStore store(defaults, clock);
    QEventLoop loop;
    QObject::connect(&store, &CalendarStore::idle, &loop, &QEventLoop::quit);
    loop.exec();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.events(week).size());
    state.counters["events"] = double(store.events(week).size());
}
BENCHMARK(BM_WeekQuery)->Unit(benchmark::kMillisecond);

void BM_RescanAfterOneChange(benchmark::State& state)
{
    CalendarStoreWorker worker;
    const QDateTime start = weekStart.addYears(-1);
    const QDateTime end = weekStart.addYears(2);
    worker.scan(folder().root, start, end);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        write(folder().root + u"/account/cal0/e0.ics"_qs, eventText(0, (++n) % 2 == 0));
        state.ResumeTiming();
        worker.scan(folder().root, start, end);
    }
}
BENCHMARK(BM_RescanAfterOneChange)->Iterations(20)->Unit(benchmark::kMillisecond);

// Saves of one event in a row: the GUI thread's part (checks, the snapshot changed at once) of each.
void BM_SaveStall(benchmark::State& state)
{
    auto defaults = std::make_shared<UserDefaults>(folder().dir.path() + u"/defaults3.json"_qs);
    defaults->setString(CalendarStore::folderKey(), folder().root);
    ManualClock clock(weekStart);
    CalendarStore store(defaults, clock);
    QEventLoop loop;
    QObject::connect(&store, &CalendarStore::idle, &loop, &QEventLoop::quit);
    loop.exec();
    StoreEvent event = store.events(week).first();
    qint64 longest = 0;
    int n = 0;
    for (auto _ : state) {
        event.title = QStringLiteral("Renamed %1").arg(++n);
        QElapsedTimer t;
        t.start();
        auto saved = store.save(event, CalendarSpan::thisEvent);
        longest = std::max(longest, t.nsecsElapsed());
        state.PauseTiming();
        while (!saved.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (saved.result())
            event = *saved.result();
        state.ResumeTiming();
    }
    state.counters["longest GUI stall ms"] = double(longest) / 1e6;
}
BENCHMARK(BM_SaveStall)->Iterations(200)->Unit(benchmark::kMillisecond);

// New events in one burst, as a re-sync brings them: events written per second (new files are synced once per
// burst), and the longest the GUI thread spends in one save or in one pass over the answers coming back.
void BM_NewEventBurst(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u"/calendars"_qs;
    QDir().mkpath(root + u"/account/burst"_qs);
    auto defaults = std::make_shared<UserDefaults>(dir.path() + u"/defaults.json"_qs);
    defaults->setString(CalendarStore::folderKey(), root);
    ManualClock clock(weekStart);
    CalendarStore store(defaults, clock);
    QEventLoop loop;
    QObject::connect(&store, &CalendarStore::idle, &loop, &QEventLoop::quit);
    loop.exec();
    const int count = int(state.range(0));
    qint64 longestStall = 0;
    for (auto _ : state) {
        QList<QFuture<tl::expected<StoreEvent, CalendarStoreError>>> saves;
        QElapsedTimer t;
        for (int i = 0; i < count; ++i) {
            StoreEvent e;
            e.calendarIdentifier = u"account/burst"_qs;
            e.title = QStringLiteral("Synced %1").arg(i);
            e.startDate = weekStart.addSecs(qint64(i) * 600);
            e.endDate = e.startDate.addSecs(600);
            t.start();
            saves.append(store.save(e, CalendarSpan::thisEvent));
            longestStall = std::max(longestStall, t.nsecsElapsed());
        }
        while (!saves.last().isFinished()) {
            // Passes of at most 1 ms plus the event under way: the longest pass bounds the longest event.
            t.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            longestStall = std::max(longestStall, t.nsecsElapsed());
            QThread::usleep(500);
        }
        t.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        longestStall = std::max(longestStall, t.nsecsElapsed());
        if (!saves.last().result())
            state.SkipWithError("the last save failed");
    }
    state.counters["events/s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["longest GUI stall ms"] = double(longestStall) / 1e6;
}
BENCHMARK(BM_NewEventBurst)
    ->Arg(500)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
