#pragma once

#include <QLoggingCategory>

namespace kairu::server {

// "kairu.server": start-up lines at info, one line per request at debug. Never bodies, tokens or codes.
Q_DECLARE_LOGGING_CATEGORY(lcServer)

} // namespace kairu::server
