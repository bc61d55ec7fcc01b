/*
 * Defines the log category; debug messages are off by default.
 */
#include "server/ServerLog.h"

namespace kairu::server {

Q_LOGGING_CATEGORY(lcServer, "kairu.server", QtInfoMsg)

} // namespace kairu::server
