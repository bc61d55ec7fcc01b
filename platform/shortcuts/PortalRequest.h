#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace kairu {

// What a portal request came to: the portal's answer (0 done, 1 cancelled by the user, 2 anything else)
// with its results, or the call's own failure.
struct PortalResponse
{
    static constexpr uint success = 0;
    static constexpr uint cancelled = 1;
    static constexpr uint other = 2;

    uint code = other;
    QVariantMap results;
    // Set when the method call itself failed (no portal, a refused argument); `code` is then `other`.
    QString callError;
};

// One portal method that answers later through a request object of its own. The request's path is known
// before the call (the bus name of this connection and the call's "handle_token"), so its Response signal is
// listened to before the call goes out and cannot be missed. Answers once, on the GUI thread, unless
// `context` is gone by then.
class PortalRequest final : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const PortalResponse&)>;

    // `message`'s last argument is its options; "handle_token" is set to `token` there.
    static void call(QDBusConnection bus, QDBusMessage message, const QString& token, QObject* context,
                     Done done);

    // The request path the portal makes for `token` on `bus`.
    static QString requestPath(const QDBusConnection& bus, const QString& token);

private Q_SLOTS:
    void onResponse(const QDBusMessage& message);

private:
    PortalRequest(QDBusConnection bus, Done done, QObject* context);
    void listen(const QString& path);
    void finish(const PortalResponse& response);

    QDBusConnection m_bus;
    Done m_done;
    QString m_path;
    bool m_finished = false;
};

} // namespace kairu
