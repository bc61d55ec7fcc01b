/*
 * Adopts each accepted descriptor into a socket and attaches the guard before queuing it; a
 * descriptor that cannot be adopted is dropped.
 */
#include "server/GuardedTcpServer.h"

#include "server/RequestHeadGuard.h"

#include <QTcpSocket>

namespace kairu::server {

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new RequestHeadGuard(socket, m_maxBodyBytes);
    addPendingConnection(socket);
}

} // namespace kairu::server
