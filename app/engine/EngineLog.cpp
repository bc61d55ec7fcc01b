/*
 * Defines the lcEngine logging category under the name kairu.engine.
 */
#include "app/engine/EngineLog.h"

namespace kairu {

Q_LOGGING_CATEGORY(lcEngine, "kairu.engine")

} // namespace kairu
