#include "app/sync/SyncLog.h"

namespace kairu {

Q_LOGGING_CATEGORY(lcSync, "kairu.sync", QtInfoMsg)

} // namespace kairu
