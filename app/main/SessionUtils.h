#pragma once

#include "app/engine/SessionState.h"
#include "app/main/types/MainModalType.h"

namespace kairu {

class AppState;
class SessionMachineService;

// Session helpers of the timer screens.
class SessionUtils
{
public:
    SessionUtils() = delete;

    // The modal that corrects the running focus session's (`variant` session) or break's (any other variant)
    // start and planned length: it shows the countdown's values as they are now. Submitting sends the
    // correction straight to the machine, which ignores it in a state that has no such countdown, and closes
    // the modal either way; cancelling only closes it. The machine and the app state outlive the modal.
    static MainModalType getStartDatePopUpType(SessionState variant, SessionMachineService& sessionMachine,
                                               AppState& appState);
};

} // namespace kairu
