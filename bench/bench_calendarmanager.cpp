// The calendar gateway over the busy user's folder of the store's benchmark (20 calendars, 2,000 events in
// one week), every calendar shown. Target: a day's events as records (`getCalendarEvents`) <= 2 ms.
#include "BenchCalendarWeek.h"
#include "app/settings/AppStateFixture.h"

#include "app/calendar/CalendarFolderChooser.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/ToastManagable.h"
#include "app/settings/Defaults.h"
#include "app/shell/types/UndoRegistrable.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/defaults/UserDefaults.h"

#include <QEventLoop>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::bench;

namespace {

class NoUndo final : public UndoRegistrable
{
public:
    void registerUndo(std::function<void()>, std::function<void()>) override {}
    void reset() override {}
};

class NoChooser final : public CalendarFolderChooser
{
public:
    QFuture<std::optional<QUrl>> chooseFolder(const QString&) override
    {
        return QtFuture::makeReadyFuture(std::optional<QUrl>());
    }
};

void BM_DayOfEvents(benchmark::State& state)
{
    Defaults::setStandard(std::make_shared<UserDefaults>(folder().dir.path() + u"/standard.json"_qs));
    Defaults::standard()->setString(CalendarStore::folderKey(), folder().root);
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
    QMap<QString, bool> shown;
    for (const UserCalendar& calendar : manager.allCalendars())
        shown.insert(calendar.calendarIdentifier, true);
    appState.setShownCalendarIdentifiers(shown);
    const QDateTime day = weekStart.addDays(2);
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

} // namespace
