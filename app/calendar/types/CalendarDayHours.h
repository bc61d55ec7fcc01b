#pragma once

#include <QDateTime>

namespace kairu {

// Where a moment sits on the day calendar of `day`, in hours below its top: the local clock's reading, plus
// 24 for each day the moment lies after `day` (less for each day before). Blocks, the current-time line, the
// pointer and the snapped edges all place moments this way, so on the days the clocks change they agree with
// each other and with the hour rows.
double calendarDayHours(const QDateTime& date, const QDateTime& day);

// The moment at `hours` on that scale, to the whole second. A reading the clocks skip gives the first moment
// after the gap; a reading they repeat, the earlier moment.
QDateTime dateAtCalendarDayHours(double hours, const QDateTime& day);

} // namespace kairu
