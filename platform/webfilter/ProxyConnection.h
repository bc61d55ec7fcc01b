#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace kairu {

class ProxyServer;
struct HttpRequestHead;

// One browser connection to the filtering proxy: its request head read and judged, then either refused, or
// tunnelled or forwarded to the origin server and relayed both ways until either side closes. Deletes
// itself when done.
class ProxyConnection final : public QObject
{
    Q_OBJECT

public:
    ProxyConnection(QTcpSocket* client, const ProxyServer& server, QObject* parent);

private:
    void readHead();
    void judge(const HttpRequestHead& head, const QByteArray& rest);
    void refuse(const QByteArray& status, const QByteArray& contentType, const QByteArray& body);
    void openUpstream(const HttpRequestHead& head, const QByteArray& rest);
    // Moves what `from` has read to `to`, while `to` has room for it.
    void pump(QTcpSocket* from, QTcpSocket* to);
    void onClosed(QTcpSocket* closed);
    void finish();

    const ProxyServer& m_server;
    QTcpSocket* m_client;
    QTcpSocket* m_upstream = nullptr;
    QByteArray m_head;
    QByteArray m_pending; // sent upstream once it is connected
    bool m_tunnel = false;
    bool m_relaying = false;
    bool m_closing = false;
    QTimer m_headTimer;
    QTimer m_idleTimer;
};

} // namespace kairu
