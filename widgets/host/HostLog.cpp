/*
 * Defines the logging category that the widget host's lines go to.
 */
#include "widgets/host/HostLog.h"

namespace kairu {

Q_LOGGING_CATEGORY(widgetHostLog, "kairu.widgets")

} // namespace kairu
