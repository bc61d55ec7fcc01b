/*
 * Plays the desktop notification service on a given bus connection, so a test can see what was
 * asked of it and decide when answers go out. Calls arrive as slots that record their arguments;
 * those that return a value also pass a ready-made reply to `answer`, which leaves it to the
 * slot's return value, delays it or holds it until `release`. User actions are imitated by sending
 * the service's signals.
 */
#include "support/FakeNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QTimer>

namespace kairu::test {

namespace {
// Serves as the bus name and also as the interface name of the signals sent below.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus)), m_capabilities(std::move(capabilities))
{
}

FakeNotificationServer::~FakeNotificationServer()
{
    stop();
}

bool FakeNotificationServer::start()
{
    // The object is exported before the name is taken, so whoever sees the name appear can call it
    // at once.
    if (!m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots))
        return false;
    m_started = m_bus.interface()
                    ->registerService(kService, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement)
                    .value() == QDBusConnectionInterface::ServiceRegistered;
    return m_started;
}

void FakeNotificationServer::stop()
{
    // Makes a repeated call harmless, such as the destructor's after an explicit stop.
    if (!m_started)
        return;
    m_started = false;
    m_bus.unregisterObject(kPath);
    m_bus.unregisterService(kService);
}

void FakeNotificationServer::release()
{
    m_hold = false;
    // Empties the list before sending, and sends in the order the calls arrived.
    for (const QDBusMessage& reply : std::exchange(m_held, {}))
        m_bus.send(reply);
}

void FakeNotificationServer::answer(const QDBusMessage& message, const QDBusMessage& reply)
{
    if (!m_hold && m_replyDelay.count() == 0)
        return; // the slot's return value is the answer
    // Tells Qt D-Bus to ignore the slot's return value; otherwise the caller would be answered
    // immediately. Holding takes precedence over a delay.
    message.setDelayedReply(true);
    if (m_hold) {
        m_held.append(reply);
        return;
    }
    // Each reply has its own timer, owned by the server, so none fires after the server is
    // destroyed.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer, reply] {
        timer->deleteLater();
        m_bus.send(reply);
    });
    timer->start(m_replyDelay);
}

QStringList FakeNotificationServer::GetCapabilities(const QDBusMessage& message)
{
    ++capabilityCalls;
    calls.append(QStringLiteral("GetCapabilities"));
    answer(message, message.createReply(QVariant(m_capabilities)));
    return m_capabilities;
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString&,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout, const QDBusMessage& message)
{
    calls.append(QStringLiteral("Notify"));
    // New notifications get 1, 2 and so on; a replacement keeps the id it names and uses up no
    // number.
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    notifications.append(Notification{id, appName, replacesId, summary, body, actions, hints, expireTimeout});
    answer(message, message.createReply(QVariant(id)));
    // Emitted even while the reply is held or delayed, so a test can act before the caller knows
    // the id.
    Q_EMIT notified();
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    calls.append(QStringLiteral("CloseNotification"));
    closed.append(id);
    Q_EMIT closeRequested();
}

QString FakeNotificationServer::GetServerInformation(const QDBusMessage& message, QString& vendor,
                                                     QString& version, QString& specVersion)
{
    calls.append(QStringLiteral("GetServerInformation"));
    vendor = QStringLiteral("Kairu tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    const QString name = QStringLiteral("fake");
    // The order must match what Qt D-Bus would send itself: the return value first, then the
    // reference parameters.
    answer(message, message.createReply(QVariantList{name, vendor, version, specVersion}));
    return name;
}

void FakeNotificationServer::sendActionInvoked(uint id, const QString& actionKey)
{
    auto signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    m_bus.send(signal);
}

void FakeNotificationServer::sendNotificationClosed(uint id, uint reason)
{
    auto signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    m_bus.send(signal);
}

} // namespace kairu::test
