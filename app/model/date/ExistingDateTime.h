#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace kairu {

// A clock time on a day in `zone`: where a clock change skips it, the moment of the change (the first time
// that exists after it), also when the change falls at the very start of the day. Invalid only when the zone
// has no such day.
QDateTime existingDateTime(QDate day, QTime time, const QTimeZone& zone);

} // namespace kairu
