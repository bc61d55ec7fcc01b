#pragma once

#include "app/engine/SessionEvent.h"
#include "app/engine/SessionState.h"

namespace kairu {

// Whether a command's event makes sense in `state`. Only the kind of event counts, never its payload.
bool isValidTransition(SessionState state, SessionEventKind event);
inline bool isValidTransition(SessionState state, const SessionEvent& event)
{
    return isValidTransition(state, event.kind());
}

// Anything that has a current timer state. Every conformer uses the one rule above; callers pass the state
// they check against themselves.
class SessionStateProvidable
{
public:
    virtual ~SessionStateProvidable() = default;
    virtual SessionState state() const = 0;
    bool isValidTransition(SessionState state, const SessionEvent& event) const
    {
        return kairu::isValidTransition(state, event);
    }
};

// Preview double with a state set from outside.
class MockSessionProvider final : public SessionStateProvidable
{
public:
    explicit MockSessionProvider(SessionState state = SessionState::idle) : m_state(state) {}
    SessionState state() const override { return m_state; }
    void setState(SessionState state) { m_state = state; }

private:
    SessionState m_state;
};

} // namespace kairu
