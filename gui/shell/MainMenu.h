#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

namespace kairu {

// The main window's menu bar: the app menu (Hide, the settings item at index 2, Quit), Edit, View, Window
// and Help. The app's commands and the tray's additions are put into these menus by who owns them.
class MainMenu final : public QMenuBar
{
    Q_OBJECT

public:
    explicit MainMenu(QWidget* parent = nullptr);

    QMenu* appMenu() const { return m_appMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* viewMenu() const { return m_viewMenu; }
    QMenu* windowMenu() const { return m_windowMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }

    QAction* hideAction() const { return m_hideAction; }
    // Opens the settings (the tray item connects it).
    QAction* settingsAction() const { return m_settingsAction; }
    QAction* quitAction() const { return m_quitAction; }

private:
    QMenu* m_appMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_hideAction = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_quitAction = nullptr;
};

} // namespace kairu
