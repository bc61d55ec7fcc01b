/*
 * Holds the table of which event kinds are accepted in which timer state, as a pure function that
 * neither reads nor changes a machine.
 */
#include "app/engine/SessionStateProvidable.h"

namespace kairu {

bool isValidTransition(SessionState state, SessionEventKind event)
{
    using E = SessionEventKind;
    using S = SessionState;
    // `session` also covers paused and ended sessions, and `rest` covers ended breaks, so pausing
    // passes this check even at `session_end`.
    const bool session = isSession(state);
    const bool rest = isRest(state);
    switch (event) {
    case E::initFocus:
        // A break may lead straight into a new focus, but a session in progress, paused or ended
        // may not.
        return state == S::idle || state == S::breathe || rest;
    case E::startFocus:
        return state == S::breathe;
    case E::togglePauseTimer:
        return session;
    case E::incrementTimerByFive:
    case E::decrementTimerByFive:
        return session || rest || state == S::idle;
    case E::stopWorking:
    case E::abandonSession:
        return session || rest || state == S::breathe;
    case E::takeRest:
        return session || state == S::idle;
    case E::recordCurrentAndStartNewSession:
        return state == S::session_end;
    case E::updateActiveSession:
        return session || rest;
    // These kinds are refused in each state, so code that gates an event on this rule cannot pass
    // them on.
    case E::auto_:
    case E::endOnboarding:
    case E::resetOnboarding:
    case E::timerEnds:
    case E::navigateToIdle:
    case E::timeOverflow:
    case E::overflowTimeEstimation:
    case E::overrideState:
    case E::overrideSession:
    case E::overrideRest:
    case E::onboardingNotification:
    case E::onboardingReminder:
        return false;
    }
    return false;
}

} // namespace kairu
