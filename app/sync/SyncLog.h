#pragma once

#include <QLoggingCategory>

namespace kairu {

struct EventSource;

// Diagnostics of the event log and the sync. Its debug lines (every new id, every fetch) are off unless
// QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcSync)

// An event that does not apply to the stores as they are (an unknown record, a stale version, a change that
// does not read): it changes nothing.
void logEventNotApplied(const EventSource& event, const QString& reason);
// An event the store failed to take: "Save individual event error".
void logEventFailed(const EventSource& event, const QString& reason);

} // namespace kairu
