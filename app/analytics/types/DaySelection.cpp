/*
 * Reduces the given date to the start of its day in its own time zone, stores that and signals it
 * unless told to skip.
 */
#include "app/analytics/types/DaySelection.h"

#include <QTimeZone>

namespace kairu {

void DaySelection::setDate(const QDateTime& date, bool skipRerender)
{
    m_selectedDate = date.date().startOfDay(date.timeZone());
    if (!skipRerender)
        Q_EMIT selectedDateChanged(m_selectedDate);
}

} // namespace kairu
