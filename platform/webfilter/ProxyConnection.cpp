/*
 * Carries one client connection from its request head to its end. readHead() collects the head,
 * judge() asks the rules, and then refuse() answers or openUpstream() connects to the site. Once
 * connected, m_relaying is set and pump() copies bytes both ways, driven by the sockets' readyRead
 * and bytesWritten signals. onClosed() lets the remaining side receive its last bytes, and
 * finish() tears everything down, also when a timer runs out. m_closing marks that the end has
 * begun.
 */
#include "platform/webfilter/ProxyConnection.h"

#include "platform/webfilter/FilteringProxy.h"
#include "platform/webfilter/HttpRequestHead.h"
#include "platform/webfilter/ProxyServer.h"

#include <QLoggingCategory>
#include <QTcpSocket>

namespace kairu {

Q_LOGGING_CATEGORY(lcProxyConnection, "kairu.webfilter")

namespace {

// What one side may hold unsent before the other side is read no more: the kernel then slows the sender.
constexpr qint64 highWater = 1024 * 1024;
constexpr qint64 readChunk = 256 * 1024;

} // namespace

ProxyConnection::ProxyConnection(QTcpSocket* client, const ProxyServer& server, QObject* parent)
    : QObject(parent), m_server(server), m_client(client)
{
    m_client->setParent(this);
    // Without a limit the socket would go on reading into its own memory even while pump() holds
    // back.
    m_client->setReadBufferSize(readChunk);
    m_headTimer.setSingleShot(true);
    m_idleTimer.setSingleShot(true);
    connect(&m_headTimer, &QTimer::timeout, this, &ProxyConnection::finish);
    connect(&m_idleTimer, &QTimer::timeout, this, &ProxyConnection::finish);
    // While the site is still being connected neither branch applies: the bytes stay in the socket
    // until the connected handler pumps them.
    connect(m_client, &QTcpSocket::readyRead, this, [this] {
        if (m_relaying)
            pump(m_client, m_upstream);
        else if (!m_upstream)
            readHead();
    });
    connect(m_client, &QTcpSocket::disconnected, this, [this] { onClosed(m_client); });
    connect(m_client, &QTcpSocket::bytesWritten, this, [this] {
        if (m_relaying)
            pump(m_upstream, m_client);
    });
    m_headTimer.start(m_server.limits().headTimeoutMs);
    m_idleTimer.start(m_server.limits().idleTimeoutMs);
    // Bytes may have arrived before readyRead was connected, and no signal would follow for them.
    readHead();
}

void ProxyConnection::readHead()
{
    // Reads at most one byte past the limit: 65537 bytes without a complete head prove it too
    // long, while exactly 65536 may still be valid.
    m_head += m_client->read(HttpRequestHead::maxSize + 1 - m_head.size());
    const qsizetype length = HttpRequestHead::headLength(m_head);
    if (length < 0) {
        if (m_head.size() > HttpRequestHead::maxSize)
            finish();
        return;
    }
    m_headTimer.stop();
    const auto head = HttpRequestHead::parse(m_head.first(length));
    if (!head) {
        refuse("400 Bad Request", "text/plain; charset=utf-8", "Kairu's proxy cannot read this request.\n");
        return;
    }
    // Bytes after the head, such as the start of a body, were already taken from the socket and
    // have to travel along.
    judge(*head, m_head.mid(length));
}

void ProxyConnection::judge(const HttpRequestHead& head, const QByteArray& rest)
{
    if (m_server.rules().refuses(head.host)) {
        qCInfo(lcProxyConnection).noquote() << head.host << "refused";
        if (head.isConnect())
            refuse("403 Forbidden", {}, {});
        else
            refuse("403 Forbidden", "text/html; charset=utf-8", m_server.refusalPage());
        return;
    }
    qCInfo(lcProxyConnection).noquote() << head.host << "passed";
    openUpstream(head, rest);
}

void ProxyConnection::refuse(const QByteArray& status, const QByteArray& contentType, const QByteArray& body)
{
    QByteArray answer = "HTTP/1.1 " + status + "\r\n";
    if (!contentType.isEmpty())
        answer += "Content-Type: " + contentType + "\r\nCache-Control: no-store\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    m_client->write(answer);
    // Qt sends what is still waiting to be written before it closes, so the answer is not cut off.
    m_client->disconnectFromHost();
    // A peer that never reads its answer still goes when the idle time ends.
}

void ProxyConnection::openUpstream(const HttpRequestHead& head, const QByteArray& rest)
{
    m_tunnel = head.isConnect();
    m_pending = m_tunnel ? rest : head.forwarded() + rest;
    m_upstream = new QTcpSocket(this);
    m_upstream->setReadBufferSize(readChunk);
    connect(m_upstream, &QTcpSocket::connected, this, [this] {
        m_relaying = true;
        // The browser must see this answer before the first byte of the tunnel, so it is written
        // ahead of both pumps.
        if (m_tunnel)
            m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        // The pending bytes came before those still in the client socket; writing them first keeps
        // the order.
        m_upstream->write(std::exchange(m_pending, {}));
        pump(m_client, m_upstream);
        pump(m_upstream, m_client);
    });
    connect(m_upstream, &QTcpSocket::readyRead, this, [this] {
        if (m_relaying)
            pump(m_upstream, m_client);
    });
    connect(m_upstream, &QTcpSocket::bytesWritten, this, [this] {
        if (m_relaying)
            pump(m_client, m_upstream);
    });
    connect(m_upstream, &QTcpSocket::disconnected, this, [this] { onClosed(m_upstream); });
    connect(m_upstream, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Until the relay starts the browser can still be given an HTTP answer; afterwards an
        // error page would end up in the middle of the site's data.
        if (!m_relaying && !m_closing)
            refuse("502 Bad Gateway", "text/plain; charset=utf-8", "The site cannot be reached.\n");
        else
            onClosed(m_upstream);
    });
    m_upstream->connectToHost(head.host, head.port);
}

// Moves what is available until the receiver has 1 MiB unsent; its bytesWritten signal calls here
// again to resume. The limit is checked before a chunk is added, so the backlog stays below 1 MiB
// + 256 KiB. Each call restarts the idle time, so a slow receiver that still takes data counts as
// active.
void ProxyConnection::pump(QTcpSocket* from, QTcpSocket* to)
{
    m_idleTimer.start(m_server.limits().idleTimeoutMs);
    while (from->bytesAvailable() > 0 && to->bytesToWrite() < highWater) {
        const QByteArray chunk = from->read(readChunk);
        if (chunk.isEmpty())
            break;
        to->write(chunk);
    }
}

void ProxyConnection::onClosed(QTcpSocket* closed)
{
    // A socket reports its end twice (an error, then its disconnection): the first one counts.
    if (m_closing)
        return;
    if (!m_relaying) {
        finish();
        return;
    }
    m_closing = true;
    // With relaying off, late signals no longer pump; the rest is moved by the loop below,
    // regardless of the high-water mark.
    m_relaying = false;
    QTcpSocket* other = closed == m_client ? m_upstream : m_client;
    // What the closed side sent last still goes across before the other side is closed.
    while (closed->bytesAvailable() > 0)
        other->write(closed->read(readChunk));
    if (other->state() == QAbstractSocket::ConnectedState) {
        // Connected before the call below, which may report the disconnection at once when nothing
        // is left to send. The idle timer keeps running and ends a peer that does not take the
        // rest.
        connect(other, &QTcpSocket::disconnected, this, &ProxyConnection::finish);
        other->disconnectFromHost();
        return;
    }
    finish();
}

void ProxyConnection::finish()
{
    m_closing = true;
    m_headTimer.stop();
    m_idleTimer.stop();
    // Signals are cut before abort(), whose disconnected signal would otherwise lead back into
    // onClosed() and here.
    m_client->disconnect(this);
    if (m_upstream)
        m_upstream->disconnect(this);
    m_client->abort();
    if (m_upstream)
        m_upstream->abort();
    // Deletion waits for the event loop, because this can run inside a signal of one of the
    // sockets, which are children of this object and are destroyed with it.
    deleteLater();
}

} // namespace kairu
