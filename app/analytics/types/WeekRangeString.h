#pragma once

#include <QDateTime>
#include <QString>

namespace kairu {

// The label of a seven-day week from its first day: "Mar 04 – Mar 10", both ends in the locale's short
// month-and-day form, the last six calendar days after the first.
QString generateWeekRangeString(const QDateTime& date);

} // namespace kairu
