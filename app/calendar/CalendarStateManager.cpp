#include "app/calendar/CalendarStateManager.h"

#include "app/store/SessionTaskManager.h"

#include <algorithm>

namespace kairu {

CalendarStateManager::CalendarStateManager(std::unique_ptr<SessionTaskManager> sessionTaskManager,
                                           QObject* parent)
    : QObject(parent), m_sessionTaskManager(std::move(sessionTaskManager))
{
}

CalendarStateManager::~CalendarStateManager() = default;

void CalendarStateManager::magnify()
{
    setCalendarMagnification(std::min(MAX_ZOOM, m_calendarMagnification + ZOOM_INCREMENT));
}

void CalendarStateManager::demagnify()
{
    setCalendarMagnification(std::max(MIN_ZOOM, m_calendarMagnification - ZOOM_INCREMENT));
}

void CalendarStateManager::setCalendarMagnification(double magnification)
{
    m_calendarMagnification = magnification;
    Q_EMIT calendarMagnificationChanged(magnification);
}

} // namespace kairu
