#pragma once

#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"

namespace kairu {

class SessionStateProvidable;

// After a command of five minutes more or less that happened, its usage event ("minutes" 5) by the machine's
// state after it: the focus event in a session's states, the break event in a break's, none elsewhere.
// `properties` go with it.
void trackFiveMinutes(Instrumentable& instr, const SessionCommandResult& result,
                      const SessionStateProvidable& sessionMachine,
                      UsageInstrumentation::EventName focusEvent, UsageInstrumentation::EventName breakEvent,
                      QVariantMap properties = {});

} // namespace kairu
