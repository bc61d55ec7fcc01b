#include "app/calendar/types/CalendarManager.h"

namespace kairu {

void CalendarManager::setAuthorizationStatus(CalendarAuthorizationStatus status)
{
    m_authorizationStatus = status;
    Q_EMIT authorizationStatusChanged(m_authorizationStatus);
}

} // namespace kairu
