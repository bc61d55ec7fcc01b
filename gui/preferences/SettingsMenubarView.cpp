/*
 * Builds a settings page out of switches bound to AppState: four for what the menu bar shows, then
 * one for the dock icon in a group of its own. A local helper makes each switch from a getter, a
 * setter and a change signal, so all five read, write and follow AppState in the same way. The
 * page keeps no copy of a setting; the one thing it is told from outside is whether there is a
 * tray, through setHasTray.
 */
#include "gui/preferences/SettingsMenubarView.h"

#include "app/settings/appstate/AppState.h"
#include "gui/preferences/AppStateToggle.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingToggle.h"

#include <QVBoxLayout>

namespace kairu {

SettingsMenubarView::SettingsMenubarView(ui::Animator& animator, const AppTheme& appTheme, AppState& appState,
                                         bool hasTray, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsMenubarView"));
    // Pointers to members let one helper serve each flag. The setter pointer is captured by value
    // because it is called long after this parameter has gone, while appState is captured by
    // reference and so must outlive the switches.
    const auto toggle = [&](const char* title, bool (AppState::*get)() const, void (AppState::*set)(bool),
                            void (AppState::*changed)(bool)) {
        return appStateToggle(
            animator, appTheme, appState, QString::fromLatin1(title), get,
            [&appState, set](bool on) { (appState.*set)(on); }, changed);
    };
    // This order is both the row order of the group and the order menubarToggles() promises.
    m_menubar = {toggle("$menubar_show_category", &AppState::showCategoryOnMenuBar,
                        &AppState::setShowCategoryOnMenuBar, &AppState::showCategoryOnMenuBarChanged),
                 toggle("$menubar_show_task_title", &AppState::showTaskOnMenuBar,
                        &AppState::setShowTaskOnMenuBar, &AppState::showTaskOnMenuBarChanged),
                 toggle("$menubar_show_duration", &AppState::showDurationOnMenuBar,
                        &AppState::setShowDurationOnMenuBar, &AppState::showDurationOnMenuBarChanged),
                 toggle("$menubar_show_total_focus_time_today", &AppState::showTotalFocusTimeTodayOnMenubar,
                        &AppState::setShowTotalFocusTimeTodayOnMenubar,
                        &AppState::showTotalFocusTimeTodayOnMenubarChanged)};
    m_dockIcon = toggle("$show_icon_on_dock", &AppState::showIconOnDock, &AppState::setShowIconOnDock,
                        &AppState::showIconOnDockChanged);
    // Has to come after m_dockIcon is made, because setHasTray uses the pointer without a check.
    setHasTray(hasTray);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    column->addWidget(new SettingGroup(DisplayText(QStringLiteral("$menubar")),
                                       DisplayText(QStringLiteral("$menubar_hidden_if_too_many_items")),
                                       {m_menubar.begin(), m_menubar.end()}, this));
    column->addWidget(new SettingGroup(DisplayText(QStringLiteral("$dock_icon")),
                                       DisplayText(QStringLiteral("$dock_icon_issue")), {m_dockIcon}, this));
}

void SettingsMenubarView::setHasTray(bool hasTray)
{
    // Only the switch is enabled or disabled; the stored showIconOnDock value is not written.
    m_dockIcon->setEnabled(hasTray);
}

} // namespace kairu
