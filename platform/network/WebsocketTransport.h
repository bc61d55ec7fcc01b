#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace kairu {

// One websocket connection, opened once. It reports how it ended exactly once: `failed` when it never
// opened (refused, unreachable, a failed handshake), `closed` when it had opened (closed by either side, a
// broken connection or a message over the limit). Nothing is reported after `cancel()`, nor while a handshake
// waits for an answer that never comes: the user of the socket sets the deadline.
class WebsocketTransport : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void open(const QUrl& url) = 0;
    // Whether it has been opened and has not ended.
    virtual bool isRunning() const = 0;
    virtual void sendBinary(const QByteArray& message) = 0;
    // The answer arrives as `pong`; a ping that gets none reports nothing.
    virtual void ping() = 0;
    // Ends the connection without a report.
    virtual void cancel() = 0;

Q_SIGNALS:
    void opened();
    void textReceived(const QString& message);
    void binaryReceived(const QByteArray& message);
    void pong();
    void failed(const QString& description);
    void closed(const QString& description);
};

} // namespace kairu
