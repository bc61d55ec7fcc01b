#pragma once

#include "platform/webfilter/FilteringProxy.h"
#include "platform/webfilter/HostRules.h"

#include <QObject>
#include <QTcpServer>

namespace kairu {

// The filtering proxy's listener on its thread: it takes this machine's peers up to the connection limit and
// holds the rules each new request is judged by.
class ProxyServer final : public QObject
{
    Q_OBJECT

public:
    ProxyServer(HostRules rules, QByteArray refusalPage, FilteringProxy::Limits limits);

    // Takes over a listening socket.
    void listen(int descriptor);
    void setRules(HostRules rules, QByteArray refusalPage);

    const HostRules& rules() const { return m_rules; }
    const QByteArray& refusalPage() const { return m_refusalPage; }
    const FilteringProxy::Limits& limits() const { return m_limits; }

private:
    void accept();

    QTcpServer m_server;
    HostRules m_rules;
    QByteArray m_refusalPage;
    FilteringProxy::Limits m_limits;
    int m_open = 0;
};

} // namespace kairu
