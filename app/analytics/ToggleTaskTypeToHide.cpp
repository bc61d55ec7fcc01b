/*
 * Works on a copy of the hidden set: `remove` returns false for a kind not in it, which is then
 * added.
 */
#include "app/analytics/ToggleTaskTypeToHide.h"

#include "app/analytics/AnalyticsMenu.h"

namespace kairu {

void toggleTaskTypeToHide(AnalyticsMenu& menu, SessionTaskType type)
{
    QSet<SessionTaskType> hidden = menu.sessionTaskTypeToHide();
    if (!hidden.remove(type))
        hidden.insert(type);
    menu.setSessionTaskTypeToHide(hidden);
}

} // namespace kairu
