#pragma once

#include <QLoggingCategory>

namespace kairu {

// Diagnostics of the event log and the sync. Its debug lines (every new id, every fetch) are off unless
// QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcSync)

} // namespace kairu
