#pragma once

#include <QLoggingCategory>

namespace kairu {

// The host's own lines ("kairu.widgets"): what it renewed and drew, and how it started.
Q_DECLARE_LOGGING_CATEGORY(widgetHostLog)

} // namespace kairu
