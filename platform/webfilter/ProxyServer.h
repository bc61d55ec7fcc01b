#pragma once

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
    ProxyServer(HostRules rules, QByteArray refusalPage);

    // Takes over a listening socket.
    void listen(int descriptor);
    void setRules(HostRules rules, QByteArray refusalPage);

    const HostRules& rules() const { return m_rules; }
    const QByteArray& refusalPage() const { return m_refusalPage; }

private:
    void accept();

    QTcpServer m_server;
    HostRules m_rules;
    QByteArray m_refusalPage;
    int m_open = 0;
};

} // namespace kairu
