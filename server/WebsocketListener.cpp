/*
 * Accepts plain TCP connections, checks each upgrade request itself, and only then lets Qt's
 * websocket server do the handshake. A connection moves through three tables: m_waitingForHead
 * while its head is incomplete, m_handedOver once its caller is known, and m_sockets after
 * adoptUpgraded has tied the finished websocket to that caller. Receiving, asking to sync and
 * closing an account work from m_sockets alone, so a socket removed from it counts as closed even
 * before its connection ends.
 */
#include "server/WebsocketListener.h"

#include "server/HttpHead.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "server/SyncRequest.h"
#include "server/SyncService.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace kairu::server {
namespace {

constexpr qsizetype maxHandshakeBytes = 16 * 1024;
// A websocket control frame carries at most 125 bytes and the close code takes two of them: 125 -
// 2 = 123.
constexpr qsizetype maxCloseReasonBytes = 123;

QString peerKey(const QHostAddress& address, quint16 port)
{
    return address.toString() + u'|' + QString::number(port);
}

// Close reasons are limited to 123 bytes of UTF-8; cut whole characters.
QString closeReason(const ApiError& error)
{
    QString reason = error.detail.isEmpty() ? error.message : error.message + u": " + error.detail;
    // The limit counts UTF-8 bytes while chop counts UTF-16 units, so the text is encoded again
    // after each cut. A reason of 100 "é" is 200 bytes and ends as 61 characters, 122 bytes.
    while (reason.toUtf8().size() > maxCloseReasonBytes)
        reason.chop(1);
    return reason;
}

QString initializeSyncMessage()
{
    return QStringLiteral("{\"type\":\"%1\"}").arg(initializeSyncType);
}

} // namespace

WebsocketListener::WebsocketListener(AccountStore& accounts, SyncService& sync,
                                     const ServerSettings& settings, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_accounts(accounts), m_sync(sync), m_settings(settings), m_scheduler(scheduler),
      m_listener(new QTcpServer(this)),
      m_upgrader(new QWebSocketServer(QStringLiteral("kairu-server"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_listener, &QTcpServer::newConnection, this, &WebsocketListener::acceptConnections);
    connect(m_upgrader, &QWebSocketServer::newConnection, this, &WebsocketListener::adoptUpgraded);
}

WebsocketListener::~WebsocketListener()
{
    m_waitingForHead.clear();
    const auto sockets = m_sockets.keys();
    m_sockets.clear();
    for (QWebSocket* socket : sockets) {
        // Cut before the delete: a disconnected signal raised by the deletion would otherwise run
        // the handler while this object is being torn down.
        disconnect(socket, nullptr, this, nullptr);
        delete socket;
    }
}

// Port 0 lets the system choose, which is why the port really bound is returned and not the
// argument.
tl::expected<quint16, QString> WebsocketListener::listen(quint16 port)
{
    if (!m_listener->listen(QHostAddress::LocalHost, port))
        return tl::unexpected(QStringLiteral("cannot listen on 127.0.0.1:%1 for websockets: %2")
                                  .arg(port)
                                  .arg(m_listener->errorString()));
    return m_listener->serverPort();
}

quint16 WebsocketListener::port() const
{
    return m_listener->serverPort();
}

void WebsocketListener::acceptConnections()
{
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_waitingForHead.erase(socket);
            socket->deleteLater();
        });
        // Registered before any byte is looked at, because readHead and refuse end the wait by
        // erasing this entry. On time-out abort() raises disconnected, whose handler above erases
        // the entry and frees the socket.
        m_waitingForHead.emplace(
            socket, m_scheduler.after(m_settings.handshakeTimeout, [socket] { socket->abort(); }));
        // Bytes that arrived before readyRead was connected may raise no further signal, so they
        // are looked at here.
        if (socket->bytesAvailable() > 0)
            readHead(socket);
    }
}

void WebsocketListener::readHead(QTcpSocket* socket)
{
    // Only peeked: the upgrade machinery reads the same bytes again.
    const QByteArray bytes = socket->peek(socket->bytesAvailable());
    const qsizetype length = headLength(bytes);
    if (length < 0) {
        // An unfinished head of exactly 16384 bytes still waits for more; one byte above that is
        // refused.
        if (bytes.size() > maxHandshakeBytes)
            refuse(socket, ApiError::headTooLarge());
        return;
    }
    const auto head = parseHttpHead(QByteArrayView(bytes).first(length));
    if (!head) {
        refuse(socket, ApiError::badRequest(QStringLiteral("Malformed request")));
        return;
    }
    const auto caller = admit(*head);
    if (!caller) {
        qCDebug(lcServer) << "websocket refused" << caller.error().status;
        refuse(socket, caller.error());
        return;
    }
    m_waitingForHead.erase(socket);
    // From here on the upgrader reads the socket. A readHead still connected would look at later
    // websocket bytes as if they were a request head.
    disconnect(socket, nullptr, this, nullptr);
    const QString key = peerKey(socket->peerAddress(), socket->peerPort());
    // Stored before handleConnection, since adoptUpgraded looks the caller up here once the
    // upgrade is done.
    m_handedOver.insert(key, HandedOver{*caller, socket});
    connect(socket, &QObject::destroyed, this, [this, key, socket] {
        const auto it = m_handedOver.constFind(key);
        // Removes the record of an upgrade that never completed. The pointer is compared because a
        // later connection may reuse the same address and port, and its record must stay.
        if (it != m_handedOver.cend() && it->socket == socket)
            m_handedOver.erase(it);
    });
    m_upgrader->handleConnection(socket);
}

// The order of the checks decides which error a client sees: method, path, token, upgrade header.
// A plain GET with a bad token therefore gets the authentication error and not the 400.
tl::expected<Caller, ApiError> WebsocketListener::admit(const HttpHead& head) const
{
    if (head.method != "GET")
        return tl::unexpected(ApiError::methodNotAllowed());
    const QUrl url = QUrl::fromEncoded(head.target);
    // "ws://host:port?token=…" asks for "?token=…": an empty path is the root too.
    if (!url.isValid() || !(url.path().isEmpty() || url.path() == u"/"))
        return tl::unexpected(ApiError::notFound(QStringLiteral("The websocket is at /")));
    // Percent escapes are undone before the lookup: "token=a%2Bb" is checked as "a+b".
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    auto caller = m_accounts.authenticate(token);
    if (!caller)
        return caller;
    const auto upgrade = head.field("upgrade");
    if (!upgrade || !upgrade->toLower().contains("websocket"))
        return tl::unexpected(ApiError::badRequest(QStringLiteral("Expected a websocket upgrade")));
    return caller;
}

// Cuts readyRead alone: the disconnected handler stays so that the socket is freed, and
// disconnectFromHost sends the written response before it closes.
void WebsocketListener::refuse(QTcpSocket* socket, const ApiError& error)
{
    m_waitingForHead.erase(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(refusalResponse(error));
    socket->disconnectFromHost();
}

void WebsocketListener::adoptUpgraded()
{
    while (QWebSocket* socket = m_upgrader->nextPendingConnection()) {
        socket->setParent(this);
        const auto it = m_handedOver.constFind(peerKey(socket->peerAddress(), socket->peerPort()));
        if (it == m_handedOver.cend()) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Not signed in"));
            socket->deleteLater();
            continue;
        }
        // Copied before the erase, which ends the life of the record behind the iterator.
        const Caller caller = it->caller;
        m_handedOver.erase(it);
        socket->setMaxAllowedIncomingMessageSize(quint64(m_settings.maxMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(m_settings.maxMessageBytes));
        m_sockets.insert(socket, caller);
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray& message) { receive(socket, message); });
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket] {
            closeWith(socket, QWebSocketProtocol::CloseCodeDatatypeNotSupported,
                      ApiError::badRequest(QStringLiteral("Sync requests travel in binary frames")));
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_sockets.remove(socket);
            socket->deleteLater();
        });
        qCDebug(lcServer) << "websocket opened for device" << caller.deviceId;
    }
}

void WebsocketListener::receive(QWebSocket* socket, const QByteArray& message)
{
    const auto found = m_sockets.constFind(socket);
    if (found == m_sockets.cend())
        return; // closing already
    // A copy, because m_sockets may change before the signal at the end needs the ids.
    const Caller caller = *found;
    const auto request = syncRequestFromFrame(message);
    if (!request) {
        closeWith(socket, QWebSocketProtocol::CloseCodeWrongDatatype, request.error());
        return;
    }
    const auto outcome = m_sync.exchange(caller, *request);
    if (!outcome) {
        // A 400 blames the content of the frame and closes with 1007; any other failure closes
        // with 1011.
        closeWith(socket,
                  outcome.error().status == 400 ? QWebSocketProtocol::CloseCodeWrongDatatype
                                                : QWebSocketProtocol::CloseCodeBadOperation,
                  outcome.error());
        return;
    }
    // The reply is inserted as it is, not as a quoted string, so it has to be valid JSON itself.
    socket->sendTextMessage(QString::fromUtf8("{\"type\":\"" +
                                              QByteArray(serverSyncType.data(), serverSyncType.size()) +
                                              "\",\"payload\":" + outcome->reply + '}'));
    // Sent after the reply, this asks the same client for another round to fetch what is still
    // waiting.
    if (outcome->moreWaiting)
        socket->sendTextMessage(initializeSyncMessage());
    if (outcome->storedEvents > 0)
        Q_EMIT eventsStored(caller.accountId, caller.deviceId);
}

void WebsocketListener::closeWith(QWebSocket* socket, QWebSocketProtocol::CloseCode code,
                                  const ApiError& error)
{
    // Removed before closing, so that receive drops frames still arriving and askToSync skips the
    // socket. The disconnected handler frees it later.
    m_sockets.remove(socket);
    socket->close(code, closeReason(error));
}

void WebsocketListener::askToSync(const QString& accountId, qint64 exceptDevice)
{
    // Skips by device, not by socket: a second socket of exceptDevice gets no message either.
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it)
        if (it->accountId == accountId && it->deviceId != exceptDevice)
            it.key()->sendTextMessage(initializeSyncMessage());
}

void WebsocketListener::closeAccount(const QString& accountId)
{
    // closeWith removes from m_sockets, which would invalidate an iterator running over it, so the
    // sockets are collected first.
    QList<QWebSocket*> closing;
    for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it)
        if (it->accountId == accountId)
            closing.append(it.key());
    for (QWebSocket* socket : closing)
        closeWith(socket, QWebSocketProtocol::CloseCodePolicyViolated, ApiError::accountDeleted());
}

} // namespace kairu::server
