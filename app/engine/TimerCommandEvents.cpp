/*
 * Reports a five-minute change of the timer as a usage event, choosing between two event names by
 * the state the machine is in afterwards.
 */
#include "app/engine/TimerCommandEvents.h"

#include "app/engine/SessionStateProvidable.h"

namespace kairu {

void trackFiveMinutes(Instrumentable& instr, const SessionCommandResult& result,
                      const SessionStateProvidable& sessionMachine,
                      UsageInstrumentation::EventName focusEvent, UsageInstrumentation::EventName breakEvent,
                      QVariantMap properties)
{
    if (!result)
        return;
    // Replaces a "minutes" the caller may have put in; a decrease is reported as 5 too, so the
    // event name must tell the direction.
    properties.insert(QStringLiteral("minutes"), 5);
    const QVariantMap& minutes = properties;
    using S = SessionState;
    switch (sessionMachine.state()) {
    case S::session:
    case S::session_paused:
    case S::session_end:
    case S::session_reflect:
        instr.track(focusEvent, minutes);
        return;
    case S::rest:
    case S::rest_end:
        instr.track(breakEvent, minutes);
        return;
    default:
        return;
    }
}

} // namespace kairu
