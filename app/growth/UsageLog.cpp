#include "app/growth/UsageLog.h"

namespace kairu {

Q_LOGGING_CATEGORY(lcUsage, "kairu.usage", QtInfoMsg)

} // namespace kairu
