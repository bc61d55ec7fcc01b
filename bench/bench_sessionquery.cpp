// Stored sessions read for callers outside the app, over 100,000 stored sessions: a FindSessions call with
// three comparators and limit 50 (target: at most 50 ms on the store's worker, at most 2 ms on the GUI
// thread) and TotalFocusTime("month") (target: at most 100 ms). Calls come over a private bus from a caller
// thread while the GUI thread runs its loop, with the intents tests' fixture: the real store on virtual time.
#include "BusCaller.h"
#include "TimingApplication.h"
#include "app/automation/IntentsDBusTypes.h"
#include "app/automation/IntentsFixture.h"
#include "app/automation/SessionQuery.h"
#include "app/store/DataController.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace kairu;

namespace {

test::PrivateBus* privateBus = nullptr;
constexpr int storedSessions = 100'000;
constexpr int calls = 20;

double msAt(std::vector<qint64> ns, double fraction)
{
    std::sort(ns.begin(), ns.end());
    return double(ns[std::min(ns.size() - 1, size_t(fraction * double(ns.size())))]) / 1e6;
}

// A session every 15 minutes back from now, of every kind, over four categories.
void fill(test::IntentsFixture& f)
{
    const QDateTime now = f.machine.app.clock.now();
    static const SessionTaskType kinds[] = {SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                            SessionTaskType::rest, SessionTaskType::pause};
    for (int i = 0; i < storedSessions; ++i) {
        SessionTaskStruct task;
        task.id = QStringLiteral("record-%1").arg(i);
        task.name = QStringLiteral("Session %1 about topic %2").arg(i).arg(i % 97);
        task.notes = i % 3 ? QString() : QStringLiteral("notes %1").arg(i);
        task.type = kinds[i % 4];
        task.projectId = QStringLiteral("P%1").arg(i % 4);
        task.endDate = now.addSecs(-15 * 60 * qint64(i));
        task.startDate = task.endDate.addSecs(-12 * 60);
        if (!f.machine.storeRepo->add(task, QStringLiteral("1")))
            qFatal("could not store the sessions");
    }
    if (!f.machine.dataController->context().save())
        qFatal("could not save the sessions");
}

// The worker's own time for the same find, waited for on the GUI thread.
std::vector<qint64> workerTimes(test::IntentsFixture& f, const QList<SessionQuery::Comparator>& tests)
{
    std::vector<qint64> times;
    SessionQuery query(f.machine.dataController->backgroundContext(), f.machine.app.clock);
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto found = query.entities(tests, SessionQuery::Mode::and_, 50);
        found.waitForFinished();
        times.push_back(timer.nsecsElapsed());
    }
    return times;
}

// A fixture over the filled store, serving; none (and the benchmark skipped) when that fails.
std::unique_ptr<test::IntentsFixture> servingFilledStore(benchmark::State& state)
{
    if (!privateBus) {
        state.SkipWithError("dbus-daemon is not installed or did not start");
        return nullptr;
    }
    auto f = std::make_unique<test::IntentsFixture>(*privateBus);
    fill(*f);
    if (!f->service->start()) {
        state.SkipWithError("the intents service took no name on the private bus");
        return nullptr;
    }
    return f;
}

void report(benchmark::State& state, const std::vector<qint64>& roundTrips)
{
    state.counters["p50_ms"] = msAt(roundTrips, 0.5);
    state.counters["max_ms"] = msAt(roundTrips, 1.0);
    state.counters["gui_longest_ms"] = double(bench::timing()->longestNs) / 1e6;
    state.counters["gui_longest_cpu_ms"] = double(bench::timing()->longestCpuNs) / 1e6;
}

void BM_FindSessions(benchmark::State& state)
{
    const auto fixture = servingFilledStore(state);
    if (!fixture)
        return;
    test::IntentsFixture& f = *fixture;
    const QList<SessionComparatorTriple> triples{
        // Arg 0: plenty match, so the first 50 come early; arg 1: few match, so every row is read.
        {QStringLiteral("title"), QStringLiteral("contains"),
         QDBusVariant(state.range(0) == 0 ? QStringLiteral("topic 1") : QStringLiteral("Session 9999 "))},
        {QStringLiteral("project"), QStringLiteral("notEqualTo"), QDBusVariant(QStringLiteral("P2"))},
        {QStringLiteral("startDate"), QStringLiteral("lessThan"),
         QDBusVariant(f.machine.app.clock.now().addDays(-30).toString(Qt::ISODate))}};
    QList<SessionQuery::Comparator> tests;
    for (const SessionComparatorTriple& triple : triples)
        tests << *SessionQuery::Comparator::fromTriple(triple.property, triple.comparator,
                                                       triple.value.variant());
    QDBusMessage find = QDBusMessage::createMethodCall(f.names.serviceName, f.names.objectPath,
                                                       f.names.interfaceName, QStringLiteral("FindSessions"));
    find.setArguments({QVariant::fromValue(triples), QStringLiteral("and"), QStringList(), 50});
    std::vector<qint64> roundTrips;
    for (auto _ : state) {
        const QString failure = bench::callFromAnotherThread(f.client, find, calls, roundTrips, 30'000);
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
    }
    report(state, roundTrips);
    const std::vector<qint64> worker = workerTimes(f, tests);
    state.counters["worker_p50_ms"] = msAt(worker, 0.5);
    state.counters["worker_max_ms"] = msAt(worker, 1.0);
}
BENCHMARK(BM_FindSessions)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TotalFocusTimeMonth(benchmark::State& state)
{
    const auto fixture = servingFilledStore(state);
    if (!fixture)
        return;
    test::IntentsFixture& f = *fixture;
    QDBusMessage total = QDBusMessage::createMethodCall(
        f.names.serviceName, f.names.objectPath, f.names.interfaceName, QStringLiteral("TotalFocusTime"));
    total.setArguments({QStringLiteral("month")});
    std::vector<qint64> roundTrips;
    for (auto _ : state) {
        const QString failure = bench::callFromAnotherThread(f.client, total, calls, roundTrips, 30'000);
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
    }
    report(state, roundTrips);
}
BENCHMARK(BM_TotalFocusTimeMonth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimingApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kairu.engine.info=false"));
    test::PrivateBus bus;
    if (bus.start())
        privateBus = &bus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
