#include "platform/webfilter/FilteringProxy.h"

#include "platform/webfilter/ProxyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kairu {

namespace {

// A listening socket on 127.0.0.1 at a port the system chooses; -1 when none can be had. Made here, in
// microseconds, so the caller learns the port without waiting for the proxy's thread.
int listenOnLoopback(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

FilteringProxy::FilteringProxy(Limits limits) : m_limits(limits)
{
    m_thread.setObjectName(QStringLiteral("kairu-proxy"));
}

FilteringProxy::~FilteringProxy()
{
    stop();
}

quint16 FilteringProxy::start(const HostRules& rules, const QByteArray& refusalPage)
{
    if (isRunning()) {
        setRules(rules, refusalPage);
        return m_port;
    }
    quint16 port = 0;
    const int fd = listenOnLoopback(port);
    if (fd < 0)
        return 0;
    m_server = new ProxyServer(rules, refusalPage, m_limits);
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(m_server, [server = m_server, fd] { server->listen(fd); }, Qt::QueuedConnection);
    m_port = port;
    return port;
}

void FilteringProxy::setRules(const HostRules& rules, const QByteArray& refusalPage)
{
    if (!m_server)
        return;
    QMetaObject::invokeMethod(
        m_server, [server = m_server, rules, refusalPage] { server->setRules(rules, refusalPage); },
        Qt::QueuedConnection);
}

void FilteringProxy::stop()
{
    if (!m_server)
        return;
    // Asked from inside the thread's loop: a quit sent before the loop has begun would be lost. The server and
    // its connections are deleted on their thread once the loop has ended.
    QMetaObject::invokeMethod(m_server, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    m_server = nullptr;
    m_port = 0;
}

} // namespace kairu
