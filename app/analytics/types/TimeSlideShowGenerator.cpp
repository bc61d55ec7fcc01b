/*
 * Selects a day by its first moment in the date's own zone, announcing it unless asked not to.
 */
#include "app/analytics/types/TimeSlideShowGenerator.h"

#include <QTimeZone>

namespace kairu {

void TimeSlideShowGenerator::setDate(const QDateTime& date, bool skipRerender)
{
    m_selectedDate = date.date().startOfDay(date.timeZone());
    if (!skipRerender)
        Q_EMIT selectedDateChanged(m_selectedDate);
}

} // namespace kairu
