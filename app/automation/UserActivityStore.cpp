/*
 * Swaps the current activity, telling the old one to resign before the new one takes over.
 */
#include "app/automation/UserActivityStore.h"

namespace kairu {

void UserActivityStore::setActivity(std::shared_ptr<UserActivity> activity)
{
    if (m_activeUserActivity)
        m_activeUserActivity->resignCurrent();
    m_activeUserActivity = std::move(activity);
    // Called unchecked, so the activity passed in must not be null.
    m_activeUserActivity->becomeCurrent();
}

} // namespace kairu
