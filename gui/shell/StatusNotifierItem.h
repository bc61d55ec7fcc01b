#pragma once

#include "gui/shell/DBusMenuTypes.h"
#include "gui/shell/StatusItemView.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QPointer>
#include <memory>

class QDBusServiceWatcher;

namespace kairu {

class DBusMenuExporter;
class StatusNotifierItem;

// The item's interface on the bus, as tray hosts read it.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ empty)
    Q_PROPERTY(QList<kairu::DBusImage> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ empty)
    Q_PROPERTY(QList<kairu::DBusImage> OverlayIconPixmap READ noImage)
    Q_PROPERTY(QString AttentionIconName READ empty)
    Q_PROPERTY(QList<kairu::DBusImage> AttentionIconPixmap READ noImage)
    Q_PROPERTY(QString AttentionMovieName READ empty)
    Q_PROPERTY(kairu::DBusToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ labelGuide)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem& item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString empty() const { return {}; }
    QList<DBusImage> iconPixmap() const;
    QList<DBusImage> noImage() const { return {}; }
    DBusToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;
    QString label() const;
    QString labelGuide() const;

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);
    void ProvideXdgActivationToken(const QString& token);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    StatusNotifierItem& m_item;
};

// The status item as a StatusNotifierItem of our own on the session bus, with its menu exported beside it.
// Unlike Qt's tray icon it carries a label, which common tray hosts draw beside the icon: the title shows
// there, and in the tooltip. It is available while a StatusNotifierWatcher runs, and registers again
// whenever one comes back.
class StatusNotifierItem final : public StatusItemView
{
    Q_OBJECT

public:
    // `bus` is the session bus (or a test's); `id` the app's identifier; `clientPlacesMenus`: whether the
    // app may put a menu where it likes (not on Wayland).
    StatusNotifierItem(QDBusConnection bus, const QString& id, bool clientPlacesMenus,
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // The item's own name on the bus.
    QString serviceName() const { return m_serviceName; }
    static QString itemPath() { return QStringLiteral("/StatusNotifierItem"); }
    static QString menuPath() { return QStringLiteral("/MenuBar"); }

    // The icon as hosts read it: each size, ARGB32 with every pixel in network byte order.
    static QList<DBusImage> toDBusImages(const QIcon& icon);
    // `title` with each digit replaced by the widest one in the tray's font, so the label keeps its width.
    static QString labelGuide(const QString& title);

    bool isAvailable() const override { return m_available; }
    void setImage(const QIcon& image) override;
    void setTitle(const QString& title) override;
    // The label's guide keeps the width; hosts have no length of their own.
    void setLength(std::optional<int>) override {}
    void setMenu(QMenu* menu) override;
    std::optional<QPoint> menuPosition() const override;

private:
    friend class StatusNotifierItemAdaptor;

    void registerWithWatcher();
    void setAvailable(bool available);
    void openMenu(int x, int y);

    QDBusConnection m_bus;
    QString m_id;
    bool m_clientPlacesMenus;
    QString m_serviceName;
    StatusNotifierItemAdaptor* m_adaptor;
    QDBusServiceWatcher* m_watcher;
    std::unique_ptr<DBusMenuExporter> m_menuExporter;
    QPointer<QMenu> m_menu;
    bool m_available = false;
    QList<DBusImage> m_pixmaps;
    QString m_title;
    QString m_guide;
};

} // namespace kairu
