/*
 * Gives an event built from its kind alone the payload type that belongs to that kind, so its
 * typed accessor finds a default value instead of null.
 */
#include "app/engine/SessionEvent.h"

namespace kairu {

SessionEvent::Payload SessionEvent::defaultPayload(Kind kind)
{
    switch (kind) {
    case SessionEventKind::initFocus:
        return InitFocusParams{};
    case SessionEventKind::takeRest:
        return TakeRestParams{};
    case SessionEventKind::stopWorking:
        return StopWorkingParams{};
    case SessionEventKind::overrideState:
        return OverrideState{};
    case SessionEventKind::overrideSession:
    // Both kinds share one payload type, so only the kind separates them.
    case SessionEventKind::overrideRest:
        return OverrideTiming{};
    case SessionEventKind::updateActiveSession:
        return UpdateActiveSessionParams{};
    default:
        return std::monostate{};
    }
}

SessionEvent::SessionEvent(Kind kind) : m_kind(kind), m_payload(defaultPayload(kind)) {}

} // namespace kairu
