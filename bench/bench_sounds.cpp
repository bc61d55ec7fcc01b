// Background sounds. A state change's work on the GUI thread (stop three players, start one; target: at most
// 1 ms) with the real players on their audio thread, and wakeups per second of the process's other threads
// with the four players made and silent (target: 0), also after one of them played and stopped.
#include "ContextSwitches.h"
#include "app/engine/MachineFixture.h"

#include "app/notify/BackgroundNoiseController.h"
#include "app/notify/BackgroundNoisePlayer.h"
#include "platform/mediasound/MediaSoundSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Context switches of every thread of this process but the calling one: each is a wakeup.
qint64 otherThreadsSwitches()
{
    return bench::contextSwitches(false, false);
}

struct SoundsFixture
{
    SoundsFixture() { controller.setup(); }

    test::MachineFixture machine;
    MediaSoundSystem sounds;
    BackgroundNoiseController controller{*machine.app.appState, machine.m(), sounds};
};

void BM_StateChangeOnGuiThread(benchmark::State& state)
{
    SoundsFixture f;
    using S = SessionState;
    const std::array<std::pair<S, S>, 4> changes{{{S::idle, S::session},
                                                  {S::session, S::session_end},
                                                  {S::session_end, S::rest},
                                                  {S::rest, S::rest_end}}};
    size_t i = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const auto& [prev, next] = changes[i++ % changes.size()];
        timer.start();
        f.controller.handlePlayBackgroundSound(prev, next, true);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Lets the audio thread catch up outside the measured time, so its queue stays short.
        if (i % 8 == 0 && !f.sounds.audioThread().waitForIdle(10s))
            state.SkipWithError("the audio thread did not catch up");
    }
    f.controller.handlePlayBackgroundSound(S::rest_end, S::idle, true);
    f.sounds.audioThread().waitForIdle(10s);
}
BENCHMARK(BM_StateChangeOnGuiThread)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

void wakeupsWhileSilent(benchmark::State& state, bool playedOnce)
{
    SoundsFixture f;
    if (playedOnce) {
        f.controller.handlePlayBackgroundSound(SessionState::idle, SessionState::session, true);
        QThread::msleep(500);
        f.controller.handlePlayBackgroundSound(SessionState::session, SessionState::idle, true);
    }
    f.sounds.audioThread().waitForIdle(10s);
    QCoreApplication::sendPostedEvents();
    QThread::msleep(500);
    double seconds = 0;
    qint64 wakeups = 0;
    for (auto _ : state) {
        const qint64 before = otherThreadsSwitches();
        QThread::sleep(2);
        wakeups += otherThreadsSwitches() - before;
        seconds += 2;
    }
    state.counters["wakeups/s"] = double(wakeups) / seconds;
}

void BM_WakeupsFourPlayersMadeAndSilent(benchmark::State& state)
{
    wakeupsWhileSilent(state, false);
}
BENCHMARK(BM_WakeupsFourPlayersMadeAndSilent)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_WakeupsAfterOnePlayedAndStopped(benchmark::State& state)
{
    wakeupsWhileSilent(state, true);
}
BENCHMARK(BM_WakeupsAfterOnePlayedAndStopped)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
