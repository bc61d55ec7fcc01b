// The main window's calendar page over days of 50 stored sessions each: the Right and Left arrows, from the
// key press until the new day's calendar has painted once, and the longest time the GUI thread spends in one
// event from the press until the pager's slide has run out (target: at most 16 ms).
#include "InProcessLaunch.h"
#include "TimingApplication.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskCommandService.h"
#include "gui/calendar/NewCalendarView.h"
#include "gui/calendar/NewCalendarViewContainer.h"
#include "gui/calendar/TempCalDay.h"
#include "gui/shell/ViewContext.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int sessionsPerDay = 50;
constexpr int daysAround = 3;

// Notes the first paint of a calendar after it is armed.
class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedAtNs < 0)
            paintedAtNs = timer.nsecsElapsed();
        return false;
    }
    QElapsedTimer timer;
    qint64 paintedAtNs = -1;
};

void press(QWidget* target, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
    QCoreApplication::sendEvent(target, &up);
}

void storeBusyDays(App& app)
{
    const QDate today = app.viewContext().clock().now().toLocalTime().date();
    for (int d = -daysAround; d <= daysAround; ++d) {
        const QDateTime start = today.addDays(d).startOfDay().addSecs(30 * 60);
        // 50 sessions of 20 minutes, one every 27 minutes, from 00:30.
        for (int i = 0; i < sessionsPerDay; ++i) {
            const QDateTime from = start.addSecs(qint64(i) * 27 * 60);
            (void)app.sessionTaskCommandService().addSession({.name = QStringLiteral("Session %1").arg(i),
                                                              .startDate = from,
                                                              .endDate = from.addSecs(20 * 60),
                                                              .type = SessionTaskType::fullFocus});
        }
    }
}

void BM_DayChangeByArrowKey(benchmark::State& state)
{
    bench::LaunchedApp launched;
    storeBusyDays(launched.app);
    // The main window's calendar page, as the user reaches it, with no card over it.
    launched.app.appState()->setShowiOSDownloadPopup(false);
    launched.app.appState()->navigateToActiveMenu(MainMenuSelector::Calendar());
    launched.wait(1s);
    TempCalDay* screen = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!screen && top->isVisible())
            screen = top->findChild<TempCalDay*>();
    if (!screen) {
        state.SkipWithError("no calendar page");
        return;
    }
    QWidget& window = *screen->window();
    window.activateWindow();
    launched.wait(500ms);
    if (launched.app.appState()->anyOverlayViewisShown()) {
        state.SkipWithError("an overlay holds the keys");
        return;
    }
    double longestFirstPaint = 0;
    double longestStall = 0;
    double longestKey = 0;
    double longestCpu = 0;
    int step = 0;
    for (auto _ : state) {
        // Right to the last busy day, then Left back, and again.
        const int phase = step++ % (4 * daysAround);
        const Qt::Key key = phase < daysAround || phase >= 3 * daysAround ? Qt::Key_Right : Qt::Key_Left;
        bench::timing()->longestNs = 0;
        bench::timing()->longestCpuNs = 0;
        FirstPaint firstPaint;
        QElapsedTimer pressed;
        pressed.start();
        firstPaint.timer.start();
        const QDateTime before = screen->daySlideShow().selectedDate();
        press(&window, key);
        const qint64 direct = pressed.nsecsElapsed();
        NewCalendarViewContainer* calendar = screen->calendar();
        if (!calendar || screen->daySlideShow().selectedDate() == before) {
            state.SkipWithError("the key did not change the day");
            return;
        }
        calendar->calendarView()->installEventFilter(&firstPaint);
        while (firstPaint.paintedAtNs < 0 && pressed.elapsed() < 2000)
            launched.wait(1ms);
        if (firstPaint.paintedAtNs < 0) {
            state.SkipWithError("the new calendar never painted");
            return;
        }
        launched.wait(600ms); // the pager's slide
        longestKey = std::max(longestKey, double(direct) / 1e6);
        longestFirstPaint = std::max(longestFirstPaint, double(firstPaint.paintedAtNs) / 1e6);
        longestStall = std::max(longestStall, double(std::max(direct, bench::timing()->longestNs)) / 1e6);
        longestCpu = std::max(longestCpu, double(bench::timing()->longestCpuNs) / 1e6);
    }
    state.counters["first_paint_ms"] = longestFirstPaint;
    state.counters["key_event_ms"] = longestKey;
    state.counters["longest_ms"] = longestStall;
    state.counters["longest_cpu_ms"] = longestCpu;
    state.counters["sessions"] =
        double(screen->calendar() ? screen->calendar()->calendarView()->viewModel().values().size() : 0);
}
BENCHMARK(BM_DayChangeByArrowKey)->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
