/*
 * Sorts the timer states into overlapping groups and maps them to translation keys and background
 * noise. The broader session predicates build on isSession(), which searches a static list, so
 * adding a state to that list also changes the predicates layered on top. Text takes a path of its
 * own: a state selects a key, the key is wrapped as a localized resource, and the text is resolved
 * from that.
 */
#include "app/engine/SessionState.h"

#include "app/model/Localization.h"

namespace kairu {

const QList<SessionState>& sessionPossibleStates()
{
    // A paused or ended session still belongs to the group; breathing and reflection do not. The
    // list is static, so the returned reference stays valid after the call.
    static const QList<SessionState> states{SessionState::session, SessionState::session_end,
                                            SessionState::session_paused};
    return states;
}

const QList<SessionState>& restPossibleStates()
{
    static const QList<SessionState> states{SessionState::rest, SessionState::rest_end};
    return states;
}

bool isSession(SessionState state)
{
    return sessionPossibleStates().contains(state);
}

bool isRest(SessionState state)
{
    return restPossibleStates().contains(state);
}

bool isRunning(SessionState state)
{
    // Paused and ended countdowns count as running too. Breathing, reflection, idle and the
    // onboarding states do not.
    return isSession(state) || isRest(state);
}

bool isSessionWithoutPause(SessionState state)
{
    // Leaves `session` and `session_end`; an ended session still passes.
    return isSession(state) && state != SessionState::session_paused;
}

bool isSessionWithBreathe(SessionState state)
{
    return state == SessionState::breathe || isSession(state);
}

bool isSessionWithReflection(SessionState state)
{
    return state == SessionState::session_reflect || isSession(state);
}

bool isSessionWithReflectionAndBreathe(SessionState state)
{
    // The widest session group: breathing, the session itself, its pause, its end and the
    // reflection.
    return state == SessionState::breathe || isSessionWithReflection(state);
}

bool isSessionOrIdle(SessionState state)
{
    return state == SessionState::idle || isSession(state);
}

bool isOnboarding(SessionState state)
{
    return state == SessionState::onboarding || state == SessionState::onboarding_notification ||
           state == SessionState::onboarding_reminder;
}

bool disableMenuNavigation(SessionState state)
{
    // Narrower than isOnboarding(): the notification and reminder steps return false here.
    return state == SessionState::breathe || state == SessionState::session_reflect ||
           state == SessionState::onboarding;
}

namespace {

QString rawStringKey(SessionState state)
{
    // States may share a key, so the key cannot be turned back into a state: breathing and
    // reflection both read as a session.
    switch (state) {
    case SessionState::onboarding:
    case SessionState::idle:
        return QStringLiteral("$no_timer_running");
    case SessionState::breathe:
    case SessionState::session:
    case SessionState::session_reflect:
        return QStringLiteral("$session");
    case SessionState::session_paused:
        return QStringLiteral("$session_paused");
    case SessionState::session_end:
        return QStringLiteral("$session_ended");
    case SessionState::rest:
        return QStringLiteral("$break");
    case SessionState::rest_end:
        return QStringLiteral("$break_ended");
    case SessionState::onboarding_notification:
        return QStringLiteral("$notification_onboarding");
    case SessionState::onboarding_reminder:
        return QStringLiteral("$notification_reminder");
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

} // namespace

LocalizedKey localizedStringResource(SessionState state)
{
    return LocalizedKey{rawStringKey(state), {}};
}

QString localizedString(SessionState state)
{
    return localizedStringResource(state).text();
}

std::optional<BackgroundNoise> toBackgroundNoise(SessionState state)
{
    // A pause yields no noise, as do idle, reflection and onboarding. Because of the default
    // label, a newly added state also gets none without a compiler warning.
    switch (state) {
    case SessionState::breathe:
    case SessionState::session:
        return BackgroundNoise::session;
    case SessionState::session_end:
        return BackgroundNoise::session_end;
    case SessionState::rest:
        return BackgroundNoise::rest;
    case SessionState::rest_end:
        return BackgroundNoise::rest_end;
    default:
        return std::nullopt;
    }
}

} // namespace kairu
