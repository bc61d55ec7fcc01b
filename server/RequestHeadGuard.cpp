#include "server/RequestHeadGuard.h"

#include "server/ApiError.h"
#include "server/HttpHead.h"

#include <QTcpSocket>

namespace kairu::server {
namespace {

constexpr qsizetype maxHeadBytes = 64 * 1024;

} // namespace

RequestHeadGuard::RequestHeadGuard(QTcpSocket* socket, qint64 maxBodyBytes)
    : QObject(socket), m_socket(socket), m_maxBodyBytes(maxBodyBytes)
{
    // Made before the HTTP machinery connects, so this runs first on every read.
    connect(socket, &QTcpSocket::readyRead, this, &RequestHeadGuard::onReadyRead);
}

RequestHeadGuard* RequestHeadGuard::of(QTcpSocket* socket)
{
    return socket ? socket->findChild<RequestHeadGuard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void RequestHeadGuard::expectNextRequest()
{
    if (m_state == State::draining)
        return;
    m_state = State::head;
    m_head.clear();
}

void RequestHeadGuard::onReadyRead()
{
    if (m_state == State::draining) {
        drain();
        return;
    }
    if (m_state == State::body)
        return;
    // The HTTP machinery reads everything it is given, so what is unread now is new since the last call.
    m_head += m_socket->peek(m_socket->bytesAvailable());
    const qsizetype length = headLength(m_head);
    if (length < 0) {
        if (m_head.size() > maxHeadBytes)
            refuse(431, 0);
        return;
    }
    const auto head = parseHttpHead(QByteArrayView(m_head).first(length));
    if (!head) {
        m_state = State::body; // the HTTP machinery answers what it cannot read
        return;
    }
    const qint64 alreadyHere = m_head.size() - length;
    if (head->field("transfer-encoding")) {
        refuse(411, 0);
        return;
    }
    if (const auto declared = head->field("content-length")) {
        bool ok = false;
        const qint64 size = declared->toLongLong(&ok);
        if (!ok || size < 0 || head->count("content-length") > 1 ||
            !std::all_of(declared->begin(), declared->end(), [](char c) { return c >= '0' && c <= '9'; })) {
            refuse(400, 0);
            return;
        }
        if (size > m_maxBodyBytes) {
            refuse(413, size - alreadyHere);
            return;
        }
    }
    m_state = State::body;
    m_head.clear();
}

void RequestHeadGuard::refuse(int status, qint64 bodyBytesToDrop)
{
    ApiError error;
    switch (status) {
    case 413:
        error = ApiError::tooLarge(m_maxBodyBytes);
        break;
    case 411:
        error = ApiError::lengthRequired();
        break;
    case 431:
        error = ApiError::headTooLarge();
        break;
    default:
        error = ApiError::badRequest(QStringLiteral("Malformed Content-Length"));
        break;
    }
    // The HTTP machinery must not see this request, nor buffer its body.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->write(refusalResponse(error));
    m_state = State::draining;
    m_toDrop = std::max<qint64>(0, bodyBytesToDrop) + m_socket->bytesAvailable();
    m_head.clear();
    connect(m_socket, &QTcpSocket::readyRead, this, &RequestHeadGuard::onReadyRead);
    drain();
}

void RequestHeadGuard::drain()
{
    m_toDrop -= m_socket->skip(m_socket->bytesAvailable());
    if (m_toDrop <= 0)
        m_socket->disconnectFromHost();
}

} // namespace kairu::server
