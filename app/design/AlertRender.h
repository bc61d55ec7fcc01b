#pragma once

#include "app/design/types/Alert.h"

#include <QString>
#include <functional>

namespace kairu {

class AlertType;
class AppState;
class AuthMachineSendable;
class CalendarManager;
class Clock;
class Instrumentable;
class NotificationProvider;
class ToastManagable;
template <typename T> class Repository;

// What the buttons of the alerts call. A rendered alert's buttons refer to these services: the presenter
// keeps them for as long as it shows alerts.
struct AlertServices
{
    Instrumentable& instr;
    AuthMachineSendable& authMachineService;
    CalendarManager& calendarManager;
    AppState& appState;
    NotificationProvider& notificationManager;
    // Where a calendar event that could not be deleted is reported.
    ToastManagable& toasts;
    // The update prompt: its "update" button starts the edition's update flow, "later" stores when the user
    // was last asked (seconds since 1970).
    std::function<void()> onUpdateAvailableClick;
    Repository<double>& lastCheckedUpdateTime;
    const Clock& clock;
};

// The page explaining how to keep a calendar folder in sync with an online calendar (our calendars are vdir
// folders), opened by the prompt that needs one.
inline const QString cloudCalendarHelpURL =
    QStringLiteral("https://vdirsyncer.pimutils.org/en/stable/tutorial.html");

// The alert the user sees for `alert`, with `itemsToSync` local changes not yet synchronised.
Alert render(const AlertType& alert, const AlertServices& services, int itemsToSync);

} // namespace kairu
