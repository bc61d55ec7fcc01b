#pragma once

#include <QTcpServer>

namespace kairu::server {

// A listening socket whose connections each get a RequestHeadGuard before the HTTP machinery sees them.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit GuardedTcpServer(qint64 maxBodyBytes, QObject* parent = nullptr)
        : QTcpServer(parent), m_maxBodyBytes(maxBodyBytes)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 m_maxBodyBytes;
};

} // namespace kairu::server
