// The calendar gateway over the busy user's folder of the store's benchmark (20 calendars, 2,000 events in
// one week), every calendar shown. Target: a day's events as records (`getCalendarEvents`) <= 2 ms.
// The re-sync of the app's own calendar with 10,000 focus sessions: finished within 30 s, no GUI-thread stall
// over 16 ms.
#include "BenchCalendarWeek.h"
#include "ThreadCpuTime.h"
#include "app/settings/AppStateFixture.h"

#include "app/calendar/CalendarFolderChooser.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/settings/Defaults.h"
#include "app/shell/types/UndoRegistrable.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/defaults/UserDefaults.h"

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

// Drops both callbacks unrun, so the manager can be built without an undo stack.
class NoUndo final : public UndoRegistrable
{
public:
    void registerUndo(std::function<void()>, std::function<void()>) override {}
    void reset() override {}
};

class NoChooser final : public CalendarFolderChooser
{
public:
    // Answers at once with an already finished future that holds no folder, so no dialog can hold
    // up a run.
    QFuture<std::optional<QUrl>> chooseFolder(const QString&) override
    {
        return QtFuture::makeReadyFuture(std::optional<QUrl>());
    }
};

void BM_DayOfEvents(benchmark::State& state)
{
    // The standard defaults and the folder key must be set before the manager is built, since it
    // is handed these defaults and its store takes the folder from them.
    Defaults::setStandard(std::make_shared<UserDefaults>(folder().dir.path() + u"/standard.json"_qs));
    Defaults::standard()->setString(CalendarStore::folderKey(), folder().root);
    kairu::test::AppStateFixture app(weekStart);
    AppState& appState = app.make();
    NoUndo undo;
    NullToastManager toasts;
    StoreCalendarManager manager(appState, Defaults::standard(), app.clock, app.scheduler,
                                 std::make_shared<NoChooser>(), undo, toasts);
    QEventLoop loop;
    // The idle signal is the loop's only way out, so the connection has to stand before exec().
    QObject::connect(&manager.calendarStore(), &CalendarStore::idle, &loop, &QEventLoop::quit);
    loop.exec();
    // Runs the work the manager has scheduled for the next 50 ms, so that it falls outside the
    // timed loop.
    app.scheduler.advance(std::chrono::milliseconds(50));
    QMap<QString, bool> shown;
    for (const UserCalendar& calendar : manager.allCalendars())
        shown.insert(calendar.calendarIdentifier, true);
    appState.setShownCalendarIdentifiers(shown);
    const QDateTime day = weekStart.addDays(2);
    // Kept outside the loop so that the counter below can report the size of the last answer.
    qsizetype events = 0;
    for (auto _ : state) {
        events = manager.getCalendarEvents(day, day.addDays(1)).size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["calendars"] = double(shown.size());
    state.counters["events"] = double(events);
    UserDefaults::flushAll();
}
BENCHMARK(BM_DayOfEvents)->Unit(benchmark::kMillisecond);

// 25-minute sessions half an hour apart, each paused once, as a long history holds them.
QList<SessionTaskViewStruct> history(int count)
{
    QList<SessionTaskViewStruct> sessions;
    sessions.reserve(count);
    for (int i = 0; i < count; ++i) {
        SessionTaskViewStruct task;
        task.id = QStringLiteral("S%1").arg(i);
        task.name = QStringLiteral("Write the report");
        task.notes = QStringLiteral("notes");
        // At 48 sessions a day, 10,000 of them span about 208 days, so the history ends some 192
        // days before weekStart. The qint64 keeps i * 1800 from overflowing an int, which would
        // happen from i = 1,193,047 on.
        task.startDate = weekStart.addDays(-400).addSecs(qint64(i) * 1800);
        task.endDate = task.startDate.addSecs(1500);
        task.type = SessionTaskType::fullFocus;
        task.project.title = QStringLiteral("Work");
        task.meta = {
            SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(300), task.startDate.addSecs(360)}};
        sessions.append(task);
    }
    return sessions;
}

void BM_Resync(benchmark::State& state)
{
    const QList<SessionTaskViewStruct> sessions = history(int(state.range(0)));
    qint64 longestStall = 0;
    qint64 longestCpu = 0;
    for (auto _ : state) {
        // Each iteration gets its own folder and defaults, so it cannot find events written by an
        // earlier one.
        QTemporaryDir dir;
        const QString root = dir.path() + u"/calendars"_qs;
        QDir().mkpath(root + u"/iCloud/kairu"_qs);
        // The app's own calendar is laid down by hand, with its name in the displayname file. It
        // has to be on disk, and the file closed, before the manager below opens the folder.
        QFile name(root + u"/iCloud/kairu/displayname"_qs);
        name.open(QIODevice::WriteOnly);
        name.write(CalendarManager::calendarName().toUtf8());
        name.close();
        Defaults::setStandard(std::make_shared<UserDefaults>(dir.path() + u"/standard.json"_qs));
        Defaults::standard()->setString(CalendarStore::folderKey(), root);
        kairu::test::AppStateFixture app(weekStart);
        AppState& appState = app.make();
        NoUndo undo;
        NullToastManager toasts;
        StoreCalendarManager manager(appState, Defaults::standard(), app.clock, app.scheduler,
                                     std::make_shared<NoChooser>(), undo, toasts);
        QEventLoop loop;
        QObject::connect(&manager.calendarStore(), &CalendarStore::idle, &loop, &QEventLoop::quit);
        loop.exec();
        app.scheduler.advance(std::chrono::milliseconds(50));

        // Started only once the store is idle, so the total covers the re-sync and not the opening
        // of the folder.
        QElapsedTimer total;
        total.start();
        manager.initSessionEventsCalendar(sessions);
        QElapsedTimer t;
        t.start();
        qint64 cpu = bench::threadCpuNs();
        // Work that falls due within this second runs inside the call, on this thread, so the
        // whole call is measured as one stretch.
        app.scheduler.advance(std::chrono::seconds(1));
        longestStall = std::max(longestStall, t.nsecsElapsed());
        longestCpu = std::max(longestCpu, bench::threadCpuNs() - cpu);
        // No alert yet counts as unfinished, and so does the syncing alert. A failure alert ends
        // the wait too, which is why the kind is checked again after the loop.
        const auto finished = [&appState] {
            return appState.alert() && appState.alert()->kind() != AlertType::Kind::appleCalendarSyncing;
        };
        while (!finished()) {
            // Passes of at most 1 ms plus the event under way: the longest pass bounds the longest event.
            t.start();
            // Wall time also counts moments when the thread was waiting for a processor; its CPU
            // time does not. A long stall with little CPU time therefore points to waiting rather
            // than to work in the event.
            cpu = bench::threadCpuNs();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            longestStall = std::max(longestStall, t.nsecsElapsed());
            longestCpu = std::max(longestCpu, bench::threadCpuNs() - cpu);
            // Sleeps outside the measured pass, leaving the processor to other threads instead of
            // spinning. The sleep does count towards total.
            QThread::usleep(200);
        }
        // Manual time is given in seconds, hence 1e9; it leaves out the setup above, which the
        // library's own timer would include.
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        if (appState.alert()->kind() != AlertType::Kind::appleCalendarSyncSuccess)
            state.SkipWithError("the re-sync failed");
        // Called while dir still exists; QTemporaryDir deletes the folder when the iteration ends.
        UserDefaults::flushAll();
    }
    state.counters["sessions"] = double(sessions.size());
    // Nanoseconds to milliseconds: 16,000,000 ns is reported as 16.
    state.counters["longest GUI stall ms"] = double(longestStall) / 1e6;
    state.counters["longest GUI pass CPU ms"] = double(longestCpu) / 1e6;
}
BENCHMARK(BM_Resync)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
