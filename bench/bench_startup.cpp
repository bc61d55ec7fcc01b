// Start-up. Cold start: spawn of the program to its first-window line, median of 10 (target: < 400 ms).
// Memory: the proportional set size of a process that launched the app the same way, closed the window and
// stayed idle for 5 seconds, read by the process itself (target: < 60 MB).
// Wakeups: every thread's voluntary context switches per second over 30 seconds in that process, less the one
// that the benchmark's own timer ending the span accounts for: idle with the window closed (target 0); a
// session running with the window shown (at most 1); a session running with the window closed and its clock
// in the tray's title (at most 1).
#include "ContextSwitches.h"
#include "InProcessLaunch.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/DataController.h"
#include "gui/kairu/App.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/kairu/KairuProgram.h"
#include "gui/shell/MainWindow.h"
#include "platform/time/Scheduler.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

const QByteArray firstWindowLine = "kairu.startup: first window shown";

void BM_ColdStartToFirstWindow(benchmark::State& state)
{
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    bench::useFolders(environment, root.path());
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        QElapsedTimer timer;
        timer.start();
        program.start(QStringLiteral(KAIRU_PROGRAM_PATH), QStringList{});
        QByteArray errors;
        const QDeadlineTimer deadline(30s);
        while (!errors.contains(firstWindowLine) && !deadline.hasExpired() &&
               program.state() != QProcess::NotRunning) {
            program.waitForReadyRead(5);
            errors += program.readAllStandardError();
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!errors.contains(firstWindowLine))
            state.SkipWithError("no first window");
        ::kill(pid_t(program.processId()), SIGTERM);
        if (!program.waitForFinished(30'000) || program.exitCode() != 0)
            state.SkipWithError("the program did not quit cleanly");
    }
}
BENCHMARK(BM_ColdStartToFirstWindow)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The proportional set size of this process, in kB.
qint64 pssKilobytes()
{
    QFile rollup(u"/proc/self/smaps_rollup"_qs);
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Every thread's voluntary context switches per second over `span`, less the benchmark's own: the span's end
// is a timer of its own on the GUI thread, which ends one sleep of that thread within the span.
double wakeupsPerSecond(bench::LaunchedApp& launched, std::chrono::seconds span)
{
    const qint64 before = bench::processVoluntaryContextSwitches();
    launched.wait(span);
    const qint64 own = 1;
    return double(std::max<qint64>(0, bench::processVoluntaryContextSwitches() - before - own)) /
           double(span.count());
}

void BM_MemoryWithWindowClosed(benchmark::State& state)
{
    bench::LaunchedApp launched;
    launched.delegate.window()->close();
    for (auto _ : state)
        launched.wait(5s);
    state.counters["PSS_MB"] = double(pssKilobytes()) / 1024.0;
}
BENCHMARK(BM_MemoryWithWindowClosed)->Iterations(1)->Unit(benchmark::kSecond);

// Idle: nothing is due, so nothing should wake.
void BM_WakeupsIdleWindowClosed(benchmark::State& state)
{
    bench::LaunchedApp launched;
    launched.delegate.window()->close();
    launched.wait(3s);
    for (auto _ : state)
        state.counters["wakeups/s"] = wakeupsPerSecond(launched, 30s);
}
BENCHMARK(BM_WakeupsIdleWindowClosed)->Iterations(1)->Unit(benchmark::kSecond);

// A session: the countdown's tick once a second, and what it redraws.
void wakeupsWhileRunning(benchmark::State& state, bool windowShown)
{
    bench::LaunchedApp launched;
    launched.app.appState()->setShowDurationOnMenuBar(true);
    if (!launched.startSession()) {
        state.SkipWithError("the session did not start");
        return;
    }
    if (!windowShown)
        launched.delegate.window()->close();
    launched.wait(3s);
    for (auto _ : state)
        state.counters["wakeups/s"] = wakeupsPerSecond(launched, 30s);
    launched.app.sessionTimerService().abandonSession();
    launched.wait(500ms);
}

void BM_WakeupsSessionWindowShown(benchmark::State& state)
{
    wakeupsWhileRunning(state, true);
}
BENCHMARK(BM_WakeupsSessionWindowShown)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WakeupsSessionClockInTray(benchmark::State& state)
{
    wakeupsWhileRunning(state, false);
}
BENCHMARK(BM_WakeupsSessionClockInTray)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<QApplication>(argc, argv);
}
