#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace kairu::server {

// Sits in front of the HTTP machinery on one connection and reads each request's head before it does: a body
// declared larger than the limit is refused with 413, and a body without Content-Length with 411, before any
// of it is buffered. The refused body is read and dropped so the client gets to read the answer.
class RequestHeadGuard : public QObject
{
    Q_OBJECT

public:
    RequestHeadGuard(QTcpSocket* socket, qint64 maxBodyBytes);

    // The connection's next bytes start a new request (the previous one is being answered).
    void expectNextRequest();

    static RequestHeadGuard* of(QTcpSocket* socket);

private:
    enum class State { head, body, draining };
    void onReadyRead();
    void refuse(int status, qint64 bodyBytesToDrop);
    void drain();

    QTcpSocket* m_socket;
    qint64 m_maxBodyBytes;
    State m_state = State::head;
    QByteArray m_head;
    qint64 m_toDrop = 0;
};

} // namespace kairu::server
