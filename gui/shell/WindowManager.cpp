/*
 * Carries requests out on the one MainWindow held by reference and keeps no window state itself.
 * Flag and state changes start from what the window has at that moment and touch a single bit, so
 * the others survive. Both level changes go through setWindowFlagsKeepingPlacement, which keeps a
 * shown window on screen.
 */
#include "gui/shell/WindowManager.h"

#include "gui/shell/MainWindow.h"
#include "gui/shell/WindowFrames.h"

namespace kairu {

WindowManager::WindowManager(MainWindow& window) : m_window(window) {}

void WindowManager::setWindowLevelToFloat()
{
    setWindowFlagsKeepingPlacement(m_window, m_window.windowFlags() | Qt::WindowStaysOnTopHint);
}

void WindowManager::setWindowLevelToNormal()
{
    setWindowFlagsKeepingPlacement(m_window, m_window.windowFlags() & ~Qt::WindowStaysOnTopHint);
}

void WindowManager::activateWindow()
{
    // Clears the minimised bit alone, so a window that was maximised before comes back maximised.
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void WindowManager::miniaturizeWindow()
{
    m_window.setWindowState(m_window.windowState() | Qt::WindowMinimized);
}

void WindowManager::toggleWindowVisibility()
{
    // A minimised window may still count as active; the shortcut then brings it back.
    if (m_window.isActiveWindow() && m_window.isVisible() && !m_window.isMinimized())
        m_window.putAway();
    else
        activateWindow();
}

void WindowManager::setWindowTitle(const QString& title)
{
    m_window.setWindowTitle(title);
}

} // namespace kairu
