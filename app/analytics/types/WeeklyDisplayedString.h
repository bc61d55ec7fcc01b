#pragma once

#include <QDateTime>
#include <QString>

namespace kairu {

// "Mar 03 → Mar 09" in the locale's short month-and-day form; the caller passes an inclusive end.
QString toWeeklyDisplayedString(const QDateTime& startDate, const QDateTime& endDate);

} // namespace kairu
