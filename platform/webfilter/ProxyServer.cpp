/*
 * Accepts browser connections on a listening socket handed to it and gives each admitted one to a
 * `ProxyConnection`, which reads rules, page and limits back through its reference to this server.
 */
#include "platform/webfilter/ProxyServer.h"

#include "platform/webfilter/FilteringProxy.h"
#include "platform/webfilter/ProxyConnection.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <unistd.h>

namespace kairu {

Q_LOGGING_CATEGORY(lcProxyServer, "kairu.webfilter")

ProxyServer::ProxyServer(HostRules rules, QByteArray refusalPage, FilteringProxy::Limits limits)
    : m_server(this), m_rules(std::move(rules)), m_refusalPage(std::move(refusalPage)), m_limits(limits)
{
    m_server.setMaxPendingConnections(m_limits.maxConnections);
    connect(&m_server, &QTcpServer::newConnection, this, &ProxyServer::accept);
}

void ProxyServer::listen(int descriptor)
{
    // On failure the server has not taken the descriptor over, so it is closed here.
    if (!m_server.setSocketDescriptor(descriptor)) {
        qCWarning(lcProxyServer) << "the proxy cannot listen:" << m_server.errorString();
        ::close(descriptor);
    }
}

void ProxyServer::setRules(HostRules rules, QByteArray refusalPage)
{
    m_rules = std::move(rules);
    m_refusalPage = std::move(refusalPage);
}

void ProxyServer::accept()
{
    // One signal may stand for several waiting connections, hence the loop.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // With a limit of 2 and two open, a third is aborted without a response.
        if (!socket->peerAddress().isLoopback() || m_open >= m_limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        auto* connection = new ProxyConnection(socket, *this, this);
        // Connections delete themselves, and `destroyed` gives their place back.
        connect(connection, &QObject::destroyed, this, [this] { --m_open; });
    }
}

} // namespace kairu
