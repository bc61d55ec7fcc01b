#pragma once

#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"
#include "app/sync/SyncMediator.h"
#include "app/sync/WebsocketManager.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/network/WebsocketTransport.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QPointer>
#include <QPromise>
#include <memory>

namespace kairu::test {

// A socket that only does what the test makes it do; it notes what the channel asks of it.
class FakeWebsocketTransport final : public WebsocketTransport
{
public:
    void open(const QUrl& address) override
    {
        url = address;
        running = true;
    }
    bool isRunning() const override { return running; }
    void sendBinary(const QByteArray& message) override { sent << message; }
    void ping() override { ++pings; }
    void cancel() override
    {
        running = false;
        cancelled = true;
    }

    // What the server side would make happen.
    void serverOpens() { Q_EMIT opened(); }
    void serverSends(const QString& text) { Q_EMIT textReceived(text); }
    void serverSendsBinary(const QByteArray& bytes) { Q_EMIT binaryReceived(bytes); }
    void serverPongs() { Q_EMIT pong(); }
    void refused()
    {
        running = false;
        Q_EMIT failed(QStringLiteral("refused"));
    }
    void serverCloses()
    {
        running = false;
        Q_EMIT closed(QStringLiteral("closed by the server"));
    }

    QUrl url;
    bool running = false;
    bool cancelled = false;
    int pings = 0;
    QList<QByteArray> sent;
};

// The sync mediator's two calls: a fixed request (or none) and the replies it was handed. Replies finish at
// once unless `holdReplies` is set; then `finishReplies()` ends them.
class FakeSyncMediator final : public PostSyncMediator
{
public:
    QFuture<void> handleRemoteDataSuccess(const PostResponse& response) override
    {
        replies << response;
        if (advancePosition && request)
            request->syncToken = response.syncToken;
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        if (holdReplies)
            held << promise;
        else
            promise->finish();
        return promise->future();
    }
    QFuture<std::optional<PostSyncMetadata>> payloadToSendToServer() override
    {
        ++requestsBuilt;
        if (!holdRequests)
            return QtFuture::makeReadyFuture(request);
        auto promise = std::make_shared<QPromise<std::optional<PostSyncMetadata>>>();
        promise->start();
        heldRequests << promise;
        return promise->future();
    }
    void finishReplies()
    {
        for (const auto& promise : std::exchange(held, {}))
            promise->finish();
    }
    // Hands the fixed request to every build still held.
    void finishRequests()
    {
        for (const auto& promise : std::exchange(heldRequests, {})) {
            promise->addResult(request);
            promise->finish();
        }
    }

    std::optional<PostSyncMetadata> request = PostSyncMetadata{};
    // The next request carries the token of the last reply, as the real mediator's does.
    bool advancePosition = false;
    QList<PostResponse> replies;
    int requestsBuilt = 0;
    bool holdReplies = false;
    QList<std::shared_ptr<QPromise<void>>> held;
    bool holdRequests = false;
    QList<std::shared_ptr<QPromise<std::optional<PostSyncMetadata>>>> heldRequests;
};

// A network the test switches on and off; `startable` false: the system offers no monitor.
class FakeNetworkMonitor final : public NetworkMonitor
{
public:
    bool start() override { return startable; }
    void reachable() { Q_EMIT becameReachable(); }
    void unreachable() { Q_EMIT becameUnreachable(); }
    bool startable = true;
};

// A channel over fake sockets on virtual time, with no jitter unless a test sets one.
struct ChannelFixture
{
    static QDateTime start() { return QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC); }

    explicit ChannelFixture(QString wsUrl = QStringLiteral("ws://127.0.0.1:7000/sync"))
        : channel(mediator, WebsocketManager::Collaborators{
                                tokens,
                                [this] {
                                    auto made = std::make_unique<FakeWebsocketTransport>();
                                    sockets << made.get();
                                    return made;
                                },
                                std::move(wsUrl), clock, scheduler, [this] { return jitter; }})
    {
        channel.initDebouncedSyncPublisher();
    }

    FakeWebsocketTransport* socket() const
    {
        return static_cast<FakeWebsocketTransport*>(channel.socketTask());
    }
    void advance(qint64 ms) { scheduler.advance(std::chrono::milliseconds(ms)); }

    // Ready and signed in, with an attempt scheduled by a forced request.
    void signIn()
    {
        channel.send(WebsocketManager::Event::ready());
        channel.setIsAuthorized(true);
        channel.send(WebsocketManager::Event::tryToConnect(true, std::nullopt));
    }
    // Lets the scheduled attempt make its socket (connecting).
    void attempt() { advance(exponentialFallbackInMilliseconds(channel.connectionRetry(), jitter)); }
    // Signed in with an open socket.
    void connect()
    {
        signIn();
        attempt();
        socket()->serverOpens();
    }

    ManualClock clock{start()};
    ManualScheduler scheduler{clock};
    FakeSyncMediator mediator;
    std::shared_ptr<InMemoryRepository<QString>> tokens =
        std::make_shared<InMemoryRepository<QString>>(QStringLiteral("stored-token"), QString());
    int jitter = 0;
    QList<QPointer<FakeWebsocketTransport>> sockets;
    WebsocketManager channel;
};

} // namespace kairu::test
