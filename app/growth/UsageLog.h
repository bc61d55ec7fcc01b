#pragma once

#include <QLoggingCategory>

namespace kairu {

// The usage sinks' console lines: debug messages, off unless QT_LOGGING_RULES turns "kairu.usage.debug" on.
Q_DECLARE_LOGGING_CATEGORY(lcUsage)

} // namespace kairu
