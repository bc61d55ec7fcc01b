#include "platform/widgetkit/WidgetCenterClient.h"

#include <QDBusMessage>
#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcWidgetCenter, "kairu.widgetkit")
}

WidgetCenterClient::WidgetCenterClient(QDBusConnection bus, QString service, QString path, QString interface)
    : m_bus(std::move(bus)), m_service(std::move(service)), m_path(std::move(path)),
      m_interface(std::move(interface))
{
}

bool WidgetCenterClient::reloadAllTimelines()
{
    if (!m_bus.isConnected()) {
        if (!std::exchange(m_reportedNoBus, true))
            qCWarning(lcWidgetCenter) << "No session bus: the widgets are not told to reload";
        return false;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, m_path, m_interface, methodName());
    // A host that is not running reads everything when it starts; starting it for a ping would be wasted.
    message.setAutoStartService(false);
    return m_bus.send(message);
}

} // namespace kairu
