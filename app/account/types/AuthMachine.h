#pragma once

#include "app/account/types/AuthMachineCommand.h"
#include "app/account/types/LoggedInState.h"
#include "app/account/types/LoginViewState.h"

#include <optional>

namespace kairu {

// The account states, as the rest of the app tells them apart.
enum class AuthState { loggedOut, loggedInTransition, loggedIn, loggedInExpired };

// What the account service is asked to do.
struct AuthMachineEffect
{
    enum class Kind {
        LoggedOutEffect,
        LoggedInTransitionEffect,
        LoginMismatch,
        InvalidateAccessToken,
        TrackUserAnalytics,
        PersistUserAndTokens,
        LoginSuccess,
        InvalidateUser,
        DeleteAccount,
        Logout,
    };

    Kind kind = Kind::Logout;
    kairu::LoggedOutEffect loggedOut;
    kairu::LoggedInTransitionEffect transition = kairu::LoggedInTransitionEffect::MergeWithRemote;
    // LoginMismatch: the expired session's user, then the one who signed in.
    User storedUser;
    User incomingUser;
    // TrackUserAnalytics.
    std::optional<User> user;
    // InvalidateAccessToken.
    QString refreshToken;
    // PersistUserAndTokens.
    LoggedInState state;

    static AuthMachineEffect of(Kind kind)
    {
        AuthMachineEffect e;
        e.kind = kind;
        return e;
    }
    static AuthMachineEffect LoggedOut(kairu::LoggedOutEffect effect);
    static AuthMachineEffect LoggedInTransition(kairu::LoggedInTransitionEffect effect);
    static AuthMachineEffect LoginMismatch(User stored, User incoming);
    static AuthMachineEffect InvalidateAccessToken(QString refreshToken);
    static AuthMachineEffect TrackUserAnalytics(std::optional<User> user);
    static AuthMachineEffect PersistUserAndTokens(LoggedInState state);

    friend bool operator==(const AuthMachineEffect&, const AuthMachineEffect&) = default;
};

// The account of the whole app: signed out (with the sign-in flow), choosing a sync strategy, signed in, or
// signed in with an expired session (with the sign-in flow to renew it). A value with a pure transition.
class AuthMachine : public StateMachine<AuthMachine, AuthMachineCommand, AuthMachineEffect>
{
public:
    using Command = AuthMachineCommand;
    using Effect = AuthMachineEffect;

    AuthMachine() = default;
    static AuthMachine initialState() { return loggedOut(LoggedOutMachine::idle()); }
    static AuthMachine loggedOut(LoggedOutMachine flow);
    static AuthMachine loggedInTransition(LoggedInState state, LoggedInTransitionMachine transition);
    static AuthMachine loggedIn(LoggedInState state);
    static AuthMachine loggedInExpired(LoggedInExpiredState state, LoggedOutMachine flow);

    // The state the app starts in from the stored user and tokens.
    static AuthMachine deriveStateBasedOnLoggedInState(const LoggedInState& state);

    AuthState currentCase() const { return m_case; }
    QString debugName() const;

    // The signed-in state's user and token (signed in or expired).
    std::optional<LoggedInExpiredState> loggedInData() const;
    std::optional<User> loggedInUser() const;
    // The user of a signed-in or expired state, else the empty user.
    User forceUnwrapUser() const;
    bool isExpired() const { return m_case == AuthState::loggedInExpired; }
    // The sign-in flow of the signed-out or expired state.
    std::optional<LoggedOutMachine> loggedOutState() const;
    bool isLoading() const;
    bool otpRequested() const;
    bool isLoggedIn() const { return m_case == AuthState::loggedIn; }
    bool isLoggedOut() const { return m_case == AuthState::loggedOut; }
    // The payloads, meaningful only in the states that carry them.
    const LoggedInState& loggedInState() const { return m_loggedIn; }
    const LoggedInExpiredState& expiredState() const { return m_expired; }
    const LoggedInTransitionMachine& transitionMachine() const { return m_transition; }

    NeedPasswordViewState generateNeedPasswordViewState() const;
    LoggedInOrExpiredViewState generateLoggedInOrExpiredViewState() const;
    LoggedInViewState generateLoggedInViewState() const;
    LoginViewState toLoginViewState() const;

    tl::expected<QList<Effect>, StateMachineError> throwingTransition(const Command& command);

    friend bool operator==(const AuthMachine&, const AuthMachine&) = default;

private:
    tl::expected<QList<Effect>, StateMachineError> handleInput(const Command& command);
    tl::expected<QList<Effect>, StateMachineError> handleFeedback(const Command& command);
    QList<Effect> handleLoggedOutTransition(const LoggedOutCommand& command);
    QList<Effect> handleLoggedInTransition(const LoggedInTransitionCommand& command);
    QList<Effect> handleTransitionFromLoggedOutToLoggedIn(const UserDTO& reply, QList<Effect> leading);

    // Only the payloads of the current case are set; the others stay default so equality is by case.
    AuthState m_case = AuthState::loggedOut;
    LoggedOutMachine m_flow;
    LoggedInState m_loggedIn;
    LoggedInExpiredState m_expired;
    LoggedInTransitionMachine m_transition;
};

} // namespace kairu
