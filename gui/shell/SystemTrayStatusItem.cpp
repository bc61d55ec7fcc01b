#include "gui/shell/SystemTrayStatusItem.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcTray, "kairu.tray")

// The name under which a StatusNotifier host's registry runs on the session bus.
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
} // namespace

SystemTrayStatusItem::SystemTrayStatusItem(bool clientPlacesMenus, QObject* parent)
    : StatusItemView(parent), m_clientPlacesMenus(clientPlacesMenus)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The secondary click opens the menu through the host; the primary and the middle click are ours.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            Q_EMIT activated();
    });
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_watcher = new QDBusServiceWatcher(
            watcherName, bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
                &SystemTrayStatusItem::updateAvailability);
        connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                &SystemTrayStatusItem::updateAvailability);
    }
    updateAvailability();
    if (!m_available)
        qCInfo(lcTray) << "No tray on this desktop: the window stays in the taskbar";
}

SystemTrayStatusItem::~SystemTrayStatusItem() = default;

std::unique_ptr<SystemTrayStatusItem> SystemTrayStatusItem::forThisDesktop()
{
    return std::make_unique<SystemTrayStatusItem>(clientPlacesMenusHere());
}

bool SystemTrayStatusItem::clientPlacesMenusHere()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SystemTrayStatusItem::updateAvailability()
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    // A host that came back knows nothing of the item: it is shown anew (once it has an image).
    m_icon.hide();
    if (available)
        m_icon.setToolTip(m_toolTip);
    if (available && !m_icon.icon().isNull())
        m_icon.show();
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT availabilityChanged(available);
}

void SystemTrayStatusItem::setImage(const QIcon& image)
{
    m_icon.setIcon(image);
    if (m_available && !m_icon.isVisible())
        m_icon.show();
}

void SystemTrayStatusItem::setTitle(const QString& title)
{
    // Only changes reach the host, which is told over the bus each time.
    const QString toolTip = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    if (toolTip == m_toolTip)
        return;
    m_toolTip = toolTip;
    // Only while a host shows the icon: the clock in the title would otherwise wake the bus every second for
    // nobody. The icon takes it when a host comes.
    if (m_available)
        m_icon.setToolTip(toolTip);
}

void SystemTrayStatusItem::setMenu(QMenu* menu)
{
    m_icon.setContextMenu(menu);
}

std::optional<QPoint> SystemTrayStatusItem::menuPosition() const
{
    if (!m_clientPlacesMenus)
        return std::nullopt;
    return QCursor::pos();
}

} // namespace kairu
