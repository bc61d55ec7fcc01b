/*
 * Serves the reload method on the session bus: `start` claims the path and the name,
 * `handleMessage` filters and answers calls, and `requested` turns them into a delayed
 * `reloadRequested` signal.
 */
#include "platform/widgetkit/WidgetReloadService.h"

#include "platform/widgetkit/WidgetCenterClient.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcReloadService, "kairu.widgetkit")
}

WidgetReloadService::WidgetReloadService(QDBusConnection bus, QString service, QString path,
                                         QString interface, Scheduler& scheduler, QObject* parent)
    : QDBusVirtualObject(parent), m_bus(std::move(bus)), m_service(std::move(service)),
      m_path(std::move(path)), m_interface(std::move(interface)), m_scheduler(scheduler)
{
}

WidgetReloadService::~WidgetReloadService()
{
    // Set only when `start` succeeded, so a name held by another process is left alone.
    if (m_registered) {
        m_bus.unregisterService(m_service);
        m_bus.unregisterObject(m_path);
    }
}

bool WidgetReloadService::start()
{
    if (!m_bus.isConnected()) {
        qCWarning(lcReloadService) << "No session bus: the app cannot ask the widgets to reload";
        return false;
    }
    // The object is registered before the name, so whoever sees the name finds the method already
    // served.
    if (!m_bus.registerVirtualObject(m_path, this, QDBusConnection::SingleNode)) {
        qCWarning(lcReloadService).noquote() << "Cannot serve" << m_path << "on the session bus";
        return false;
    }
    if (!m_bus.registerService(m_service)) {
        qCWarning(lcReloadService).noquote() << "The name" << m_service << "is held by another process";
        // Undone so that a failed start leaves nothing registered and can be repeated.
        m_bus.unregisterObject(m_path);
        return false;
    }
    m_registered = true;
    return true;
}

QString WidgetReloadService::introspect(const QString&) const
{
    return QStringLiteral("<interface name=\"%1\"><method name=\"%2\"/></interface>")
        .arg(m_interface, WidgetCenterClient::methodName());
}

bool WidgetReloadService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // D-Bus lets a caller omit the interface, so an empty one is accepted. False leaves the
    // message unhandled for Qt to answer.
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.member() != WidgetCenterClient::methodName() ||
        (!message.interface().isEmpty() && message.interface() != m_interface))
        return false;
    if (message.isReplyRequired())
        connection.send(message.createReply());
    requested();
    return true;
}

void WidgetReloadService::requested()
{
    ++m_requests;
    m_pending = m_scheduler.after(quietPeriod, [this] {
        // Cancelled before the signal: a slot that leads to another request stores a new handle
        // here, which a later cancel would drop.
        m_pending.cancel();
        Q_EMIT reloadRequested();
    });
}

} // namespace kairu
