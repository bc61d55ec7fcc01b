#pragma once

#include "platform/webfilter/HostRules.h"

#include <QByteArray>
#include <QThread>

namespace kairu {

class ProxyServer;

// How much the filtering proxy takes: open connections, the time a head may take, the time a connection may idle.
struct ProxyLimits
{
    int maxConnections = 256;
    int headTimeoutMs = 10'000;
    int idleTimeoutMs = 60'000;
};

// The HTTP proxy of a blocking phase, on 127.0.0.1 only and on a thread of its own. A refused host gets
// "403 Forbidden" (a plain http request the page given, a CONNECT an empty answer, which browsers show as a
// refused connection); every other request passes: a CONNECT becomes a tunnel, a plain request is sent on
// with "Connection: close". Only this machine's peers are served; a head must arrive whole, within 64 KiB, in
// 10 seconds; at most 256 connections are open, and one idle for 60 seconds is closed. The log names only the
// host and the verdict. Called from one thread (not necessarily the GUI thread); no call waits for the network.
class FilteringProxy
{
public:
    using Limits = ProxyLimits;

    explicit FilteringProxy(Limits limits = {});
    FilteringProxy(const FilteringProxy&) = delete;
    FilteringProxy& operator=(const FilteringProxy&) = delete;
    ~FilteringProxy();

    // Listens on a free port of 127.0.0.1 and returns it; 0 when no port could be opened. A running proxy keeps
    // its port and only takes the new rules.
    quint16 start(const HostRules& rules, const QByteArray& refusalPage);
    // The rules and page of requests from now on; connections already open keep their verdict.
    void setRules(const HostRules& rules, const QByteArray& refusalPage);
    // Closes every connection and the port.
    void stop();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }

private:
    Limits m_limits;
    QThread m_thread;
    ProxyServer* m_server = nullptr;
    quint16 m_port = 0;
};

} // namespace kairu
