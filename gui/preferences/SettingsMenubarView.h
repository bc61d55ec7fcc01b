#pragma once

#include <QList>
#include <QWidget>

namespace kairu {

class AppState;
class AppTheme;
class SettingToggle;

namespace ui {
class Animator;
}

// The Menu bar and Dock page: what the tray's title shows while a session runs, and whether the app keeps
// its taskbar entry. The taskbar switch is disabled without a tray, which would be the only way back.
class SettingsMenubarView final : public QWidget
{
    Q_OBJECT

public:
    // Everything given outlives the page; `hasTray` says whether the desktop shows the tray item.
    SettingsMenubarView(ui::Animator& animator, const AppTheme& appTheme, AppState& appState, bool hasTray,
                        QWidget* parent = nullptr);

    // Follows the tray as it comes and goes while the page is shown.
    void setHasTray(bool hasTray);

    // Category, intention, duration, today's total, in that order.
    const QList<SettingToggle*>& menubarToggles() const { return m_menubar; }
    SettingToggle* dockIcon() const { return m_dockIcon; }

private:
    QList<SettingToggle*> m_menubar;
    SettingToggle* m_dockIcon;
};

} // namespace kairu
