#pragma once

#include "app/engine/SessionEvent.h"

namespace kairu {

// The session machine as its callers see it: every command of the timer screens, menu bar, shortcuts and
// automation ends in one event. The machine implements this together with `SessionStateProvidable`.
class SessionMachineServiceable
{
public:
    virtual ~SessionMachineServiceable() = default;
    virtual void event(const SessionEvent& event) = 0;
};

} // namespace kairu
