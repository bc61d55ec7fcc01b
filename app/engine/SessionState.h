#pragma once

#include "app/model/LocalizedKey.h"
#include "app/notify/types/BackgroundNoise.h"
#include "platform/codable/EnumText.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The states of the focus and break timer; the machine holds exactly one of them.
enum class SessionState {
    onboarding,
    idle,
    breathe,
    session,
    session_paused,
    session_end,
    session_reflect,
    rest,
    rest_end,
    onboarding_notification,
    onboarding_reminder,
};

KAIRU_ENUM_TEXT(SessionState, {SessionState::onboarding, "onboarding"}, {SessionState::idle, "idle"},
                {SessionState::breathe, "breathe"}, {SessionState::session, "session"},
                {SessionState::session_paused, "session_paused"}, {SessionState::session_end, "session_end"},
                {SessionState::session_reflect, "session_reflect"}, {SessionState::rest, "rest"},
                {SessionState::rest_end, "rest_end"},
                {SessionState::onboarding_notification, "onboarding_notification"},
                {SessionState::onboarding_reminder, "onboarding_reminder"})

// The states in which a focus countdown exists, and those in which a break countdown exists.
const QList<SessionState>& sessionPossibleStates();
const QList<SessionState>& restPossibleStates();

bool isSession(SessionState state);
bool isRest(SessionState state);
bool isRunning(SessionState state);
bool isSessionWithoutPause(SessionState state);
bool isSessionWithBreathe(SessionState state);
bool isSessionWithReflection(SessionState state);
bool isSessionWithReflectionAndBreathe(SessionState state);
bool isSessionOrIdle(SessionState state);
inline bool isSessionEnd(SessionState state)
{
    return state == SessionState::session_end;
}
inline bool isRestEnd(SessionState state)
{
    return state == SessionState::rest_end;
}
inline bool isPaused(SessionState state)
{
    return state == SessionState::session_paused;
}
inline bool isBreahte(SessionState state)
{
    return state == SessionState::breathe;
}
inline bool isSessionReflect(SessionState state)
{
    return state == SessionState::session_reflect;
}
inline bool isIdle(SessionState state)
{
    return state == SessionState::idle;
}
bool isOnboarding(SessionState state);
// The breathing exercise, the reflection and onboarding keep the user on their screen: the menus switch no
// page meanwhile.
bool disableMenuNavigation(SessionState state);

// The translation key of a state; the command layer builds its refusal text from the same key.
LocalizedKey localizedStringResource(SessionState state);
QString localizedString(SessionState state);

std::optional<BackgroundNoise> toBackgroundNoise(SessionState state);

} // namespace kairu
