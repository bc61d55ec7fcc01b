// A new device signing in to an account whose log holds 100,000 events receives them by HTTP from the
// stand-in server, 5,000 per reply: the exchanges repeat until one comes back short. Targets: at most 10 s
// ("real_time"), the GUI thread never held for more than 50 ms meanwhile ("gui_stall_ms"), and at most 2
// times the time the same events take committed as one received reply without any server, the path
// bench_eventcommit measures ("ratio"; the reference run is "commit_only_ms").
#include "BenchSessions.h"
#include "ServerThread.h"
#include "exchange/MediatorDevice.h"

#include "app/account/types/StoredAccount.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/sync/KairuSync.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Scheduler.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;
using bench::ServerThread;

namespace {

constexpr int kEvents = 100'000;
constexpr int kEventsPerUpload = 2'000;

const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

// Another device's history: finished sessions with a pause.
EventSource historyEvent(int i)
{
    const QString id =
        EventController::convertHLCToStringId(HLC{hlcTimeStamp(nine.addSecs(i)), 0, QStringLiteral("OTHER")});
    SessionTaskStruct task = bench::reportSession(QStringLiteral("payload"), nine, i);
    task.id = id;
    return EventSource(id, id, EventObject::Session(SessionType::AddSession{task}));
}

// The account's log filled by the other device, in uploads of 2,000 events.
bool fillAccount(ServerThread& server, QNetworkAccessManager& manager, const QString& accessToken)
{
    QString token;
    for (int from = 0; from < kEvents; from += kEventsPerUpload) {
        QJsonArray events;
        for (int i = from; i < from + kEventsPerUpload; ++i)
            events.append(*eventSourceToJson(historyEvent(i)));
        const QJsonObject request{{"client_last_sync_id", events.last().toObject().value(u"local_event_id")},
                                  {"sync_token", token},
                                  {"event_sources", events},
                                  {"current_device_token", ""},
                                  {"live_activity_update_token", ""},
                                  {"live_activity_start_token", ""},
                                  {"notify_in_second", 0},
                                  {"relative_second_elapsed", 0},
                                  {"overflow_second", 0},
                                  {"notify_ending_soon_second", 0}};
        const QJsonObject reply = server.post(manager, u"/v1/sync"_qs, request, accessToken);
        if (!reply.contains(u"sync_token"))
            return false;
        token = reply.value(u"sync_token").toString();
    }
    return true;
}

// The new device: the sync tests' device, with the sync on demand wired over it as the app wires it.
struct NewDevice : MediatorDevice
{
    explicit NewDevice(quint16 port)
        : MediatorDevice(port),
          running(runningSessionModelRepository(commit.appStateFixture.clock, commit.defaults),
                  commit.appState, machine, *commit.projectService, commit.widgets, scheduler),
          sync(mediator, running, auth, service)
    {
        commit.defaults->setInteger(u"apiVersion"_qs, 1);
        client.setIsLoggedIn(true);
    }

    SessionRunningStateManager running;
    SignedIn auth;
    KairuSync sync;
};

// The longest time the GUI thread's event loop went without turning while it lives, as seen by a tick
// every 5 ms (so the figure is at least 5 ms).
class StallProbe
{
public:
    StallProbe()
        : m_tick(m_scheduler.every(
              std::chrono::milliseconds(5), [this] { m_longest = std::max(m_longest, m_clock.restart()); },
              TimerPrecision::Precise))
    {
        m_clock.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QtScheduler m_scheduler;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    Cancellable m_tick;
};

template <class T> void runUntilFinished(const QFuture<T>& future)
{
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

// The same events committed as one received reply, without a server.
double commitOnlyMs()
{
    PostResponse reply{QStringLiteral("token"), {}, std::nullopt, QString()};
    reply.newEvents.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i)
        reply.newEvents.append(
            *decoder().decodeValue<EventSourceDBDTO>(QJsonValue(*eventSourceToJson(historyEvent(i)))));
    CommitFixture path;
    QElapsedTimer clock;
    clock.start();
    runUntilFinished(path.repository.commitRemoteEvents(reply));
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_NewDeviceReceivesLog(benchmark::State& state)
{
    setAccountSecretStore(SecretStore::inMemory());
    qint64 stall = 0;
    double received = 0;
    qint64 sessions = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        ServerThread server(folder.filePath(QStringLiteral("server")));
        if (!server.started()) {
            state.SkipWithError("the server did not start");
            return;
        }
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        const quint16 port = server.server().httpPort();
        const QString other = server.signIn(manager, QStringLiteral("ada@example.com"));
        if (other.isEmpty() || !fillAccount(server, manager, other)) {
            state.SkipWithError("the account's log could not be filled");
            return;
        }
        accessTokenRepository()->save(server.signIn(manager, QStringLiteral("ada@example.com")));
        NewDevice device(port);

        QElapsedTimer clock;
        clock.start();
        StallProbe probe;
        const auto done = device.sync.syncWithServerAndInvalidateWidget();
        runUntilFinished(done);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        stall = std::max(stall, probe.longestMs());
        if (!done.result()) {
            state.SkipWithError("the sync failed");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        received += ms;
        sessions = device.commit.sessions.getAll(std::nullopt).size();
    }
    const double reference = commitOnlyMs();
    const double perRun = received / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["events_per_s"] = double(kEvents) / (perRun / 1e3);
    state.counters["gui_stall_ms"] = double(stall);
    state.counters["commit_only_ms"] = reference;
    state.counters["ratio"] = perRun / reference;
    state.counters["sessions_received"] = double(sessions);
}
BENCHMARK(BM_NewDeviceReceivesLog)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
