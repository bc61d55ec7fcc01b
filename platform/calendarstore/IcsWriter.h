#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QByteArray>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// Writes `event` into the iCalendar file `existing` (empty: a new file): its VEVENT, or for an occurrence its
// RECURRENCE-ID override, is changed or added; every other component and property of the file is kept.
// Runs libical: the store's worker only.
tl::expected<QByteArray, QString> icsWithEvent(const QByteArray& existing, const StoreEvent& event,
                                               const QDateTime& stamp);

// The file without one occurrence of the series `uid`: an EXDATE on the series and its override dropped.
tl::expected<QByteArray, QString> icsWithoutOccurrence(const QByteArray& existing, const QString& uid,
                                                       const QString& occurrenceId);

} // namespace kairu
