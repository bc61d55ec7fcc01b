#pragma once

#include "platform/network/WebsocketTransport.h"

#include <QWebSocket>

namespace kairu {

// A websocket over QWebSocket, never through a proxy for loopback addresses. A message longer than
// `maxIncomingMessageBytes` ends the connection.
class QtWebsocketTransport final : public WebsocketTransport
{
    Q_OBJECT

public:
    static constexpr qint64 defaultMaxIncomingMessageBytes = 104'857'600;

    explicit QtWebsocketTransport(qint64 maxIncomingMessageBytes = defaultMaxIncomingMessageBytes,
                                  QObject* parent = nullptr);
    ~QtWebsocketTransport() override;

    void open(const QUrl& url) override;
    bool isRunning() const override;
    void sendBinary(const QByteArray& message) override;
    void ping() override;
    void cancel() override;

private:
    void end(const QString& description);

    QWebSocket m_socket;
    bool m_started = false;
    bool m_opened = false;
    bool m_ended = false;
};

} // namespace kairu
