#include "app/calendar/CalendarStateManager.h"

#include "app/store/SessionTaskManager.h"

namespace kairu {

CalendarStateManager::CalendarStateManager(std::unique_ptr<SessionTaskManager> sessionTaskManager,
                                           QObject* parent)
    : QObject(parent), m_sessionTaskManager(std::move(sessionTaskManager))
{
}

CalendarStateManager::~CalendarStateManager() = default;

} // namespace kairu
