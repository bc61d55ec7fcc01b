#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <chrono>

namespace kairu::test {

// A desktop notification server of the test's own on a private bus: records Notify and CloseNotification,
// answers GetCapabilities from its table, can hold its answers back and sends ActionInvoked and
// NotificationClosed when told.
class FakeNotificationServer final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification
    {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    static QStringList allCapabilities()
    {
        return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup"),
                QStringLiteral("sound")};
    }

    explicit FakeNotificationServer(QDBusConnection bus, QStringList capabilities = allCapabilities());
    ~FakeNotificationServer() override;

    // Takes the server's name; false when another owner holds it.
    bool start();
    void stop();
    QString uniqueName() const { return m_bus.baseService(); }
    QDBusConnection& bus() { return m_bus; }

    // Answers wait this long (on a real timer); zero answers at once.
    void setReplyDelay(std::chrono::milliseconds delay) { m_replyDelay = delay; }
    // Answers wait until `release()`; they are never sent while held.
    void setHoldReplies(bool hold) { m_hold = hold; }
    void release();
    int heldReplies() const { return int(m_held.size()); }

    void sendActionInvoked(uint id, const QString& actionKey);
    void sendNotificationClosed(uint id, uint reason = 2);

    QList<Notification> notifications;
    QList<uint> closed;
    int capabilityCalls = 0;
    // The methods called, in the order they arrived.
    QStringList calls;

public Q_SLOTS:
    QStringList GetCapabilities(const QDBusMessage& message);
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout,
                const QDBusMessage& message);
    void CloseNotification(uint id);
    QString GetServerInformation(const QDBusMessage& message, QString& vendor, QString& version,
                                 QString& specVersion);

Q_SIGNALS:
    // Not on the bus: tells the test that a call arrived.
    void notified();
    void closeRequested();

private:
    void answer(const QDBusMessage& message, const QDBusMessage& reply);

    QDBusConnection m_bus;
    QStringList m_capabilities;
    std::chrono::milliseconds m_replyDelay{0};
    bool m_hold = false;
    QList<QDBusMessage> m_held;
    uint m_nextId = 1;
    bool m_started = false;
};

} // namespace kairu::test
