// A session event's hook, from the engine's report to the started program (target: at most 2 ms of GUI-thread
// time): the queue, its drain once the quiet period has passed on virtual time, the file checks and the start
// of the process. Each run's program, a two-line shell script, is waited for untimed.
#include "app/automation/AutomationToggle.h"
#include "app/automation/HookFiles.h"
#include "app/automation/ProcessAppleScriptHook.h"
#include "app/automation/ProcessHookLauncher.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/stat.h>
#include <vector>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Steps virtual time by hand, so the quiet period costs no real waiting, and reports only the span
// from resolve() to the return of advance(). Each iteration leaves no program running, which lets
// the next one expect a count of exactly 1.
void BM_EventToStartedScript(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString scripts = hookFolder(folder.path(), AppleScriptHook::Variant::Applescript);
    ::mkdir(QFile::encodeName(scripts).constData(), 0700);
    QFile script(QDir(scripts).filePath(QStringLiteral("session_start")));
    if (!script.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the script");
        return;
    }
    script.write("#!/bin/sh\nexit 0\n");
    // Closing writes out the buffered text; Linux also refuses to execute a file that is still
    // open for writing.
    script.close();
    ::chmod(QFile::encodeName(script.fileName()).constData(), 0700);

    const auto defaults = std::make_shared<UserDefaults>(folder.filePath(QStringLiteral("defaults.json")));
    AutomationToggle toggle(
        defaults, std::make_shared<UserDefaultsRepository<bool>>(QStringLiteral("flag"), false, defaults));
    toggle.set(AppleScriptHook::Intent::sessionStart, AppleScriptHook::Variant::Applescript, true);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    ProcessHookLauncher launcher(scheduler, folder.path());
    ProcessAppleScriptHook hook(toggle, scheduler, launcher);
    const QString payload(2000, u'x');

    std::vector<qint64> ns;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        hook.resolve(AppleScriptHook::Intent::sessionStart, payload, false);
        // Moves the clock 100 ms on and runs what falls due on this thread, so the drain and the
        // process start lie inside the measured span.
        scheduler.advance(100ms);
        const qint64 elapsed = timer.nsecsElapsed();
        // The timer is already read here, so neither this check nor the wait below counts.
        if (launcher.runningCount() != 1) {
            state.SkipWithError("the script did not start");
            break;
        }
        state.SetIterationTime(double(elapsed) / 1e9);
        ns.push_back(elapsed);
        while (launcher.runningCount() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // A failure in the first iteration leaves no samples, and ns[0] or back() on an empty vector
    // would be undefined.
    if (ns.empty())
        return;
    std::sort(ns.begin(), ns.end());
    // With 200 samples this is index 100, the 101st smallest; dividing nanoseconds by 1e6 gives
    // milliseconds.
    state.counters["p50_ms"] = double(ns[ns.size() / 2]) / 1e6;
    state.counters["max_ms"] = double(ns.back()) / 1e6;
}
BENCHMARK(BM_EventToStartedScript)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
