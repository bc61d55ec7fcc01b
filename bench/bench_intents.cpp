// The intents interface. A "TogglePauseSession" call's round trip from another process's view (target: p99 at
// most 5 ms) and the longest GUI-thread event meanwhile (target: at most 2 ms), over a private bus with the
// intents tests' fixture: the real machine, timer service and store on virtual time. The caller blocks on a
// thread of its own, as a shortcut's process would; the GUI thread only runs its event loop. The service's
// own share of a call, from its delivery on the GUI thread to the reply sent (both in one event, the command
// answering at once there), is reported apart: the rest of a round trip is the bus and the threads' wake-ups.
#include "BusCaller.h"
#include "TimingApplication.h"
#include "app/automation/IntentsFixture.h"

#include <QLoggingCategory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace kairu;

namespace {

test::PrivateBus* privateBus = nullptr;

// A session paused and resumed ten times, then a new one: the hook's payload lists the session's pauses, so
// one session toggled thousands of times would measure a session no one has.
constexpr int sessions = 100;
constexpr int togglesPerSession = 20;

double percentileMs(std::vector<qint64> ns, double fraction)
{
    std::sort(ns.begin(), ns.end());
    const size_t index = std::min(ns.size() - 1, size_t(fraction * double(ns.size())));
    return double(ns[index]) / 1e6;
}

// Runs one session's toggles from a caller thread while the GUI thread runs its event loop.
QString toggleOneSession(test::IntentsFixture& f, std::vector<qint64>& roundTrips)
{
    const QDBusMessage toggle = QDBusMessage::createMethodCall(
        f.names.serviceName, f.names.objectPath, f.names.interfaceName, QStringLiteral("TogglePauseSession"));
    return bench::callFromAnotherThread(f.client, toggle, togglesPerSession, roundTrips);
}

void BM_TogglePauseRoundTrip(benchmark::State& state)
{
    if (!privateBus) {
        state.SkipWithError("dbus-daemon is not installed or did not start");
        return;
    }
    // The engine's two lines a toggle writes would be the console's cost, not the interface's.
    QLoggingCategory::setFilterRules(QStringLiteral("kairu.engine.info=false"));
    std::vector<qint64> roundTrips;
    roundTrips.reserve(sessions * togglesPerSession);
    qint64 longestNs = 0;
    qint64 longestCpuNs = 0;
    for (auto _ : state) {
        for (int i = 0; i < sessions; ++i) {
            test::IntentsFixture f(*privateBus);
            if (!f.service->start()) {
                state.SkipWithError("the intents service took no name on the private bus");
                return;
            }
            f.machine.reach(SessionState::session);
            bench::timing()->watched = f.service.get();
            const QString failure = toggleOneSession(f, roundTrips);
            if (!failure.isEmpty()) {
                state.SkipWithError(qPrintable(QStringLiteral("a call failed: ") + failure));
                return;
            }
            bench::timing()->watched = nullptr;
            longestNs = std::max(longestNs, bench::timing()->longestNs);
            longestCpuNs = std::max(longestCpuNs, bench::timing()->longestCpuNs);
        }
    }
    state.counters["calls"] = double(roundTrips.size());
    state.counters["p50_ms"] = percentileMs(roundTrips, 0.50);
    state.counters["p99_ms"] = percentileMs(roundTrips, 0.99);
    state.counters["max_ms"] = percentileMs(roundTrips, 1.0);
    state.counters["service_p50_ms"] = percentileMs(bench::timing()->watchedNs, 0.50);
    state.counters["service_p99_ms"] = percentileMs(bench::timing()->watchedNs, 0.99);
    state.counters["longest_stall_ms"] = double(longestNs) / 1e6;
    state.counters["longest_cpu_ms"] = double(longestCpuNs) / 1e6;
}
BENCHMARK(BM_TogglePauseRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimingApplication app(argc, argv);
    test::PrivateBus bus;
    if (bus.start())
        privateBus = &bus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
