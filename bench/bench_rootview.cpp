// The main window's switches: idle → breathe → session → reflection → break → idle, and between destinations.
// For each, the longest time the GUI thread spends in one event from the change until the new screen has
// painted and its transition has run out (target: at most 16 ms).
#include "InProcessLaunch.h"
#include "TimingApplication.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/DataController.h"
#include "gui/kairu/App.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/kairu/KairuProgram.h"
#include "gui/main/ContentView.h"
#include "gui/shell/MainWindow.h"
#include "platform/time/Scheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// The launched app past the reflection setting and the phone-edition card.
struct RootLaunch : bench::LaunchedApp
{
    // Both settings are changed before the wait, so the work they cause is over before the first
    // measurement. The session road needs the reflection setting to pass through its reflection
    // step.
    RootLaunch()
    {
        app.appState()->setShowReflectionOnTaskEnd(true);
        app.appState()->setShowiOSDownloadPopup(false);
        wait(1s);
    }

    // The longest event from `change` until its screens have settled (the slowest fade takes 0.7 s).
    double stallMs(const std::function<void()>& change)
    {
        // Cleared for each change, so a long event from the launch or an earlier switch isn't
        // charged to this one.
        bench::timing()->longestNs = 0;
        QElapsedTimer timer;
        timer.start();
        change();
        // The change is called directly rather than delivered as an event, so it is timed by
        // itself. The result is the larger of the two, not their sum: a 5 ms call followed by
        // events of 3 and 12 ms gives 12.
        const qint64 direct = timer.nsecsElapsed();
        wait(900ms);
        return double(std::max(direct, bench::timing()->longestNs)) / 1e6;
    }
};

// Counters are assigned, not accumulated, so after several passes they hold the figures of the
// last one, and longest_ms is the largest within that pass.
void report(benchmark::State& state, const QList<std::pair<const char*, double>>& stalls)
{
    double longest = 0;
    for (const auto& [name, ms] : stalls) {
        state.counters[name] = ms;
        longest = std::max(longest, ms);
    }
    state.counters["longest_ms"] = longest;
}

// Each step starts from the state the previous one left, so the order can't change, and the pass
// must end in idle for the next one to begin there.
void BM_SessionRoadSwitches(benchmark::State& state)
{
    RootLaunch launched;
    SessionTimerService& timer = launched.app.sessionTimerService();
    SessionMachineService& machine = launched.app.sessionMachine();
    for (auto _ : state) {
        StartSessionParams params;
        params.title = QStringLiteral("Write");
        const double breathe = launched.stallMs([&] { (void)timer.startSession(params); });
        const double session = launched.stallMs([&] { (void)timer.skipBreathe(); });
        const double reflection = launched.stallMs([&] { (void)timer.startBreak(); });
        const double rest = launched.stallMs([&] {
            // The submit event is optional; without one nothing is sent to the machine, and the
            // state check after the last step decides whether the pass counts.
            if (const auto event = machine.formReflectSubmitEvent())
                machine.event(*event);
        });
        const double idle = launched.stallMs([&] { (void)timer.abandonSession(); });
        if (machine.state() != SessionState::idle) {
            state.SkipWithError("the road did not end idle");
            return;
        }
        report(state, {{"idle_breathe_ms", breathe},
                       {"breathe_session_ms", session},
                       {"session_reflection_ms", reflection},
                       {"reflection_break_ms", rest},
                       {"break_idle_ms", idle}});
    }
}
// The count is fixed because waiting dominates: five switches of 900 ms make at least 4.5 s a
// pass. The counters carry the result, not the iteration time.
BENCHMARK(BM_SessionRoadSwitches)->Iterations(3)->Unit(benchmark::kSecond);

void BM_DestinationSwitches(benchmark::State& state)
{
    RootLaunch launched;
    AppState& appState = *launched.app.appState();
    for (auto _ : state) {
        QList<std::pair<const char*, double>> stalls;
        // Each figure is for arriving from the entry before it, so reordering the list changes
        // what is measured. From the second pass on, analytics is reached from main, where the
        // previous pass ended. The lambda copies the menu by name because C++17 doesn't allow
        // capturing a structured binding directly.
        for (const auto& [name, menu] : {std::pair{"analytics_ms", MainMenuSelector::Analytics()},
                                         std::pair{"calendar_ms", MainMenuSelector::Calendar()},
                                         std::pair{"settings_ms", MainMenuSelector::Settings()},
                                         std::pair{"main_ms", MainMenuSelector::Main()}})
            stalls.append({name, launched.stallMs([&, menu = menu] { appState.navigateToActiveMenu(menu); })});
        report(state, stalls);
    }
}
BENCHMARK(BM_DestinationSwitches)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
