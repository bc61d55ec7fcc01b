/*
 * Exercises the sync server's websocket port from outside: the HTTP upgrade, the frames exchanged
 * afterwards and the ways a socket gets closed. Raw TCP requests check the upgrade's status and
 * error body, while socket clients check replies, prompts to sync and close codes. HTTP calls are
 * mixed in to show that events stored by one route arrive by the other. Most tests first build a
 * Fixture, where repeating an email address gives a second device on the same account, and open
 * their sockets before anything is sent, since a prompt only reaches a device that is connected.
 */
#include "ServerTestSupport.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QtTest>

using namespace kairu;
using namespace kairu::server;
using namespace kairu::server::test;

namespace {

// Writes `request` on a plain TCP connection and reads until the server closes it (or a little while).
QByteArray rawExchange(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    // Keeps the loopback connection away from any proxy configured for the application or the
    // system.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray answer;
    // Waits in steps of 20 ms, up to about 5 seconds. QTest::qWait keeps this thread's event loop
    // running between reads, which a blocking wait on the socket would not.
    for (int waited = 0; waited < 5000 && socket.state() == QAbstractSocket::ConnectedState; waited += 20) {
        QTest::qWait(20);
        answer += socket.readAll();
        // A successful upgrade leaves the connection open, so waiting for the server to close it
        // would use up the whole 5 seconds.
        if (answer.startsWith("HTTP/1.1 101"))
            break;
    }
    // Picks up bytes that arrived together with the close, after the loop's last read.
    return answer + socket.readAll();
}

// The Upgrade field is left out of the fixed part, so a caller can ask without it. Each entry in
// `extraFields` must bring its own line ending, because only the blank line that ends the head is
// added after it.
QByteArray upgradeRequest(const QByteArray& requestLine, const QByteArray& extraFields = {})
{
    return requestLine +
           "\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
           "Sec-WebSocket-Version: 13\r\n" +
           extraFields + "\r\n";
}

int statusOf(const QByteArray& answer)
{
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 401 Unauthorized" yields 401. An empty
    // answer, as after a failed connection, yields 0 and matches no expected status.
    return answer.mid(9, 3).toInt();
}

QJsonObject bodyOf(const QByteArray& answer)
{
    // The body starts after the four bytes of the blank line. An answer whose body is not a JSON
    // object gives an empty object, so the message comparison fails instead of the parsing.
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

// A missing frame becomes a text of its own, so a comparison fails readably. Tests call this
// before they dereference the frame, because a failed QCOMPARE leaves the test function there.
QString typeOf(const std::optional<QJsonObject>& frame)
{
    return frame ? frame->value(u"type").toString() : QStringLiteral("(none)");
}

// A missing frame and a frame without events both give an empty list, so this only proves
// something when compared with a list that has entries.
QList<QJsonObject> newEvents(const std::optional<QJsonObject>& frame)
{
    QList<QJsonObject> events;
    if (frame)
        for (const QJsonValue& event : frame->value(u"payload").toObject().value(u"new_events").toArray())
            events.append(event.toObject());
    return events;
}

} // namespace

class TestWebsocket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upgradeIsCheckedFirst_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The rows hold the placeholders TOKEN and REFRESH, because the real tokens exist only
        // once the test function has built its fixture.
        const QByteArray upgrade = "Upgrade: websocket\r\n";
        QTest::newRow("signed in") << "valid" << upgradeRequest("GET /?token=TOKEN HTTP/1.1", upgrade) << 101
                                   << QString();
        QTest::newRow("signed in, no path")
            << "valid" << upgradeRequest("GET ?token=TOKEN HTTP/1.1", upgrade) << 101 << QString();
        QTest::newRow("no token") << "valid" << upgradeRequest("GET / HTTP/1.1", upgrade) << 401
                                  << "Unauthorized";
        QTest::newRow("empty token") << "valid" << upgradeRequest("GET /?token= HTTP/1.1", upgrade) << 401
                                     << "Unauthorized";
        QTest::newRow("unknown token")
            << "valid" << upgradeRequest("GET /?token=nope HTTP/1.1", upgrade) << 401 << "Unauthorized";
        // A refresh token is a real credential of the same device, yet it must not open a socket.
        QTest::newRow("the refresh token")
            << "valid" << upgradeRequest("GET /?token=REFRESH HTTP/1.1", upgrade) << 401 << "Unauthorized";
        QTest::newRow("expired token") << "expired" << upgradeRequest("GET /?token=TOKEN HTTP/1.1", upgrade)
                                       << 403 << "Access token expired";
        QTest::newRow("deleted account")
            << "deleted" << upgradeRequest("GET /?token=TOKEN HTTP/1.1", upgrade) << 410 << "Account deleted";
        QTest::newRow("another path") << "valid" << upgradeRequest("GET /ws?token=TOKEN HTTP/1.1", upgrade)
                                      << 404 << "The websocket is at /";
        QTest::newRow("POST") << "valid" << upgradeRequest("POST /?token=TOKEN HTTP/1.1", upgrade) << 405
                              << "Method not allowed";
        // Still carries "Connection: Upgrade" but no Upgrade field, which is answered with 400
        // rather than treated as a plain page request.
        QTest::newRow("no upgrade") << "valid" << upgradeRequest("GET /?token=TOKEN HTTP/1.1") << 400
                                    << "Expected a websocket upgrade";
        QTest::newRow("not HTTP") << "valid" << QByteArray("HELLO\r\n\r\n") << 400 << "Malformed request";
        // The head never gets its closing blank line, so the server has to refuse it by size
        // alone, without waiting for the end.
        QTest::newRow("endless head")
            << "valid"
            << "GET / HTTP/1.1\r\nX-Filler: " + QByteArray(20'000, 'x') << 431 << "Request header too large";
    }
    void upgradeIsCheckedFirst()
    {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QString, message);
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& device = f.devices[0];
        // Moves the harness clock on by the token's whole lifetime in milliseconds, so 3600
        // seconds would become 3600000, and the test need not sleep.
        if (scenario == "expired")
            f.harness.clock.advance(qint64(f.harness.settings.accessTokenLifetime.count()) * 1000);
        // The deletion must succeed before the upgrade is tried; the token then belongs to an
        // account that is gone, which is told apart from an unknown token by 410 instead of 401.
        if (scenario == "deleted")
            QCOMPARE(f.client.get("/v1/user/delete", device.accessToken).status, 200);
        // The replacement is case-sensitive, so the parameter name `token=` in the request line
        // stays as it is.
        request.replace("REFRESH", device.refreshToken.toUtf8())
            .replace("TOKEN", device.accessToken.toUtf8());

        const QByteArray answer = rawExchange(f.harness.websocketPort(), request);
        QCOMPARE(statusOf(answer), status);
        // Only refusals carry a JSON message and announce the close; after a 101 the connection
        // belongs to the websocket protocol.
        if (status != 101) {
            QCOMPARE(bodyOf(answer).value(u"message").toString(), message);
            QVERIFY(answer.contains("\r\nConnection: close\r\n"));
        }
    }

    void silentConnectionIsDropped()
    {
        ServerSettings settings;
        // One second keeps the test short, and the 5 seconds allowed below leave room for a slow
        // machine.
        settings.handshakeTimeout = std::chrono::seconds(1);
        ServerHarness harness(settings);
        QTcpSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.connectToHost(QHostAddress::LocalHost, harness.websocketPort());
        QVERIFY(socket.waitForConnected(5000));
        // Sends the beginning of a request and then nothing, so the time limit has to cover a head
        // that was started but never finished.
        socket.write("GET /?token=");
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 5000);
    }

    void refusedSocketNeverOpens()
    {
        ServerHarness harness;
        SocketClient socket;
        // The spy has to be in place before `open`, or a signal sent during the handshake would be
        // missed.
        QSignalSpy connected(&socket.socket(), &QWebSocket::connected);
        QVERIFY(!socket.open(harness.websocketPort(), "unknown"));
        QCOMPARE(connected.size(), 0);
        QVERIFY2(socket.socket().errorString().contains("401"), qPrintable(socket.socket().errorString()));
    }

    void devicesExchangeEvents()
    {
        Fixture f({"ann@example.com", "ann@example.com", "bob@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        const Device& stranger = f.devices[2];
        SocketClient mac, laptop, bobs;
        QVERIFY(mac.open(f.harness.websocketPort(), a.accessToken));
        QVERIFY(laptop.open(f.harness.websocketPort(), b.accessToken));
        QVERIFY(bobs.open(f.harness.websocketPort(), stranger.accessToken));

        const QList<QJsonObject> sent{sessionEvent(eventId(0, 0, actorA)),
                                      statusEvent(eventId(0, 1, actorA))};
        // Both events go in one request. The reply must name the later one, eventId(0, 1, actorA),
        // as the last received, and must not send the device's own events back.
        mac.sendSync(syncRequest(sent));
        const auto reply = mac.next();
        QCOMPARE(typeOf(reply), "V1/SERVER_SYNC");
        QCOMPARE(reply->keys(), (QStringList{"payload", "type"}));
        const QJsonObject payload = reply->value(u"payload").toObject();
        QCOMPARE(payload.value(u"client_last_sync_id").toString(), eventId(0, 1, actorA));
        QCOMPARE(payload.value(u"new_events").toArray().size(), 0);
        QVERIFY(!mac.hasFrameWithin(300)); // exactly one frame for one request

        // The other device of the account is asked to sync; nobody else is.
        QCOMPARE(laptop.next(), (QJsonObject{{"type", "V1/INITIALIZE_SYNC"}}));
        QVERIFY(!bobs.hasFrameWithin(300));
        // An empty request without a sync token fetches everything the account's other device has
        // stored, here both events in the order they were sent.
        laptop.sendSync(syncRequest({}));
        const auto received = laptop.next();
        QCOMPARE(typeOf(received), "V1/SERVER_SYNC");
        QCOMPARE(newEvents(received), sent);
        QCOMPARE(
            received->value(u"payload").toObject().value(u"status").toObject().value(u"actor_id").toString(),
            "ACTOR-A");
        QVERIFY(!mac.hasFrameWithin(300)); // a request that stored nothing asks nobody

        // Repeats store nothing new and ask nobody either.
        mac.sendSync(syncRequest(sent, payload.value(u"sync_token").toString()));
        QCOMPARE(typeOf(mac.next()), "V1/SERVER_SYNC");
        QVERIFY(!laptop.hasFrameWithin(300));
    }

    void everyRequestIsAnsweredInOrder()
    {
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        SocketClient mac;
        QVERIFY(mac.open(f.harness.websocketPort(), a.accessToken));
        // All five requests go out before any reply is read, so several can be waiting at the
        // server at once.
        for (int i = 0; i < 5; ++i)
            mac.sendSync(syncRequest({sessionEvent(eventId(i, 0, actorA))}));
        // Each request holds one distinct event, which makes its reply recognisable: if the second
        // were answered first, eventId(1, 0, actorA) would appear where eventId(0, 0, actorA) is
        // expected.
        for (int i = 0; i < 5; ++i) {
            const auto reply = mac.next();
            QCOMPARE(typeOf(reply), "V1/SERVER_SYNC");
            QCOMPARE(reply->value(u"payload").toObject().value(u"client_last_sync_id").toString(),
                     eventId(i, 0, actorA));
        }
    }

    void httpAndWebsocketMeet()
    {
        Fixture f({"ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        SocketClient macSocket, laptop;
        QVERIFY(macSocket.open(f.harness.websocketPort(), a.accessToken));
        QVERIFY(laptop.open(f.harness.websocketPort(), b.accessToken));

        const QJsonObject event = sessionEvent(eventId(0, 0, actorA));
        QCOMPARE(f.client.post("/v1/sync", syncRequest({event}), a.accessToken).status, 200);
        QCOMPARE(laptop.next(), (QJsonObject{{"type", "V1/INITIALIZE_SYNC"}}));
        QVERIFY(!macSocket.hasFrameWithin(300)); // the sender's own socket has nothing to fetch

        // One request does two jobs: it fetches the event posted over HTTP and stores one of the
        // laptop's own, which is why the other socket is prompted next.
        laptop.sendSync(syncRequest({sessionEvent(eventId(1, 0, actorB))}));
        QCOMPARE(newEvents(laptop.next()), QList<QJsonObject>{event});
        QCOMPARE(macSocket.next(), (QJsonObject{{"type", "V1/INITIALIZE_SYNC"}}));
        // No sync token is sent, yet only the laptop's event comes back; the device's own event is
        // left out over HTTP as well.
        const QJsonObject overHttp =
            f.client.post("/v1/sync", syncRequest({}), a.accessToken).json().toObject();
        QCOMPARE(overHttp.value(u"new_events").toArray(), QJsonArray{sessionEvent(eventId(1, 0, actorB))});
    }

    void badFramesCloseTheSocket_data()
    {
        QTest::addColumn<bool>("asText");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("closeCode");
        QTest::addColumn<QString>("reason");
        const QJsonObject good = syncRequest({sessionEvent(eventId(0, 0, actorA))});
        const auto message = [](const QJsonValue& type, const QJsonValue& payload) {
            return compact(QJsonObject{{"type", type}, {"payload", payload}});
        };
        // The content is a valid request, so only the kind of frame can be the cause. Close code
        // 1003 stands for unsupported data, and 1007 in the other rows for a payload that does not
        // fit.
        QTest::newRow("a text frame")
            << true << message("V1/CLIENT_SYNC", good) << 1003 << "Sync requests travel in binary frames";
        // The frame is seven bytes long, so the position named in the reason is its end.
        QTest::newRow("not JSON") << false << QByteArray("{\"type\"") << 1007
                                  << "A websocket message is not valid JSON: unterminated string at byte 7";
        QTest::newRow("an array") << false << QByteArray("[]") << 1007
                                  << "A websocket message must be a JSON object";
        QTest::newRow("the server's type")
            << false << message("V1/SERVER_SYNC", good) << 1007 << "type must be V1/CLIENT_SYNC";
        QTest::newRow("type in lower case")
            << false << message("v1/client_sync", good) << 1007 << "type must be V1/CLIENT_SYNC";
        QTest::newRow("no payload") << false << compact(QJsonObject{{"type", "V1/CLIENT_SYNC"}}) << 1007
                                    << "payload is missing";
        QTest::newRow("an id besides")
            << false << compact(QJsonObject{{"type", "V1/CLIENT_SYNC"}, {"payload", good}, {"id", 1}}) << 1007
            << "id is not expected";
        QJsonObject faulty = good;
        faulty.insert("notify_in_second", "soon");
        QTest::newRow("a bad request") << false << message("V1/CLIENT_SYNC", faulty) << 1007
                                       << "payload.notify_in_second must be an integer";
        // Starts again from the good request, so that each row has a single fault and the reason
        // cannot come from the previous one.
        faulty = good;
        faulty.insert("sync_token", "1.forged");
        QTest::newRow("a forged sync token")
            << false << message("V1/CLIENT_SYNC", faulty) << 1007
            << "sync_token was not issued to this account: Send back the sync_token "
               "of the last reply, or an empty one";
    }
    void badFramesCloseTheSocket()
    {
        QFETCH(bool, asText);
        QFETCH(QByteArray, frame);
        QFETCH(int, closeCode);
        QFETCH(QString, reason);
        Fixture f({"ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        SocketClient mac, laptop;
        QVERIFY(mac.open(f.harness.websocketPort(), a.accessToken));
        QVERIFY(laptop.open(f.harness.websocketPort(), b.accessToken));

        if (asText)
            mac.sendText(QString::fromUtf8(frame));
        else
            mac.sendBinary(frame);
        // The close code and reason are read only after the socket has closed.
        QVERIFY(mac.waitClosed());
        QCOMPARE(int(mac.closeCode()), closeCode);
        QCOMPARE(mac.closeReason(), reason);
        // Several rows carry a well-formed event inside the refused frame. The silent laptop and
        // its empty sync below show that nothing of it was stored.
        QVERIFY(!laptop.hasFrameWithin(200));
        QCOMPARE(
            f.client.post("/v1/sync", syncRequest({}), b.accessToken).json().toObject().value(u"new_events"),
            QJsonArray());
        // The device reconnects and goes on.
        SocketClient again;
        QVERIFY(again.open(f.harness.websocketPort(), a.accessToken));
        again.sendSync(syncRequest({}));
        QCOMPARE(typeOf(again.next()), "V1/SERVER_SYNC");
    }

    void deletedAccountLosesItsSockets()
    {
        Fixture f({"ann@example.com", "ann@example.com", "bob@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        const Device& bob = f.devices[2];
        SocketClient mac, laptop, bobs;
        QVERIFY(mac.open(f.harness.websocketPort(), a.accessToken));
        QVERIFY(laptop.open(f.harness.websocketPort(), b.accessToken));
        QVERIFY(bobs.open(f.harness.websocketPort(), bob.accessToken));
        // The deletion goes over HTTP with one device's token, and the sockets of both devices on
        // the account must close.
        QCOMPARE(f.client.get("/v1/user/delete", a.accessToken).status, 200);
        QVERIFY(mac.waitClosed());
        QVERIFY(laptop.waitClosed());
        // 1008 is the websocket close code for a policy violation.
        QCOMPARE(int(laptop.closeCode()), 1008);
        QCOMPARE(laptop.closeReason(), "Account deleted: This account no longer exists");
        // Another account's socket must still be open and answered after the deletion.
        bobs.sendSync(syncRequest({}));
        QCOMPARE(typeOf(bobs.next()), "V1/SERVER_SYNC");
    }

    void httpPortRefusesUpgrades()
    {
        ServerHarness harness;
        const QByteArray answer = rawExchange(
            harness.httpPort(), upgradeRequest("GET /v1/sync HTTP/1.1", "Upgrade: websocket\r\n"));
        QCOMPARE(statusOf(answer), 400);
        QCOMPARE(bodyOf(answer).value(u"message").toString(), "Websockets are served on the websocket port");
    }
};

QTEST_GUILESS_MAIN(TestWebsocket)
#include "test_websocket.moc"
