#pragma once

#include "gui/shell/StatusItemView.h"

#include <QSystemTrayIcon>

class QDBusServiceWatcher;

namespace kairu {

// The status item over Qt's tray icon, which Qt exports as a StatusNotifierItem over D-Bus (or embeds in an
// X11 tray). That item has no label, so the title is its tooltip. The tray host's coming and going is
// followed through its watcher's name on the session bus.
class SystemTrayStatusItem final : public StatusItemView
{
    Q_OBJECT

public:
    // `clientPlacesMenus`: whether the app may put a menu where it likes (not on Wayland).
    explicit SystemTrayStatusItem(bool clientPlacesMenus, QObject* parent = nullptr);
    ~SystemTrayStatusItem() override;

    // For this session: X11 places menus, Wayland does not.
    static std::unique_ptr<SystemTrayStatusItem> forThisDesktop();
    // Whether the app may place its menus itself on this desktop: on X11, not on Wayland.
    static bool clientPlacesMenusHere();

    bool isAvailable() const override { return m_available; }
    void setImage(const QIcon& image) override;
    void setTitle(const QString& title) override;
    void setLength(std::optional<int>) override {}
    void setMenu(QMenu* menu) override;
    std::optional<QPoint> menuPosition() const override;
    // Qt's icon under the item, whose clicks the item answers.
    QSystemTrayIcon& icon() { return m_icon; }

private:
    void updateAvailability();

    QSystemTrayIcon m_icon;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_clientPlacesMenus;
    bool m_available = false;
    QString m_toolTip;
};

} // namespace kairu
