#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QByteArray>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// Writes `event` into the iCalendar file `existing` (empty: a new file): its VEVENT, or for an occurrence its
// RECURRENCE-ID override, is changed or added; every other component stays byte for byte, and the changed
// one keeps what the store does not show (other properties, alarms it already had, times it did not move).
// Times are written in UTC or in a zone the file defines, never floating. A file libical read only in part
// is refused.
// Runs libical: the store's worker only.
tl::expected<QByteArray, QString> icsWithEvent(const QByteArray& existing, const StoreEvent& event,
                                               const QDateTime& stamp);

// The file without one occurrence of the series `uid`: an EXDATE on the series and its override dropped.
tl::expected<QByteArray, QString> icsWithoutOccurrence(const QByteArray& existing, const QString& uid,
                                                       const QString& occurrenceId);

// The file without the event `uid` (its series and every override): every other component stays byte for
// byte. Empty when nothing but time zones would be left, so the file goes.
tl::expected<QByteArray, QString> icsWithoutEvent(const QByteArray& existing, const QString& uid);

} // namespace kairu
