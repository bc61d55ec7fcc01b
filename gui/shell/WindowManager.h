#pragma once

#include "app/shell/types/WindowManagable.h"

namespace kairu {

class MainWindow;

// The main window's level, activation, minimising, visibility and title, for the services that act on it.
class WindowManager final : public WindowManagable
{
public:
    // The window outlives the manager.
    explicit WindowManager(MainWindow& window);

    // Kept above other windows, or not; the window keeps its frame and visibility.
    void setWindowLevelToFloat() override;
    void setWindowLevelToNormal() override;
    // Shows the window (also out of the dock or the tray), raises it and makes it the key window.
    void activateWindow() override;
    void miniaturizeWindow() override;
    // Puts the key window away as closing it does (hidden with a tray to bring it back from, else minimised,
    // so it stays in the taskbar); otherwise activates it.
    void toggleWindowVisibility() override;
    void setWindowTitle(const QString& title) override;

private:
    MainWindow& m_window;
};

} // namespace kairu
