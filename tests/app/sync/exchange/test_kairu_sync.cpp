// One HTTP exchange of the sync on demand, against the stand-in server over loopback.

#include "app/account/AuthManager.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/types/StoredAccount.h"
#include "app/sync/KairuSync.h"
#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"
#include "engine/RunningStateFixture.h"
#include "platform/secrets/SecretStore.h"
#include "server/ServerTestSupport.h"
#include "support/BusySharedPool.h"

#include <QRegularExpression>
#include <QTest>

using namespace kairu;
namespace srv = kairu::server::test;

namespace {

class SwitchableAuth final : public AuthManager
{
public:
    bool isLoggedIn() const override { return loggedIn; }
    quint64 signInGeneration() const override { return generation; }
    void requestLogin(const QString&) override {}
    void signOut(bool signInAgain)
    {
        loggedIn = signInAgain;
        if (signInAgain)
            ++generation;
    }
    bool loggedIn = true;
    quint64 generation = 0;
};

// The real service, with a hook that runs once a request has gone out and its reply is on the way.
class WatchedSyncService final : public KairuSyncServicable
{
public:
    explicit WatchedSyncService(KairuSyncServicable& inner) : m_inner(inner) {}
    QFuture<tl::expected<PostResponse, RequestError>> sync(const PostSyncMetadata& request) override
    {
        ++requestsSent;
        auto reply = m_inner.sync(request);
        if (onSent)
            onSent();
        return reply;
    }
    QFuture<tl::expected<QByteArray, RequestError>> legacySync(const QList<EventStoreEntry>& events) override
    {
        return m_inner.legacySync(events);
    }

    int requestsSent = 0;
    std::function<void()> onSent;

private:
    KairuSyncServicable& m_inner;
};

// Hands out a fixed request (or none, as while the old log's upload is pending) and keeps the replies.
class RecordingMediator final : public PostSyncMediator
{
public:
    QFuture<void> handleRemoteDataSuccess(const PostResponse& response) override
    {
        replies.append(response);
        // The next request carries the position the reply gave, as the real mediator's does.
        if (request)
            request->syncToken = response.syncToken;
        return QtFuture::makeReadyFuture();
    }
    QFuture<std::optional<PostSyncMetadata>> payloadToSendToServer() override
    {
        ++requestsBuilt;
        if (onBuilt)
            onBuilt();
        return QtFuture::makeReadyFuture(request);
    }

    std::optional<PostSyncMetadata> request;
    int requestsBuilt = 0;
    std::function<void()> onBuilt;
    QList<PostResponse> replies;
};

struct SyncFixture
{
    explicit SyncFixture(const server::ServerSettings& settings = {}, int fullReply = fullSyncReplySize)
        : server({u"ann@example.com"_qs, u"ann@example.com"_qs}, settings),
          client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.harness.httpPort())),
                 running.app.scheduler),
          service(client), watched(service), sync(mediator, *running.manager, auth, watched, fullReply)
    {
        setAccountSecretStore(SecretStore::inMemory());
        if (server.ready()) {
            accessTokenRepository()->save(server.devices[0].accessToken);
            client.setIsLoggedIn(true);
        }
    }

    template <typename T> bool wait(const QFuture<T>& future)
    {
        return QTest::qWaitFor([&future] { return future.isFinished(); }, 20'000);
    }

    srv::Fixture server;
    test::RunningStateFixture running;
    KairuNetworkManager client;
    KairuSyncService service;
    WatchedSyncService watched;
    SwitchableAuth auth;
    RecordingMediator mediator;
    KairuSync sync;
};

// When the user signs out during an exchange.
enum class Moment { never, whileBuilt, whileTravelling };

PostSyncMetadata requestWithStatus(const QString& id)
{
    auto request = decoder().decode<PostSyncMetadata>(srv::compact(srv::syncRequest({srv::statusEvent(id)})));
    if (!request)
        qFatal("sample request does not decode");
    request->clientLastSyncId = id;
    return *request;
}

} // namespace

Q_DECLARE_METATYPE(Moment)

class TestKairuSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Signed out nothing is built or sent; with nothing to send (the old log's upload pending) no call is
    // made and that is no failure; a refused call fails the exchange and applies nothing; an accepted one
    // applies its reply, unless the sign-in it was made under ended while it was built or travelled, also
    // when the user signed in again meanwhile. The widgets are refreshed after every exchange.
    void oneExchange_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("hasRequest");
        QTest::addColumn<bool>("tokenAccepted");
        QTest::addColumn<Moment>("signsOut");
        QTest::addColumn<bool>("signsInAgain");
        QTest::addColumn<int>("requestsBuilt");
        QTest::addColumn<int>("requestsSent");
        QTest::addColumn<int>("repliesApplied");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("signed out") << false << true << true << Moment::never << false << 0 << 0 << 0 << true;
        QTest::newRow("nothing to send")
            << true << false << true << Moment::never << false << 1 << 0 << 0 << true;
        QTest::newRow("refused") << true << true << false << Moment::never << false << 1 << 1 << 0 << false;
        QTest::newRow("request after sign-out")
            << true << true << true << Moment::whileBuilt << false << 1 << 0 << 0 << true;
        QTest::newRow("request after signing in again")
            << true << true << true << Moment::whileBuilt << true << 1 << 0 << 0 << true;
        QTest::newRow("reply after sign-out")
            << true << true << true << Moment::whileTravelling << false << 1 << 1 << 0 << true;
        QTest::newRow("reply after signing in again")
            << true << true << true << Moment::whileTravelling << true << 1 << 1 << 0 << true;
        QTest::newRow("accepted") << true << true << true << Moment::never << false << 1 << 1 << 1 << true;
    }
    void oneExchange()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, hasRequest);
        QFETCH(bool, tokenAccepted);
        QFETCH(Moment, signsOut);
        QFETCH(bool, signsInAgain);
        QFETCH(int, requestsBuilt);
        QFETCH(int, requestsSent);
        QFETCH(int, repliesApplied);
        QFETCH(bool, succeeds);
        SyncFixture f;
        QVERIFY(f.server.ready());
        f.auth.loggedIn = signedIn;
        if (hasRequest)
            f.mediator.request = requestWithStatus(srv::eventId(1, 0, srv::actorA));
        if (!tokenAccepted)
            accessTokenRepository()->save(u"not-a-token"_qs);
        const auto change = [&f, signsInAgain] { f.auth.signOut(signsInAgain); };
        if (signsOut == Moment::whileBuilt)
            f.mediator.onBuilt = change;
        else if (signsOut == Moment::whileTravelling)
            f.watched.onSent = change;
        const int reloadsBefore = f.running.widgets->reloadCount;

        const QFuture<KairuSyncable::Outcome> done = f.sync.syncWithServerAndInvalidateWidget();
        QVERIFY(f.wait(done));
        QCOMPARE(bool(done.result()), succeeds);
        QCOMPARE(f.mediator.requestsBuilt, requestsBuilt);
        QCOMPARE(f.watched.requestsSent, requestsSent);
        QCOMPARE(f.mediator.replies.size(), repliesApplied);
        QVERIFY(f.running.widgets->reloadCount > reloadsBefore);
        if (repliesApplied > 0)
            QCOMPARE(f.mediator.replies.front().clientLastSyncId, f.mediator.request->clientLastSyncId);
    }

    // A reply that holds the server's cap of events is followed at once by the next exchange, until one
    // comes back short; all the other device's events arrive, each once.
    void aFullReplyIsFollowedAtOnce()
    {
        server::ServerSettings settings;
        settings.maxEventsPerReply = 3;
        SyncFixture f(settings, 3);
        QVERIFY(f.server.ready());
        QList<QJsonObject> sent;
        for (int i = 0; i < 7; ++i)
            sent.append(srv::sessionEvent(srv::eventId(i, 0, srv::actorB)));
        QCOMPARE(
            f.server.client.post("/v1/sync", srv::syncRequest(sent), f.server.devices[1].accessToken).status,
            200);
        f.mediator.request = requestWithStatus(srv::eventId(100, 0, srv::actorA));

        const QFuture<KairuSyncable::Outcome> done = f.sync.syncWithServerAndInvalidateWidget();
        QVERIFY(f.wait(done));
        QVERIFY(done.result());
        QList<qsizetype> parts;
        QStringList received;
        for (const PostResponse& reply : std::as_const(f.mediator.replies)) {
            parts.append(reply.newEvents.size());
            for (const EventSourceDBDTO& event : reply.newEvents)
                received.append(event.localEventId);
        }
        QCOMPARE(parts, (QList<qsizetype>{3, 3, 1}));
        QStringList expected;
        for (const QJsonObject& event : std::as_const(sent))
            expected.append(event.value(u"local_event_id").toString());
        QCOMPARE(received, expected);
    }

    // The reply is decoded on the app's own workers: Qt's shared pool, which painting keeps busy, is never
    // waited for.
    void aReplyIsDecodedWhilePaintingHoldsTheSharedPool()
    {
        SyncFixture f;
        QVERIFY(f.server.ready());
        f.mediator.request = requestWithStatus(srv::eventId(1, 0, srv::actorA));
        const test::BusySharedPool busy;
        const QFuture<KairuSyncable::Outcome> done = f.sync.syncWithServerAndInvalidateWidget();
        QVERIFY(f.wait(done));
        QVERIFY(done.result());
        QCOMPARE(f.mediator.replies.size(), 1);
    }

    // The timer commands' exchange always finishes; a failure only shows in the log.
    void theTimerCommandsExchangeLogsAFailure()
    {
        SyncFixture f;
        QVERIFY(f.server.ready());
        f.mediator.request = requestWithStatus(srv::eventId(1, 0, srv::actorA));
        accessTokenRepository()->save(u"not-a-token"_qs);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Sync with the server failed"_qs));
        const QFuture<void> done = f.sync.syncWithServer();
        QVERIFY(f.wait(done));
        QVERIFY(f.mediator.replies.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKairuSync)
#include "test_kairu_sync.moc"
