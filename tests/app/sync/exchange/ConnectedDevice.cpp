#include "ConnectedDevice.h"

#include "app/account/types/StoredAccount.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/sync/EventLogQueries.h"
#include "platform/network/QtWebsocketTransport.h"
#include "platform/time/WhenFinished.h"

#include <QDeadlineTimer>
#include <QNetworkReply>

namespace kairu::test {

DeviceSyncService::DeviceSyncService(KairuSyncServicable& inner, QString accessToken, const Faults& faults)
    : m_inner(inner), m_accessToken(std::move(accessToken)), m_faults(faults)
{
}

QFuture<tl::expected<PostResponse, RequestError>> DeviceSyncService::sync(const PostSyncMetadata& request)
{
    using Result = tl::expected<PostResponse, RequestError>;
    accessTokenRepository()->save(m_accessToken);
    // Drawn before the request goes out, so the draws follow the order of requests, not the timing
    // of replies. With faults on, the numbers 0 to 19 out of 0 to 99 lose the reply; with faults
    // off, nothing is drawn.
    const bool lose = m_faults.chance(20);
    // The reply is decoded on a worker; it is noted here, on the test's thread, which reads `delivered`.
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    whenFinished(m_inner.sync(request), &m_context, [this, lose, promise](const QFuture<Result>& done) {
        // A future can finish without a result, for instance when cancelled; asking it for one is
        // not allowed, so that case becomes a transport error.
        Result reply =
            done.resultCount() > 0
                ? done.result()
                : Result(tl::unexpected(RequestError::transport(QNetworkReply::UnknownNetworkError)));
        // A failed reply goes on unchanged and is not noted. A lost one is noted first and then
        // replaced, so the caller sees only a closed connection although the server answered.
        if (reply) {
            delivered.append(*reply);
            if (lose)
                reply = tl::unexpected(RequestError::transport(QNetworkReply::RemoteHostClosedError));
        }
        promise->addResult(std::move(reply));
        promise->finish();
    });
    return promise->future();
}

QFuture<tl::expected<QByteArray, RequestError>>
DeviceSyncService::legacySync(const QList<EventStoreEntry>& events)
{
    accessTokenRepository()->save(m_accessToken);
    return m_inner.legacySync(events);
}

QFuture<void> ReplyGate::handleRemoteDataSuccess(const PostResponse& response)
{
    if (!hold)
        return m_inner.handleRemoteDataSuccess(response);
    // The caller's future stays unfinished until release() has had the inner mediator apply this
    // reply.
    auto applied = std::make_shared<QPromise<void>>();
    applied->start();
    m_waiting.append(Waiting{response, applied});
    return applied->future();
}

void ReplyGate::release()
{
    // The list is emptied before the loop, so a reply held back meanwhile waits for the next
    // release(). With three waiting, waiting() drops to 0 at once, while applied() rises by one as
    // each finishes.
    for (const Waiting& waiting : std::exchange(m_waiting, {}))
        whenFinished(m_inner.handleRemoteDataSuccess(waiting.response), &m_context,
                     [this, applied = waiting.applied](const QFuture<void>&) {
                         ++m_applied;
                         applied->finish();
                     });
}

// Members are built in the order of their declaration. Those missing from this list, such as
// `overflowTimer` and `gate`, have initializers in the class and are built in between: the timer
// before the mediator that uses it, the gate after the mediator and before the channel.
Device::Device(const QString& folder, const QString& actorId, quint16 httpPort, quint16 websocketPort,
               const QString& accessToken, const Faults& faults)
    : commit(folder, true, actorId),
      client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(httpPort)), scheduler), service(client),
      faulty(service, accessToken, faults),
      mediator(machine, machine, commit.repository, *commit.settingModelContainer, faulty,
               {overflowTimer, pushTokens, updateTokens, startTokens, commit.defaults}),
      running(runningSessionModelRepository(commit.appStateFixture.clock, commit.defaults), commit.appState,
              machine, *commit.projectService, commit.widgets, scheduler),
      sync(mediator, running, auth, faulty),
      channelToken(std::make_shared<InMemoryRepository<QString>>(accessToken, QString())),
      channel(gate, WebsocketManager::Collaborators{
                        channelToken, [] { return std::make_unique<QtWebsocketTransport>(); },
                        QStringLiteral("ws://127.0.0.1:%1/").arg(websocketPort), commit.appStateFixture.clock,
                        scheduler, [] { return 0; }}),
      reachable(Reachable::Collaborators{commit.eventController, channel, *commit.dataController, network,
                                         commit.defaults, commit.appStateFixture.clock, scheduler})
{
    m_started.start();
    QObject::connect(
        &channel, &WebsocketManager::statusChanged, &channel, [this](const WebsocketManagerStatus& status) {
            if (status.kind() == WebsocketManagerStatus::Kind::connected)
                ++m_timesConnected;
            m_statusTrail.append(QStringLiteral("%1 (%2 s) %3")
                                     .arg(commit.appStateFixture.clock.now().toString(u"HH:mm:ss.zzz"))
                                     .arg(double(m_started.elapsed()) / 1000, 0, 'f', 1)
                                     .arg(status.rawValue()));
            // The 17th entry pushes out the oldest, so the trail stays at 16.
            if (m_statusTrail.size() > 16)
                m_statusTrail.removeFirst();
        });
    commit.defaults->setInteger(u"apiVersion"_qs, 1); // no old log to upload
    client.setIsLoggedIn(true);
    // What an interrupted run left unapplied goes first, as at the app's start.
    await(commit.repository.applyPendingEvents());
    channel.initDebouncedSyncPublisher();
    channel.send(WebsocketManager::Event::ready());
    channel.setIsAuthorized(true);
    // The forced attempt is only scheduled here; it runs once advance() moves virtual time.
    channel.send(WebsocketManager::Event::tryToConnect(true, std::nullopt));
}

void Device::advance(int ms)
{
    scheduler.advance(std::chrono::milliseconds(ms));
    QCoreApplication::processEvents();
}

void Device::dropSocket()
{
    // There may be no socket yet, and then nothing happens.
    if (WebsocketTransport* socket = channel.socketTask())
        socket->cancel();
}

bool Device::syncOnce()
{
    const auto done = sync.syncWithServerAndInvalidateWidget();
    // Waits up to 30 seconds of real time with the event loop running, but virtual time stands
    // still. False also covers a timeout, after which the exchange may still be under way.
    if (!QTest::qWaitFor([&done] { return done.isFinished(); }, 30'000))
        return false;
    return done.resultCount() > 0 && bool(done.result());
}

qint64 Device::unsent()
{
    const auto count =
        await(EventLogQueries(*commit.dataController, commit.eventController).countUnsentEvents());
    // A failed count gives -1, so it cannot pass for 0, an empty backlog.
    return count ? *count : -1;
}

bool settle(const std::function<bool()>& done, std::initializer_list<Device*> devices, int limitMs,
            int stepMs)
{
    // Real sockets and the store's worker need real time; the bound is on that, not on virtual time.
    QDeadlineTimer deadline(limitMs);
    // The condition is tested before the deadline, so one that already holds succeeds without
    // moving time.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        for (Device* device : devices)
            device->advance(stepMs);
        // Each pass takes at least 5 ms of real time, so the default 60,000 ms allow at most about
        // 12,000 passes, or 1,200 seconds of virtual time at 100 ms a step.
        QTest::qWait(5);
    }
    return true;
}

} // namespace kairu::test
