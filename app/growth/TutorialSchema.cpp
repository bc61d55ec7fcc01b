/*
 * Turns a progress snapshot into the checklist's steps, keeping no state.
 */
#include "app/growth/TutorialSchema.h"

namespace kairu {

QList<TutorialSchema> tutorialSchemas(const TutorialProgress& progress)
{
    // Each flag is set from a plain Boolean, so none is left empty: loggedOut with a stored
    // session gives false, then true, then the calendar setting.
    return {
        {QStringLiteral("acc"), QStringLiteral("$create_kairu_account"),
         QStringLiteral("$create_kairu_account_details"), progress.account == AuthState::loggedIn},
        {QStringLiteral("firstSession"), QStringLiteral("$complete_your_first_session"),
         QStringLiteral("$complete_your_first_session_details"), progress.hasSession},
        {QStringLiteral("cal"), QStringLiteral("$integrate_kairu_with_your_calendar"),
         QStringLiteral("$integrate_kairu_with_your_calendar_details"), progress.showUserCalendar},
    };
}

} // namespace kairu
