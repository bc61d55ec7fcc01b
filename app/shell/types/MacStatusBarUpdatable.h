#pragma once

#include <QString>

namespace kairu {

// Declared by the session engine; only passed through here.
enum class SessionState;

// On Linux: the tray icon, its title and menu, as the timer drives them.
// The menu-bar item as the timer drives it. The app shell's status-bar item implements it when it creates the
// item at launch and hands itself to the session machine.
class MacStatusBarUpdatable
{
public:
    virtual ~MacStatusBarUpdatable() = default;
    // Back to the idle look.
    virtual void resetMenubar() = 0;
    // Refreshes the menu's focus item for `newState`.
    virtual void invalidateFocusItem(SessionState newState) = 0;
    // Rebuilds the menu's items for `newState`.
    virtual void updateMenubarItems(SessionState newState) = 0;
    // The button's progress image (0 to 1) and title for `newState`.
    virtual void updateMenuBarButton(double progress, const QString& title, SessionState newState) = 0;
};

// Drives nothing: a session machine without a tray item.
class NullMacStatusBar final : public MacStatusBarUpdatable
{
public:
    void resetMenubar() override {}
    void invalidateFocusItem(SessionState) override {}
    void updateMenubarItems(SessionState) override {}
    void updateMenuBarButton(double, const QString&, SessionState) override {}
};

} // namespace kairu
