/*
 * Checks how the server bounds and frames its input: body size over HTTP, declared length,
 * malformed heads, several requests on one connection, and message size over WebSocket. Ordinary
 * requests go through the test clients; where the bytes themselves matter, head() builds the
 * request and raw() writes it to a plain socket and returns whatever comes back. Most size tests
 * lower maxMessageBytes before the server starts, so that the boundary is reached with a few
 * kilobytes. Besides the answer, the size tests look at whether the refused event was stored.
 */
#include "ServerTestSupport.h"

#include <QTcpSocket>
#include <QtTest>

using namespace kairu;
using namespace kairu::server;
using namespace kairu::server::test;

namespace {

// Low enough to hit the limit exactly with a padded body. The texts "At most 4096 bytes" and
// "Content-Length: 4097" further down are written out and have to change together with it.
constexpr qint64 smallLimit = 4096;

// `json` with blanks before its closing brace, `size` bytes in all.
QByteArray paddedTo(const QByteArray& json, qint64 size)
{
    // A 100-byte object padded to 4096 becomes 99 bytes, 3996 blanks and the brace. JSON allows
    // blanks there, so only the size changes. `json` must end with its closing brace and be no
    // longer than `size`.
    return json.first(json.size() - 1) + QByteArray(size - json.size(), ' ') + '}';
}

// The WebSocket form of a sync: the request that goes bare to /v1/sync over HTTP travels here as
// the payload of a typed message.
QByteArray clientSync(const QJsonObject& request)
{
    return compact(QJsonObject{{"type", "V1/CLIENT_SYNC"}, {"payload", request}});
}

// Sends raw bytes and collects what comes back within `waitMs` or until the server closes.
QByteArray raw(quint16 port, const QByteArray& bytes, int waitMs = 3000)
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(bytes);
    QByteArray answer;
    // qWait() keeps the event loop running, so the socket can send and receive during each 20 ms
    // step. A server that keeps the connection open costs the full `waitMs`.
    for (int waited = 0; waited < waitMs && socket.state() == QAbstractSocket::ConnectedState; waited += 20) {
        QTest::qWait(20);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

// `fields` must be whole lines, each with its own line break, because the last break added here
// forms the blank line that ends the head.
QByteArray head(const QByteArray& requestLine, const QByteArray& fields)
{
    return requestLine + "\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

} // namespace

class TestLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limit is inclusive: 4096 bytes pass and 4097 do not. The cast in the last row matters,
    // since Qt Test wants the exact type of the column.
    void httpBodies_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("status");
        QTest::newRow("exactly the limit") << smallLimit << 200;
        QTest::newRow("one byte over") << smallLimit + 1 << 413;
        QTest::newRow("a megabyte") << qint64(1 << 20) << 413;
    }
    void httpBodies()
    {
        QFETCH(qint64, size);
        QFETCH(int, status);
        ServerSettings settings;
        settings.maxMessageBytes = smallLimit;
        // Two devices of one account: the first sends the event, and the second shows by what it
        // receives whether the server kept it.
        Fixture f({"ann@example.com", "ann@example.com"}, settings);
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        const QByteArray body = paddedTo(compact(syncRequest({sessionEvent(eventId(0, 0, "A"))})), size);
        // Guards the boundary itself; a body of another size would test the wrong side of the
        // limit.
        QCOMPARE(body.size(), size);

        const Response response = f.client.send("POST", "/v1/sync", body, a.accessToken);
        QCOMPARE(response.status, status);
        const int kept = status == 200 ? 1 : 0;
        if (status == 413) {
            QCOMPARE(response.message(), "Body too large");
            QCOMPARE(response.detail(), "At most 4096 bytes");
        }
        // The second device sends no events and asks for news: one event after a 200, none after a
        // 413.
        QCOMPARE(f.client.post("/v1/sync", syncRequest({}), b.accessToken)
                     .json()
                     .toObject()
                     .value(u"new_events")
                     .toArray()
                     .size(),
                 kept);
    }

    void declaredSizeIsRefusedBeforeTheBody()
    {
        ServerHarness harness; // the real limit: 100 MiB
        // 100 * 1024 * 1024 is 104857600, so this declares one byte too many. No body follows,
        // which means the refusal has to come from the head alone.
        const QByteArray over =
            raw(harness.httpPort(), head("POST /v1/sync HTTP/1.1", "Content-Length: 104857601\r\n"), 1000);
        QVERIFY2(over.startsWith("HTTP/1.1 413 Payload Too Large\r\n"), over.constData());
        QVERIFY(over.endsWith("{\"detail\":\"At most 104857600 bytes\",\"message\":\"Body too large\"}"));
        // At the limit the server waits for the body instead.
        QCOMPARE(
            raw(harness.httpPort(), head("POST /v1/sync HTTP/1.1", "Content-Length: 104857600\r\n"), 300),
            QByteArray());
    }

    void framing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("chunked") << head("POST /v1/sync HTTP/1.1", "Transfer-Encoding: chunked\r\n") +
                                        "5\r\nhello\r\n0\r\n\r\n"
                                 << QByteArray("HTTP/1.1 411 Length Required");
        // With 2 and 3 both declared there is no telling where the body ends.
        QTest::newRow("two lengths") << head("POST /v1/sync HTTP/1.1",
                                             "Content-Length: 2\r\nContent-Length: 3\r\n") +
                                            "{}"
                                     << QByteArray("HTTP/1.1 400 Bad Request");
        // A lenient number parser would stop at the x and read 2.
        QTest::newRow("length not a number")
            << head("POST /v1/sync HTTP/1.1", "Content-Length: 2x\r\n") + "{}"
            << QByteArray("HTTP/1.1 400 Bad Request");
        QTest::newRow("negative length") << head("POST /v1/sync HTTP/1.1", "Content-Length: -2\r\n") + "{}"
                                         << QByteArray("HTTP/1.1 400 Bad Request");
        // The header line never ends, so the server has to give up by size and cannot wait for the
        // blank line.
        QTest::newRow("endless head") << "GET /user/detail HTTP/1.1\r\nX-Filler: " + QByteArray(70'000, 'x')
                                      << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
    }
    void framing()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        ServerHarness harness;
        const QByteArray answer = raw(harness.httpPort(), request);
        QVERIFY2(answer.startsWith(QByteArray(statusLine + "\r\n")), answer.left(200).constData());
        // Once the framing is in doubt, the start of a next request cannot be found, so the
        // connection must not be reused.
        QVERIFY(answer.contains("\r\nConnection: close\r\n"));
    }

    void eachRequestOfAConnectionIsChecked()
    {
        ServerSettings settings;
        settings.maxMessageBytes = smallLimit;
        Fixture f({"ann@example.com"}, settings);
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const QByteArray token = "Authorization: Bearer " + a.accessToken.toUtf8() + "\r\n";
        const QByteArray small = compact(syncRequest({}));
        // Three requests in a single write. The length of the first must be exact, or the bytes of
        // the second would be read as its body. The third declares one byte more than the limit
        // and sends no body.
        const QByteArray pipelined =
            head("POST /v1/sync HTTP/1.1",
                 token + "Content-Length: " + QByteArray::number(small.size()) + "\r\n") +
            small + head("GET /user/detail HTTP/1.1", token) +
            head("POST /v1/sync HTTP/1.1", token + "Content-Length: 4097\r\n");
        const QByteArray answer = raw(f.harness.httpPort(), pipelined);
        QCOMPARE(answer.count("HTTP/1.1 200 OK\r\n"), 2);
        QVERIFY2(answer.contains("HTTP/1.1 413 Payload Too Large\r\n"), answer.constData());
        // The refusal has to come after both successes: answers keep the order of the requests,
        // and the good ones are not lost to the bad one.
        QVERIFY(answer.indexOf("413") > answer.lastIndexOf("200 OK"));
    }

    void websocketMessages_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("answered");
        QTest::newRow("exactly the limit") << smallLimit << true;
        QTest::newRow("one byte over") << smallLimit + 1 << false;
    }
    void websocketMessages()
    {
        QFETCH(qint64, size);
        QFETCH(bool, answered);
        ServerSettings settings;
        settings.maxMessageBytes = smallLimit;
        Fixture f({"ann@example.com"}, settings);
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        SocketClient socket;
        QVERIFY(socket.open(f.harness.websocketPort(), a.accessToken));
        // The padding goes around the whole message, so the limit covers the type and payload
        // wrapper too, not just the request inside.
        socket.sendBinary(paddedTo(clientSync(syncRequest({sessionEvent(eventId(0, 0, "A"))})), size));
        if (answered) {
            const auto reply = socket.next();
            QVERIFY(reply);
            QCOMPARE(reply->value(u"type").toString(), "V1/SERVER_SYNC");
            return;
        }
        QVERIFY(socket.waitClosed());
        // 1009 is the WebSocket close code for a message that is too big. There is no error reply
        // as over HTTP; the connection simply ends, and no event may have been stored.
        QCOMPARE(int(socket.closeCode()), 1009);
        QCOMPARE(countRows(f.harness.databasePath(), "SELECT COUNT(*) FROM events"), 0);
    }
};

QTEST_GUILESS_MAIN(TestLimits)
#include "test_limits.moc"
