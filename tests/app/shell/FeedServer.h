/*
 * Serves canned HTTP replies over a loopback socket, so code that fetches by URL can be tested
 * without a network. A test stores replies with answer(), hands out url() and can read the request
 * count afterwards. Requests are handled from socket signals, so an event loop must be running for
 * a reply to go out.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace kairu::test {

// An HTTP server on loopback that answers each path with a reply written out in full, and counts requests.
class FeedServer : public QObject
{
public:
    FeedServer()
    {
        // Port 0 lets the system pick a free port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    // A reply of `status` with `body` and any further header lines.
    void answer(const QByteArray& path, int status, const QByteArray& body, const QByteArray& headers = {})
    {
        // Further header lines must each end in CRLF, because the blank line is appended directly
        // after them.
        m_replies.insert(path, "HTTP/1.1 " + QByteArray::number(status) +
                                   " Status\r\nContent-Length: " + QByteArray::number(body.size()) +
                                   "\r\nConnection: close\r\n" + headers + "\r\n" + body);
    }

    QString url(const QByteArray& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(path);
    }

    int requests = 0;

private:
    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may arrive in pieces, so bytes gather per socket until the blank line that
            // ends its headers.
            m_received[socket] += socket->readAll();
            const QByteArray request = m_received.value(socket);
            if (!request.contains("\r\n\r\n"))
                return;
            ++requests;
            // "GET /feed HTTP/1.1" gives "/feed".
            const QByteArray path = request.split(' ').value(1);
            socket->write(m_replies.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
            socket->disconnectFromHost();
            m_received.remove(socket);
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_replies;
    QHash<QTcpSocket*, QByteArray> m_received;
};

} // namespace kairu::test
