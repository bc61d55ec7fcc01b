#pragma once

#include "platform/time/Scheduler.h"
#include "server/AccountStore.h"
#include "server/ApiError.h"

#include <QHash>
#include <QObject>
#include <QWebSocketProtocol>
#include <tl/expected.hpp>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace kairu::server {

struct HttpHead;
struct ServerSettings;
class SyncService;

// The websocket sync channel on its own port. The upgrade request is read before any upgrade: a missing,
// unknown or expired token is refused with an HTTP error (a socket that opened and then closed would look to
// the app like a lost connection). After the upgrade: one "V1/SERVER_SYNC" text frame per binary
// "V1/CLIENT_SYNC", and "V1/INITIALIZE_SYNC" to an account's other devices when it gained events. A bad frame
// closes the socket with 1007 (1009 when too large, 1003 for a text frame) and changes nothing.
class WebsocketListener : public QObject
{
    Q_OBJECT

public:
    WebsocketListener(AccountStore& accounts, SyncService& sync, const ServerSettings& settings,
                      Scheduler& scheduler, QObject* parent = nullptr);
    ~WebsocketListener() override;

    tl::expected<quint16, QString> listen(quint16 port);
    quint16 port() const;

    // Sends "V1/INITIALIZE_SYNC" to the account's sockets except those of `exceptDevice`.
    void askToSync(const QString& accountId, qint64 exceptDevice);
    // Closes the account's sockets (it was deleted).
    void closeAccount(const QString& accountId);

Q_SIGNALS:
    void eventsStored(const QString& accountId, qint64 deviceId);

private:
    struct HandedOver
    {
        Caller caller;
        QTcpSocket* socket = nullptr;
    };

    void acceptConnections();
    void readHead(QTcpSocket* socket);
    tl::expected<Caller, ApiError> admit(const HttpHead& head) const;
    void refuse(QTcpSocket* socket, const ApiError& error);
    void adoptUpgraded();
    void receive(QWebSocket* socket, const QByteArray& message);
    void closeWith(QWebSocket* socket, QWebSocketProtocol::CloseCode code, const ApiError& error);

    AccountStore& m_accounts;
    SyncService& m_sync;
    const ServerSettings& m_settings;
    Scheduler& m_scheduler;
    QTcpServer* m_listener;
    QWebSocketServer* m_upgrader;
    std::unordered_map<QTcpSocket*, Cancellable> m_waitingForHead;
    QHash<QString, HandedOver> m_handedOver; // by peer address and port, until the upgrade completes
    QHash<QWebSocket*, Caller> m_sockets;
};

} // namespace kairu::server
