#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

namespace kairu {

// The local clock's reading of an instant, in the system zone the app's date formatters were made with, to
// the millisecond. Made for views that place thousands of items on each refresh: unlike converting to local
// time through the C library, it reads no zone file per call. A date given in local time is read as it
// stands.
QTime localTimeOfDay(const QDateTime& date);

// The time alone in the short time style of the user's locale, as `localizedStringTime` writes any instant
// whose local clock reads `time`; each minute of the day is formatted once per thread.
QString localizedStringTimeOfDay(QTime time);

} // namespace kairu
