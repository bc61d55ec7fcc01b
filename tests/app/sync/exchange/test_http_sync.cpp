// The sync call of the HTTP client against the stand-in server over loopback.

#include "app/account/KairuNetworkManager.h"
#include "app/account/types/StoredAccount.h"
#include "app/sync/KairuSync.h"
#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/ServerTestSupport.h"

#include <QFuture>
#include <QTest>

using namespace kairu;
namespace srv = kairu::server::test;

namespace {

// Drives the app's real network client and sync service against a local server. The constructor
// signs the client in as the server's first device, and a test then calls sync() and looks at what
// came back.
struct HttpFixture
{
    HttpFixture()
        : scheduler(clock),
          client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.harness.httpPort())), scheduler),
          service(client)
    {
        // Put in place before the token is saved below, so the sign-in has an in-memory store to
        // go to.
        setAccountSecretStore(SecretStore::inMemory());
        // A constructor cannot fail a test, so an unready server is skipped here and each test
        // checks ready() itself first.
        if (server.ready()) {
            accessTokenRepository()->save(server.devices[0].accessToken);
            client.setIsLoggedIn(true);
        }
    }

    tl::expected<PostResponse, RequestError> sync(const PostSyncMetadata& request)
    {
        QFuture<tl::expected<PostResponse, RequestError>> reply = service.sync(request);
        // The wait keeps the event loop turning, which the reply needs; calling result() on an
        // unfinished future would block this thread. After 20 seconds the call counts as failed.
        if (!QTest::qWaitFor([&reply] { return reply.isFinished(); }, 20'000))
            return tl::unexpected(RequestError::unknown);
        return reply.result();
    }

    // Members are built in this order: the client needs the server's port and the scheduler, and
    // the scheduler needs the clock.
    srv::Fixture server{{u"ann@example.com"_qs}};
    ManualClock clock;
    ManualScheduler scheduler;
    KairuNetworkManager client;
    KairuSyncService service;
};

PostSyncMetadata requestWithStatus(const QString& id)
{
    const QJsonObject json = srv::syncRequest({srv::statusEvent(id)});
    auto request = decoder().decode<PostSyncMetadata>(srv::compact(json));
    // A helper that returns a value cannot use QVERIFY, so a bad sample ends the whole run.
    if (!request)
        qFatal("sample request does not decode");
    return *request;
}

} // namespace

class TestHttpSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The request goes out whole and the reply comes back decoded, acknowledging what was sent.
    void aRequestIsAcknowledged()
    {
        HttpFixture f;
        QVERIFY(f.server.ready());
        const QString id = srv::eventId(1, 0, srv::actorA);
        PostSyncMetadata request = requestWithStatus(id);
        request.clientLastSyncId = id;
        const auto reply = f.sync(request);
        QVERIFY2(reply, qPrintable(reply ? QString() : reply.error().logDescription()));
        QCOMPARE(reply->clientLastSyncId, id);
        QVERIFY(!reply->syncToken.isEmpty());
        QVERIFY(reply->status);
    }

    // A refused call is the client's error, passed on; nothing is decoded from it.
    void aRefusedCallFails()
    {
        HttpFixture f;
        QVERIFY(f.server.ready());
        // Replaces the good token the fixture saved, so it must come after construction; the
        // client still counts as logged in.
        accessTokenRepository()->save(u"not-a-token"_qs);
        const auto reply = f.sync(PostSyncMetadata{});
        QVERIFY(!reply);
    }
};

QTEST_GUILESS_MAIN(TestHttpSync)
#include "test_http_sync.moc"
