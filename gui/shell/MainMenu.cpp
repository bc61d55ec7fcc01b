/*
 * Builds the menu bar once, in the constructor: the app menu gets its three items, while Edit,
 * View, Window and Help start empty, to be filled through the getters. Nothing is connected here.
 */
#include "gui/shell/MainMenu.h"

#include "app/model/Localization.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace kairu {

MainMenu::MainMenu(QWidget* parent) : QMenuBar(parent)
{
    m_appMenu = addMenu(QStringLiteral("Kairu"));
    m_hideAction = m_appMenu->addAction(localizedString(QStringLiteral("$menu_hide_app")));
    m_hideAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Separators count as actions, which puts the settings item at index 2.
    m_appMenu->addSeparator();
    m_settingsAction = m_appMenu->addAction(localizedString(QStringLiteral("$menu_settings")));
    m_appMenu->addSeparator();
    m_quitAction = m_appMenu->addAction(localizedString(QStringLiteral("$menu_quit_app")));
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    m_editMenu = addMenu(localizedString(QStringLiteral("$menu_edit")));
    m_viewMenu = addMenu(localizedString(QStringLiteral("$menu_view")));
    m_windowMenu = addMenu(localizedString(QStringLiteral("$menu_window")));
    m_helpMenu = addMenu(localizedString(QStringLiteral("$menu_help")));
}

} // namespace kairu
