#pragma once

#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/preferences/SupportStruct.h"
#include "app/shell/types/MenuCommandResponder.h"

#include <functional>

namespace kairu {

class CalendarStateManager;
class IdleViewModel;
class NavigationManagable;
class SessionStateProvidable;

// What the application delegate's menu commands do once their turn comes: the timer commands with their
// usage events ("source" "MenubarContextButton"), the calendar's zoom, the two destinations and the support
// links. A command the timer refuses reports nothing.
class AppDelegateCommands
{
public:
    using Trigger = MenuCommandResponder::Trigger;

    struct Services
    {
        SessionTimerServicable& sessionTimerService;
        Instrumentable& instr;
        const SessionStateProvidable& sessionMachine;
        const IdleViewModel& idleViewModel;
        CalendarStateManager& calendarStateManager;
        NavigationManagable& navigationManager;
        // The Help menu's links in their groups.
        QList<QList<SupportStruct>> supportItems;
        // Opens a link in the desktop's handler for it.
        std::function<void(const QString& url)> openURL;
    };

    explicit AppDelegateCommands(Services services);

    // A free session with the idle screen's intention, and its duration unless a break runs (the machine
    // then chooses).
    void startSession();
    void stopWorking();
    void repeatSession();
    void startBreak();
    void abandonSession();
    // "enabled": whether the session is paused after the command.
    void togglePauseTimer();
    void incrementBy5();
    void decrementBy5();
    void magnifyDailyCalendar(Trigger trigger);
    void demagnifyDailyCalendar(Trigger trigger);
    // The settings' General page; the analytics page with no period.
    void openPreferences();
    void openAnalytics();
    // Opens the support link whose title is `title`; nothing when none is.
    void macOpenURL(const QString& title);

    StartSessionParams startSessionParams() const;

private:
    void reportIfHappened(const SessionCommandResult& result, UsageInstrumentation::EventName event,
                          QVariantMap properties = {});
    void reportFiveMinutes(const SessionCommandResult& result, UsageInstrumentation::EventName focusEvent,
                           UsageInstrumentation::EventName breakEvent);

    Services m_services;
};

} // namespace kairu
