// The sync channel against the stand-in server over loopback, on virtual time for its own timers: one
// exchange, a refused token, the server going away, a message over the limit and a binary frame.
#include "../WebsocketFakes.h"
#include "ServerTestSupport.h"

#include "app/sync/EventController.h"
#include "platform/network/QtWebsocketTransport.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

using namespace kairu;
using namespace kairu::server::test;
using kairu::test::FakeSyncMediator;
using Event = WebsocketManager::Event;
using Kind = WebsocketManagerStatus::Kind;

namespace {

const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

// One device's channel to a websocket port over loopback (the harness's unless another is given), over real
// sockets.
struct Channel
{
    Channel(Fixture& f, const QString& accessToken,
            qint64 maxIncomingBytes = QtWebsocketTransport::defaultMaxIncomingMessageBytes,
            int fullReplySize = fullSyncReplySize)
        : Channel(f.harness.websocketPort(), accessToken, maxIncomingBytes, fullReplySize)
    {
    }
    Channel(quint16 websocketPort, const QString& accessToken,
            qint64 maxIncomingBytes = QtWebsocketTransport::defaultMaxIncomingMessageBytes,
            int fullReplySize = fullSyncReplySize)
        : tokens(std::make_shared<InMemoryRepository<QString>>(accessToken, QString())),
          channel(mediator,
                  WebsocketManager::Collaborators{
                      tokens,
                      [maxIncomingBytes] { return std::make_unique<QtWebsocketTransport>(maxIncomingBytes); },
                      QStringLiteral("ws://127.0.0.1:%1/").arg(websocketPort), clock, scheduler,
                      [] { return 0; }, fullReplySize})
    {
        channel.initDebouncedSyncPublisher();
        const QString id = ids.generateId();
        PostSyncMetadata request;
        request.eventSources << EventSource(
            id, id,
            EventObject::Session(SessionType::AddSession{SessionTaskStruct{u"S1"_qs,
                                                                           u"Write"_qs,
                                                                           QString(),
                                                                           nine,
                                                                           nine.addSecs(1500),
                                                                           SessionTaskType::fullFocus,
                                                                           QString(),
                                                                           {}}}));
        request.clientLastSyncId = id;
        mediator.request = request;
    }

    void advance(qint64 ms) { scheduler.advance(std::chrono::milliseconds(ms)); }
    Kind kind() const { return channel.status().kind(); }
    // Ready, signed in, and the first attempt made (the handshake is under way).
    void start()
    {
        channel.send(Event::ready());
        channel.setIsAuthorized(true);
        channel.send(Event::tryToConnect(true, std::nullopt));
        advance(exponentialFallbackInMilliseconds(channel.connectionRetry(), 0));
    }

    ManualClock clock{nine};
    ManualScheduler scheduler{clock};
    EventController ids{std::make_shared<InMemoryRepository<SyncMetadata>>(SyncMetadata{}, SyncMetadata{}),
                        std::make_shared<InMemoryRepository<QString>>(QStringLiteral("ANN-1"), QString()),
                        clock};
    FakeSyncMediator mediator;
    std::shared_ptr<InMemoryRepository<QString>> tokens;
    WebsocketManager channel;
};

} // namespace

class TestWebsocketChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectsAndExchanges();
    void refusedTokenRaisesTheBackoff();
    void reconnectsAfterTheServerWentAway();
    void stalledHandshakeIsGivenUp_data();
    void stalledHandshakeIsGivenUp();
    void messageOverTheLimitIsAFailure();
    void binaryFrameIsIgnored();
    void aFullReplyIsFollowedAtOnce();
};

void TestWebsocketChannel::connectsAndExchanges()
{
    Fixture f({u"ann@example.com"_qs, u"ann@example.com"_qs});
    QVERIFY(f.ready());
    Channel a(f, f.devices[0].accessToken);
    a.start();
    QVERIFY(a.kind() == Kind::connecting);
    QTRY_VERIFY(a.kind() == Kind::connected);
    a.clock.advance(100);
    a.advance(200); // the request after the handshake
    QTRY_COMPARE(a.mediator.replies.size(), 1);
    QCOMPARE(a.mediator.replies.first().clientLastSyncId, a.mediator.request->clientLastSyncId);
    QTRY_COMPARE(a.channel.status(), WebsocketManagerStatus::connected(a.clock.now()));

    // What went out is on the server: the other device of the account gets it.
    const Response other = f.client.post(u"/v1/sync"_qs, syncRequest({}), f.devices[1].accessToken);
    QCOMPARE(other.status, 200);
    const QJsonArray events = other.json().toObject().value(u"new_events").toArray();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().toObject().value(u"origin_event_id").toString(),
             a.mediator.request->clientLastSyncId);
}

void TestWebsocketChannel::refusedTokenRaisesTheBackoff()
{
    Fixture f({u"ann@example.com"_qs});
    QVERIFY(f.ready());
    Channel a(f, u"not-a-token"_qs);
    a.start();
    for (int refusal = 1; refusal <= 3; ++refusal) {
        QTRY_VERIFY(a.kind() == Kind::attemptToConnect);
        QCOMPARE(a.channel.connectionRetry(), refusal);
        a.advance(exponentialFallbackInMilliseconds(refusal, 0));
        QVERIFY(a.kind() == Kind::connecting);
    }
    // A renewed token is read at the next attempt.
    a.tokens->value = f.devices[0].accessToken;
    QTRY_VERIFY(a.kind() == Kind::attemptToConnect);
    a.advance(exponentialFallbackInMilliseconds(a.channel.connectionRetry(), 0));
    QTRY_VERIFY(a.kind() == Kind::connected);
}

void TestWebsocketChannel::reconnectsAfterTheServerWentAway()
{
    Fixture f({u"ann@example.com"_qs});
    QVERIFY(f.ready());
    Channel a(f, f.devices[0].accessToken);
    a.start();
    QTRY_VERIFY(a.kind() == Kind::connected);
    a.advance(200);
    QTRY_COMPARE(a.mediator.replies.size(), 1);
    QVERIFY(f.harness.restart());
    QTRY_VERIFY(a.kind() == Kind::attemptToConnect);
    QCOMPARE(a.channel.connectionRetry(), 0);
    QCOMPARE(a.channel.status().date(), a.clock.now().addSecs(1));
    a.advance(1000);
    QTRY_VERIFY(a.kind() == Kind::connected);
}

void TestWebsocketChannel::stalledHandshakeIsGivenUp_data()
{
    QTest::addColumn<QByteArray>("answer"); // what the stalled server writes once it has the request
    QTest::newRow("no answer") << QByteArray();
    QTest::newRow("half an upgrade") << QByteArray(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n");
}

// A server that takes the connection and then stalls in the upgrade: the socket itself reports nothing, so
// the channel drops it after its deadline, backs off, and connects once a server answers on that port again.
void TestWebsocketChannel::stalledHandshakeIsGivenUp()
{
    QFETCH(QByteArray, answer);
    QTcpServer stalled;
    QVERIFY(stalled.listen(QHostAddress::LocalHost));
    const quint16 port = stalled.serverPort();
    QPointer<QTcpSocket> taken;
    QByteArray request;
    connect(&stalled, &QTcpServer::newConnection, &stalled, [&] {
        taken = stalled.nextPendingConnection();
        connect(taken, &QTcpSocket::readyRead, taken, [&taken, &request, answer] {
            request += taken->readAll();
            if (request.contains("\r\n\r\n"))
                taken->write(answer);
        });
    });
    Channel a(port, u"token"_qs);
    a.start();
    QTRY_VERIFY(request.contains("\r\n\r\n"));
    QTest::qWait(50); // the half answer reaches the client
    const qint64 deadline = WebsocketManager::handshakeTimeout.count();
    a.advance(deadline - 1);
    QVERIFY(a.kind() == Kind::connecting);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^Websocket disconnect failure.*no handshake"_qs));
    a.advance(1);
    QVERIFY(a.kind() == Kind::attemptToConnect);
    QCOMPARE(a.channel.connectionRetry(), 1);
    QTRY_COMPARE(taken->state(), QAbstractSocket::UnconnectedState); // given up, not left open

    stalled.close();
    server::ServerSettings settings;
    settings.websocketPort = port;
    Fixture f({u"ann@example.com"_qs}, settings);
    QVERIFY(f.ready());
    a.tokens->value = f.devices[0].accessToken;
    a.advance(exponentialFallbackInMilliseconds(1, 0));
    QTRY_VERIFY(a.kind() == Kind::connected);
}

void TestWebsocketChannel::messageOverTheLimitIsAFailure()
{
    Fixture f({u"ann@example.com"_qs, u"ann@example.com"_qs});
    QVERIFY(f.ready());
    // The other device stores more than the limit below in one reply's worth of events.
    QList<QJsonObject> events;
    for (int i = 0; i < 40; ++i)
        events << sessionEvent(eventId(i, 0, actorB), QString(200, u'x'));
    QCOMPARE(f.client.post(u"/v1/sync"_qs, syncRequest(events), f.devices[1].accessToken).status, 200);

    Channel a(f, f.devices[0].accessToken, 4096);
    a.start();
    QTRY_VERIFY(a.kind() == Kind::connected);
    a.advance(200);
    QTRY_VERIFY(a.kind() == Kind::attemptToConnect);
    QCOMPARE(a.channel.connectionRetry(), 0);
    QCOMPARE(a.mediator.replies.size(), 0);
}

void TestWebsocketChannel::binaryFrameIsIgnored()
{
    Fixture f({u"ann@example.com"_qs});
    QVERIFY(f.ready());
    Channel a(f, f.devices[0].accessToken);
    a.start();
    QTRY_VERIFY(a.kind() == Kind::connected);
    a.advance(200);
    QTRY_COMPARE(a.mediator.replies.size(), 1);
    QList<QWebSocket*> serverSide;
    QTRY_VERIFY((serverSide = f.harness.server().findChildren<QWebSocket*>()).size() == 1);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^WebsocketManager didReceive data"_qs));
    serverSide.first()->sendBinaryMessage(R"({"type":"V1/SERVER_SYNC","payload":{}})");
    serverSide.first()->sendTextMessage(u"{\"type\":\"V1/INITIALIZE_SYNC\"}"_qs);
    // The ask after the binary frame still arrives and leads to one exchange.
    QTRY_COMPARE(a.scheduler.pendingCount(), 2); // the ping and the debounced request
    a.advance(200);
    QTRY_COMPARE(a.mediator.replies.size(), 2);
    QVERIFY(a.kind() == Kind::connected);
}

// A reply holding the server's cap of events is followed at once by the next request, with no change to
// send, until one comes back short; the other device's events all arrive, each once.
void TestWebsocketChannel::aFullReplyIsFollowedAtOnce()
{
    server::ServerSettings settings;
    settings.maxEventsPerReply = 3;
    Fixture f({u"ann@example.com"_qs, u"ann@example.com"_qs}, settings);
    QVERIFY(f.ready());
    QList<QJsonObject> sent;
    for (int i = 0; i < 7; ++i)
        sent.append(sessionEvent(eventId(i, 0, actorB)));
    QCOMPARE(f.client.post(u"/v1/sync"_qs, syncRequest(sent), f.devices[1].accessToken).status, 200);
    Channel a(f, f.devices[0].accessToken, QtWebsocketTransport::defaultMaxIncomingMessageBytes, 3);
    a.mediator.advancePosition = true;
    a.start();
    QTRY_VERIFY(a.kind() == Kind::connected);
    a.advance(200); // the request after the handshake; no timer runs after it
    QTRY_COMPARE(a.mediator.replies.size(), 3);
    QList<qsizetype> parts;
    QStringList received;
    for (const PostResponse& reply : std::as_const(a.mediator.replies)) {
        parts.append(reply.newEvents.size());
        for (const EventSourceDBDTO& event : reply.newEvents)
            received.append(event.localEventId);
    }
    QCOMPARE(parts, (QList<qsizetype>{3, 3, 1}));
    QStringList expected;
    for (const QJsonObject& event : std::as_const(sent))
        expected.append(event.value(u"local_event_id").toString());
    QCOMPARE(received, expected);
    QVERIFY(!QTest::qWaitFor([&a] { return a.mediator.replies.size() > 3; }, 200));
}

QTEST_MAIN(TestWebsocketChannel)
#include "test_websocket_channel.moc"
