/*
 * Defines the sync log category and its two event messages: an event that does not apply is logged
 * as information, a store failure as a warning.
 */
#include "app/sync/SyncLog.h"

#include "app/sync/types/EventSource.h"

namespace kairu {

Q_LOGGING_CATEGORY(lcSync, "kairu.sync", QtInfoMsg)

void logEventNotApplied(const EventSource& event, const QString& reason)
{
    // noquote prints the texts without quotation marks.
    qCInfo(lcSync).noquote() << "Event" << event.originEventId << event.payload.type()
                             << "does not apply:" << reason;
}

void logEventFailed(const EventSource& event, const QString& reason)
{
    qCWarning(lcSync).noquote() << "Save individual event error:" << event.originEventId
                                << event.payload.type() << reason;
}

} // namespace kairu
