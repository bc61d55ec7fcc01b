/*
 * Wraps one QWebSocket as a single-use connection whose state is three flags that go from false to
 * true and never back. The socket's signals are passed on until the ended flag is set. Errors and
 * disconnects both lead to end(), which lets only the first through and picks the signal by
 * whether the connection had opened.
 */
#include "platform/network/QtWebsocketTransport.h"
#include "platform/network/TrustedAddress.h"

#include <QNetworkProxy>

namespace kairu {

QtWebsocketTransport::QtWebsocketTransport(qint64 maxIncomingMessageBytes, QObject* parent)
    : WebsocketTransport(parent)
{
    // Both limits are set because a message may come in one frame or be split over several.
    m_socket.setMaxAllowedIncomingMessageSize(quint64(maxIncomingMessageBytes));
    m_socket.setMaxAllowedIncomingFrameSize(quint64(maxIncomingMessageBytes));
    connect(&m_socket, &QWebSocket::connected, this, [this] {
        if (m_ended)
            return;
        m_opened = true;
        Q_EMIT opened();
    });
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& message) {
        if (!m_ended)
            Q_EMIT textReceived(message);
    });
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& message) {
        if (!m_ended)
            Q_EMIT binaryReceived(message);
    });
    connect(&m_socket, &QWebSocket::pong, this, [this] {
        if (!m_ended)
            Q_EMIT pong();
    });
    connect(&m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this] { end(m_socket.errorString()); });
    connect(&m_socket, &QWebSocket::disconnected, this, [this] {
        const QString reason = m_socket.closeReason();
        end(reason.isEmpty() ? QStringLiteral("closed with code %1").arg(int(m_socket.closeCode())) : reason);
    });
}

QtWebsocketTransport::~QtWebsocketTransport()
{
    // Set before the abort, so that a disconnect it raises finds the connection ended and emits
    // nothing during destruction.
    m_ended = true;
    m_socket.abort();
}

void QtWebsocketTransport::open(const QUrl& url)
{
    if (m_started)
        return;
    m_started = true;
    if (isLoopbackHost(url.host()))
        m_socket.setProxy(QNetworkProxy::NoProxy);
    m_socket.open(url);
}

bool QtWebsocketTransport::isRunning() const
{
    return m_started && !m_ended;
}

void QtWebsocketTransport::sendBinary(const QByteArray& message)
{
    if (m_opened && !m_ended)
        m_socket.sendBinaryMessage(message);
}

void QtWebsocketTransport::ping()
{
    if (m_opened && !m_ended)
        m_socket.ping();
}

void QtWebsocketTransport::cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_socket.abort();
}

void QtWebsocketTransport::end(const QString& description)
{
    if (m_ended)
        return;
    // Set before emitting and aborting: a receiver that calls cancel(), or a disconnect raised by
    // the abort, then returns early and nothing is reported twice.
    m_ended = true;
    m_opened ? Q_EMIT closed(description) : Q_EMIT failed(description);
    m_socket.abort();
}

} // namespace kairu
