#pragma once

#include "app/automation/types/UserActivity.h"

namespace kairu {

class Instrumentable;
class NavigationManagable;
class SessionStateProvidable;
class SessionTimerServicable;
class UserActivityPaginator;

// Carries on with an activity handed to the app, on the GUI thread: a page of the main window, or a command
// that an intent handler passed on to the app. A command the timer refuses, or a start of a length no
// session may have, changes nothing and is answered as not carried out.
class UserActivityHandler
{
public:
    UserActivityHandler(NavigationManagable& mainMenuNavigatable,
                        UserActivityPaginator& userActivityPaginator,
                        SessionTimerServicable& sessionTimerService, Instrumentable& instr,
                        SessionStateProvidable& store);
    virtual ~UserActivityHandler() = default;

    // Whether the activity was recognised and carried out.
    virtual bool handleUserActivityInteraction(const UserActivity& userActivity);
    virtual bool handleUserActivityPagination(const UserActivity& userActivity);
    virtual bool handleUserActivityIntent(const UserActivity& userActivity);

private:
    NavigationManagable& m_mainMenuNavigatable;
    UserActivityPaginator& m_userActivityPaginator;
    SessionTimerServicable& m_sessionTimerService;
    Instrumentable& m_instr;
    SessionStateProvidable& m_store;
};

} // namespace kairu
