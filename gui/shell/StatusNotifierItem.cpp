#include "gui/shell/StatusNotifierItem.h"

#include "gui/shell/DBusMenuExporter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QtEndian>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcItem, "kairu.tray")

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// The sizes hosts pick from: the panel's usual one and twice it for dense screens.
constexpr int iconSizes[] = {22, 44};

// Each item of this process has a bus name of its own.
int nextItemNumber()
{
    static int number = 0;
    return ++number;
}
} // namespace

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem& item)
    : QDBusAbstractAdaptor(&item), m_item(item)
{
    // Only signals that carry news are sent, by the item itself.
    setAutoRelaySignals(false);
}

QString StatusNotifierItemAdaptor::id() const
{
    return m_item.m_id;
}

QString StatusNotifierItemAdaptor::title() const
{
    return QGuiApplication::applicationDisplayName();
}

QList<DBusImage> StatusNotifierItemAdaptor::iconPixmap() const
{
    return m_item.m_pixmaps;
}

DBusToolTip StatusNotifierItemAdaptor::toolTip() const
{
    // Hosts read markup in the tooltip; a task's name is text.
    const QString text = m_item.m_title.isEmpty() ? title() : m_item.m_title;
    return {QString(), {}, text.toHtmlEscaped(), QString()};
}

QDBusObjectPath StatusNotifierItemAdaptor::menu() const
{
    return QDBusObjectPath(m_item.m_menuExporter ? StatusNotifierItem::menuPath()
                                                 : QStringLiteral("/NO_DBUSMENU"));
}

QString StatusNotifierItemAdaptor::label() const
{
    return m_item.m_title;
}

QString StatusNotifierItemAdaptor::labelGuide() const
{
    return m_item.m_guide;
}

void StatusNotifierItemAdaptor::Activate(int, int)
{
    Q_EMIT m_item.activated();
}

void StatusNotifierItemAdaptor::SecondaryActivate(int, int)
{
    // The middle click: the status item answers any click with its one action.
    Q_EMIT m_item.activated();
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    m_item.openMenu(x, y);
}

void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

void StatusNotifierItemAdaptor::ProvideXdgActivationToken(const QString&) {}

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, const QString& id, bool clientPlacesMenus,
                                       QObject* parent)
    : StatusItemView(parent), m_bus(std::move(bus)), m_id(id), m_clientPlacesMenus(clientPlacesMenus),
      m_serviceName(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(nextItemNumber())),
      m_adaptor(new StatusNotifierItemAdaptor(*this)),
      m_watcher(new QDBusServiceWatcher(
          watcherService, m_bus,
          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this))
{
    registerTrayDBusTypes();
    m_bus.registerObject(itemPath(), this, QDBusConnection::ExportAdaptors);
    if (!m_bus.registerService(m_serviceName))
        qCWarning(lcItem) << "Could not take the bus name" << m_serviceName << m_bus.lastError().message();
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierItem::registerWithWatcher);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setAvailable(false); });
    // Asked once at the start, so that a desktop with a watcher never shows the fallback item first.
    if (m_bus.interface() && m_bus.interface()->isServiceRegistered(watcherService))
        registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem()
{
    m_bus.unregisterObject(itemPath());
    m_bus.unregisterService(m_serviceName);
}

void StatusNotifierItem::registerWithWatcher()
{
    setAvailable(true);
    QDBusMessage call =
        QDBusMessage::createMethodCall(watcherService, QStringLiteral("/StatusNotifierWatcher"),
                                       watcherService, QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) {
        reply->deleteLater();
        if (reply->isError()) {
            qCInfo(lcItem) << "The tray's watcher refused the item:" << reply->error().message();
            setAvailable(false);
        }
    });
}

void StatusNotifierItem::setAvailable(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT availabilityChanged(available);
}

QList<DBusImage> StatusNotifierItem::toDBusImages(const QIcon& icon)
{
    QList<DBusImage> images;
    if (icon.isNull())
        return images;
    for (int size : iconSizes) {
        // Each size from the icon's image for that density, so a dense panel gets a sharp one rather than the
        // small image again.
        const qreal ratio = qreal(size) / StatusItemView::imageOnlyLength;
        const QSize points(StatusItemView::imageOnlyLength, StatusItemView::imageOnlyLength);
        QImage image = icon.pixmap(points, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        QByteArray pixels(qsizetype(image.width()) * image.height() * 4, Qt::Uninitialized);
        auto* out = reinterpret_cast<uchar*>(pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, out += 4)
                qToBigEndian(line[x], out);
        }
        images.append({image.width(), image.height(), pixels});
    }
    return images;
}

QString StatusNotifierItem::labelGuide(const QString& title)
{
    const QFontMetrics metrics(QGuiApplication::font());
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString guide = title;
    for (QChar& c : guide) {
        if (c.isDigit())
            c = widest;
    }
    return guide;
}

void StatusNotifierItem::setImage(const QIcon& image)
{
    QList<DBusImage> pixmaps = toDBusImages(image);
    const bool same =
        std::equal(pixmaps.begin(), pixmaps.end(), m_pixmaps.begin(), m_pixmaps.end(),
                   [](const DBusImage& a, const DBusImage& b) {
                       return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
                   });
    if (same)
        return;
    m_pixmaps = std::move(pixmaps);
    // The progress drawn in the icon changes every second: see setTitle.
    if (m_available)
        Q_EMIT m_adaptor->NewIcon();
}

void StatusNotifierItem::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    const QString guide = labelGuide(title);
    m_title = title;
    m_guide = guide;
    // Without a watcher no host shows the item: a clock ticking in its title would wake the bus's thread
    // every second for nobody. A host that comes reads the properties when the item registers with it.
    if (!m_available)
        return;
    Q_EMIT m_adaptor->NewToolTip();
    Q_EMIT m_adaptor->XAyatanaNewLabel(m_title, m_guide);
}

void StatusNotifierItem::setMenu(QMenu* menu)
{
    if (menu == m_menu)
        return;
    m_menuExporter.reset();
    m_menu = menu;
    if (menu)
        m_menuExporter = std::make_unique<DBusMenuExporter>(m_bus, menuPath(), menu);
}

std::optional<QPoint> StatusNotifierItem::menuPosition() const
{
    if (!m_clientPlacesMenus)
        return std::nullopt;
    return QCursor::pos();
}

void StatusNotifierItem::openMenu(int x, int y)
{
    // Hosts that read the exported menu open it themselves; this is for those that ask the item.
    if (m_menu && m_clientPlacesMenus)
        m_menu->popup(QPoint(x, y));
}

} // namespace kairu
