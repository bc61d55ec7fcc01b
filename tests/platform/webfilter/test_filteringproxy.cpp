#include "platform/webfilter/FilteringProxy.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kairu;
using Mode = HostRules::Mode;

// QTest's data table stores the mode in a typed column, so addColumn and QFETCH need the enum to
// be known to the meta-type system.
Q_DECLARE_METATYPE(HostRules::Mode)

namespace {

const QByteArray page = "<html><body><p>Currently focusing on</p><h2>Work: Write the report</h2></body></html>";

// A peer on 127.0.0.1 in the test's thread: everything it receives is kept, everything sent arrives in order.
struct Peer
{
    // Takes ownership of the socket. The handlers capture this, so a Peer must stay at one address
    // for as long as its signals are connected.
    explicit Peer(QTcpSocket* s) : owned(s), socket(s)
    {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { received += socket->readAll(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { closed = true; });
    }
    // Cuts the handlers off before the members go. Members are destroyed in reverse order, so
    // received is gone by the time owned deletes the socket, and a disconnected signal sent during
    // that deletion would otherwise write into a half-destroyed Peer.
    ~Peer() { socket->disconnect(); }
    std::unique_ptr<QTcpSocket> owned;
    QTcpSocket* socket;
    QByteArray received;
    bool closed = false;
};

// An origin server: echoes what it is sent (a tunnel's far end), or answers one HTTP request.
class Origin : public QObject
{
public:
    explicit Origin(bool http) : m_http(http)
    {
        // With no port given, the system picks a free one, so tests never compete for a fixed
        // number; port() reports which it was.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, hence the loop
            // until none is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    const QByteArray bytes = socket->readAll();
                    // A request head may arrive in pieces, so the end of the head is looked for in
                    // everything gathered so far and not in the latest bytes alone.
                    received += bytes;
                    if (!m_http) {
                        socket->write(bytes);
                    } else if (received.contains("\r\n\r\n")) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
                        // disconnectFromHost sends what is still buffered before it closes, so
                        // "hello" is not cut off.
                        socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QByteArray received;

private:
    bool m_http;
    QTcpServer m_server;
};

} // namespace

class TestFilteringProxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Four is the number of tunnels connectionLimit opens before its fifth connection is
        // turned away. The idle time is long enough not to matter in tests that use this proxy;
        // idleTunnelClosed replaces it with one that has a short idle time.
        m_proxy = std::make_unique<FilteringProxy>(FilteringProxy::Limits{4, 400, 60'000});
    }
    void cleanup()
    {
        // Clients go first, so their handlers are already silent when the proxy closes its ends.
        // QTest calls this after a failed check too, which is why the tests do no tidying of their
        // own.
        m_clients.clear();
        m_proxy.reset();
    }

    // A refused host gets 403, over CONNECT with nothing else, over plain http with the page; the others
    // pass: a tunnel to the far end, or the request sent on in origin form with "Connection: close".
    void verdicts_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("connect");
        QTest::addColumn<QByteArray>("host"); // "origin": the test's server on 127.0.0.1
        QTest::addColumn<bool>("refused");

        // The list names only the parent domain, so this row also covers a sub-domain being
        // refused.
        QTest::newRow("deny, CONNECT to a listed host") << Mode::deny << "blocked.example" << true
                                                        << QByteArray("www.blocked.example") << true;
        QTest::newRow("deny, GET of a listed host") << Mode::deny << "blocked.example" << false
                                                    << QByteArray("blocked.example") << true;
        QTest::newRow("deny, CONNECT to another host") << Mode::deny << "blocked.example" << true
                                                       << QByteArray("origin") << false;
        QTest::newRow("deny, GET of another host") << Mode::deny << "blocked.example" << false
                                                   << QByteArray("origin") << false;
        QTest::newRow("allow, CONNECT to a host not allowed") << Mode::allow << "docs.example" << true
                                                              << QByteArray("news.example") << true;
        QTest::newRow("allow, GET of a host not allowed") << Mode::allow << "docs.example" << false
                                                          << QByteArray("news.example") << true;
        QTest::newRow("allow, CONNECT to this machine") << Mode::allow << "docs.example" << true
                                                        << QByteArray("origin") << false;
        QTest::newRow("allow, GET of this machine") << Mode::allow << "docs.example" << false
                                                    << QByteArray("origin") << false;
    }
    void verdicts()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, list);
        QFETCH(bool, connect);
        QFETCH(QByteArray, host);
        QFETCH(bool, refused);
        // A tunnel needs the echoing server, a plain GET the one that answers with HTTP.
        Origin origin(!connect);
        // CONNECT needs a port in its target, a GET does not: "news.example" becomes
        // "news.example:443" for the first and stays as it is for the second. For "origin" the
        // port is known only now, so the data table could not hold it.
        const QByteArray authority =
            host == "origin" ? QByteArray("127.0.0.1:" + QByteArray::number(origin.port()))
                             : QByteArray(host + (connect ? ":443" : ""));
        const quint16 port = m_proxy->start(HostRules::fromList(mode, list), page);
        QVERIFY(port != 0);
        Peer& client = connectClient(port);
        if (connect)
            client.socket->write("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n");
        else
            client.socket->write("GET http://" + authority +
                                 "/path?q=1 HTTP/1.1\r\nHost: " + authority +
                                 "\r\nProxy-Connection: keep-alive\r\nAccept: */*\r\n\r\n");
        if (refused) {
            // Waiting for the close first means the whole answer has arrived before it is
            // examined.
            QTRY_VERIFY(client.closed);
            QVERIFY2(client.received.startsWith("HTTP/1.1 403 Forbidden\r\n"), client.received.constData());
            QCOMPARE(client.received.contains(page), !connect);
            QVERIFY(origin.received.isEmpty());
            return;
        }
        if (connect) {
            // The exact comparison shows that nothing follows the proxy's own answer. Clearing the
            // buffer then lets the echo be compared by itself.
            QTRY_COMPARE(client.received, QByteArray("HTTP/1.1 200 Connection established\r\n\r\n"));
            client.received.clear();
            client.socket->write("ping through the tunnel");
            QTRY_COMPARE(client.received, QByteArray("ping through the tunnel"));
            return;
        }
        QTRY_VERIFY(client.closed);
        QVERIFY2(client.received.endsWith("\r\n\r\nhello"), client.received.constData());
        QVERIFY2(origin.received.startsWith("GET /path?q=1 HTTP/1.1\r\n"), origin.received.constData());
        QVERIFY(origin.received.contains("\r\nConnection: close\r\n"));
        QVERIFY(origin.received.contains("\r\nAccept: */*\r\n"));
        // Proxy-Connection is meant for the proxy alone and has to be dropped, while Accept,
        // checked above, travels on unchanged.
        QVERIFY(!origin.received.contains("Proxy-Connection"));
    }

    // New rules judge the next request; the port stays.
    void newRulesTakeEffect()
    {
        const quint16 port = m_proxy->start(HostRules::fromList(Mode::deny, QStringLiteral("a.example")), page);
        // The second start happens while the proxy is running. Only the second list names
        // b.example, so the 403 below can come from the new rules only.
        QCOMPARE(m_proxy->start(HostRules::fromList(Mode::deny, QStringLiteral("b.example")), page), port);
        Peer& client = connectClient(port);
        client.socket->write("CONNECT b.example:443 HTTP/1.1\r\n\r\n");
        QTRY_VERIFY(client.closed);
        QVERIFY(client.received.startsWith("HTTP/1.1 403"));
    }

    // Heads that are malformed, too large or too slow get nothing passed on.
    void badHeads_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("answer"); // the start of the answer; empty: closed without one
        // The filler is 70 × 1024 = 71,680 bytes with no line end, so the blank line that would
        // complete the head never comes.
        QTest::newRow("oversized") << QByteArray("GET http://127.0.0.1/ HTTP/1.1\r\nX-Fill: ") +
                                          QByteArray(70 * 1024, 'a')
                                   << QByteArray();
        // Breaks off inside a header and sends nothing more, so only the passing of time can end
        // this connection.
        QTest::newRow("stalled") << QByteArray("CONNECT 127.0.0.1:1 HTTP/1.1\r\nHost: 127") << QByteArray();
        // The closing "\r\n\r\n" gives the proxy a recognisable end of head, so the bare line
        // feeds before it are judged and answered instead of waited on.
        QTest::newRow("bare line feeds") << QByteArray("CONNECT 127.0.0.1:1 HTTP/1.1\nHost: x\n\n\r\n\r\n")
                                         << QByteArray("HTTP/1.1 400");
        QTest::newRow("https in absolute form") << QByteArray("GET https://127.0.0.1/ HTTP/1.1\r\n\r\n")
                                                << QByteArray("HTTP/1.1 400");
        // The request line names no host, and the Host header is not accepted in its place.
        QTest::newRow("origin form") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                                     << QByteArray("HTTP/1.1 400");
    }
    void badHeads()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, answer);
        Origin origin(false);
        const quint16 port = m_proxy->start(HostRules::fromList(Mode::deny, QStringLiteral("x.example")), page);
        Peer& client = connectClient(port);
        client.socket->write(sent);
        QTRY_VERIFY(client.closed);
        QVERIFY2(client.received.startsWith(answer), client.received.constData());
        // Every byte array starts with an empty one, so the check above says nothing for these
        // rows and silence is checked separately.
        if (answer.isEmpty())
            QVERIFY(client.received.isEmpty());
        QVERIFY(origin.received.isEmpty());
    }

    // Beyond the limit a connection is closed at once; one that ends makes room.
    void connectionLimit()
    {
        Origin origin(false);
        const quint16 port = m_proxy->start(HostRules::fromList(Mode::deny, QStringLiteral("x.example")), page);
        QList<Peer*> open;
        for (int i = 0; i < 4; ++i) {
            open << &connectClient(port);
            open.last()->socket->write("CONNECT 127.0.0.1:" + QByteArray::number(origin.port()) +
                                       " HTTP/1.1\r\n\r\n");
            // Waiting for each tunnel to stand makes sure that all four are counted before the
            // fifth connection arrives.
            QTRY_VERIFY(open.last()->received.startsWith("HTTP/1.1 200"));
        }
        Peer& fifth = connectClient(port);
        QTRY_VERIFY(fifth.closed);
        QVERIFY(fifth.received.isEmpty());
        open.first()->socket->disconnectFromHost();
        // Gives the proxy time to notice the disconnect; a connection made sooner could still find
        // all four places taken.
        QTest::qWait(100);
        Peer& again = connectClient(port);
        // A refused host is enough here: a 403 shows that the connection was admitted and its
        // request read.
        again.socket->write("CONNECT x.example:443 HTTP/1.1\r\n\r\n");
        QTRY_VERIFY(again.received.startsWith("HTTP/1.1 403"));
    }

    // A tunnel nobody uses is closed once the idle time has passed; one in use stays.
    void idleTunnelClosed()
    {
        m_proxy = std::make_unique<FilteringProxy>(FilteringProxy::Limits{4, 10'000, 300});
        Origin origin(false);
        const quint16 port = m_proxy->start(HostRules::fromList(Mode::deny, QStringLiteral("x.example")), page);
        Peer& idle = connectClient(port);
        Peer& busy = connectClient(port);
        for (Peer* peer : {&idle, &busy}) {
            peer->socket->write("CONNECT 127.0.0.1:" + QByteArray::number(origin.port()) + " HTTP/1.1\r\n\r\n");
            QTRY_VERIFY(peer->received.startsWith("HTTP/1.1 200"));
        }
        // Eight rounds of 100 ms make at least 800 ms, well past the idle time of 300, while the
        // pauses between busy's bytes stay near 100 ms and keep its tunnel in use.
        for (int i = 0; i < 8; ++i) {
            busy.socket->write("x");
            QTest::qWait(100);
        }
        QVERIFY(idle.closed);
        QVERIFY(!busy.closed);
    }

    // Stopping closes the open connections and the port.
    void stopClosesEverything()
    {
        Origin origin(false);
        const quint16 port = m_proxy->start(HostRules::fromList(Mode::deny, QStringLiteral("x.example")), page);
        Peer& client = connectClient(port);
        client.socket->write("CONNECT 127.0.0.1:" + QByteArray::number(origin.port()) + " HTTP/1.1\r\n\r\n");
        QTRY_VERIFY(client.received.startsWith("HTTP/1.1 200"));
        m_proxy->stop();
        QVERIFY(!m_proxy->isRunning());
        // The client learns of the close only through the event loop, so this waits, whereas
        // isRunning is expected to be false at once.
        QTRY_VERIFY(client.closed);
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!late.waitForConnected(2000) || !late.waitForReadyRead(500));
    }

private:
    // Returns before the connection stands; QTcpSocket buffers what is written meanwhile and sends
    // it once connected. The reference is valid until cleanup.
    Peer& connectClient(quint16 port)
    {
        auto* socket = new QTcpSocket;
        m_clients.push_back(std::make_unique<Peer>(socket));
        socket->connectToHost(QHostAddress::LocalHost, port);
        return *m_clients.back();
    }

    std::unique_ptr<FilteringProxy> m_proxy;
    // Held by pointer so that a growing vector never moves a Peer: its handlers and the references
    // given to tests rely on its address.
    std::vector<std::unique_ptr<Peer>> m_clients;
};

QTEST_GUILESS_MAIN(TestFilteringProxy)
#include "test_filteringproxy.moc"
