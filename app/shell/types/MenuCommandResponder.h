#pragma once

#include <QString>

namespace kairu {

// What the tray's menu and the main menu's additions ask of the application: the application delegate
// answers each command; the menus only say which one was chosen.
class MenuCommandResponder
{
public:
    // How a command was given: by pointer (or the host's menu) or through its keyboard equivalent.
    enum class Trigger { pointer, key };

    virtual ~MenuCommandResponder() = default;

    virtual void startSession() = 0;
    virtual void stopWorking() = 0;
    virtual void repeatSession() = 0;
    virtual void startBreak() = 0;
    virtual void abandonSession() = 0;
    virtual void togglePauseTimer() = 0;
    virtual void incrementBy5() = 0;
    virtual void decrementBy5() = 0;
    virtual void magnifyDailyCalendar(Trigger trigger) = 0;
    virtual void demagnifyDailyCalendar(Trigger trigger) = 0;
    virtual void openPreferences() = 0;
    virtual void openAnalytics() = 0;
    virtual void showFocusTimer() = 0;
    virtual void quitFocusTimer() = 0;
    // A support link of the Help menu, by the title of its item.
    virtual void macOpenURL(const QString& title) = 0;
};

} // namespace kairu
