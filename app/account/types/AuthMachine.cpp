/*
 * Holds the account's state and turns each command into a new state and a list of effects for the
 * caller to run; nothing here calls the server. throwingTransition picks a handler by the
 * command's kind, and a command that does not fit the current case gives invalidTransition and
 * leaves the state as it was. The sign-in flow runs nested in the signed-out and expired cases,
 * and its final reply becomes the signed-in state. A change of case replaces the whole value
 * through a factory, so no payload of the former case lingers.
 */
#include "app/account/types/AuthMachine.h"

namespace kairu {

// Like the factories after it, fills only the field that belongs to its kind. The rest stay
// default, so two effects of the same kind compare equal exactly when their payloads do.
AuthMachineEffect AuthMachineEffect::LoggedOut(kairu::LoggedOutEffect effect)
{
    AuthMachineEffect e = of(Kind::LoggedOutEffect);
    e.loggedOut = std::move(effect);
    return e;
}

AuthMachineEffect AuthMachineEffect::LoggedInTransition(kairu::LoggedInTransitionEffect effect)
{
    AuthMachineEffect e = of(Kind::LoggedInTransitionEffect);
    e.transition = effect;
    return e;
}

AuthMachineEffect AuthMachineEffect::LoginMismatch(User stored, User incoming)
{
    AuthMachineEffect e = of(Kind::LoginMismatch);
    e.storedUser = std::move(stored);
    e.incomingUser = std::move(incoming);
    return e;
}

AuthMachineEffect AuthMachineEffect::InvalidateAccessToken(QString refreshToken)
{
    AuthMachineEffect e = of(Kind::InvalidateAccessToken);
    e.refreshToken = std::move(refreshToken);
    return e;
}

AuthMachineEffect AuthMachineEffect::TrackUserAnalytics(std::optional<User> user)
{
    AuthMachineEffect e = of(Kind::TrackUserAnalytics);
    e.user = std::move(user);
    return e;
}

AuthMachineEffect AuthMachineEffect::PersistUserAndTokens(LoggedInState state)
{
    AuthMachineEffect e = of(Kind::PersistUserAndTokens);
    e.state = std::move(state);
    return e;
}

AuthMachine AuthMachine::loggedOut(LoggedOutMachine flow)
{
    AuthMachine m;
    m.m_case = AuthState::loggedOut;
    m.m_flow = std::move(flow);
    return m;
}

// Carries the full signed-in state from the start, so that the end of the transition needs no
// further data to reach loggedIn.
AuthMachine AuthMachine::loggedInTransition(LoggedInState state, LoggedInTransitionMachine transition)
{
    AuthMachine m;
    m.m_case = AuthState::loggedInTransition;
    m.m_loggedIn = std::move(state);
    m.m_transition = transition;
    return m;
}

AuthMachine AuthMachine::loggedIn(LoggedInState state)
{
    AuthMachine m;
    m.m_case = AuthState::loggedIn;
    m.m_loggedIn = std::move(state);
    return m;
}

AuthMachine AuthMachine::loggedInExpired(LoggedInExpiredState state, LoggedOutMachine flow)
{
    AuthMachine m;
    m.m_case = AuthState::loggedInExpired;
    m.m_expired = std::move(state);
    m.m_flow = std::move(flow);
    return m;
}

// Both tokens give a live session and none gives signed out. Exactly one gives an expired session:
// an access token with an empty refresh token, for example, keeps the user but asks for a new
// sign-in.
AuthMachine AuthMachine::deriveStateBasedOnLoggedInState(const LoggedInState& state)
{
    // Without a user the tokens do not count, even when both are present.
    if (state.user == User::emptyUser())
        return initialState();
    const bool hasAccess = !state.accessToken.isEmpty();
    const bool hasRefresh = !state.refreshToken.isEmpty();
    if (hasAccess && hasRefresh)
        return loggedIn(state);
    if (!hasAccess && !hasRefresh)
        return initialState();
    return loggedInExpired(state.toExpiredState(), LoggedOutMachine::idle());
}

QString AuthMachine::debugName() const
{
    switch (m_case) {
    case AuthState::loggedOut:
        return QStringLiteral("loggedOut");
    case AuthState::loggedInTransition:
        return QStringLiteral("loggedInTransition");
    case AuthState::loggedIn:
        return QStringLiteral("loggedIn");
    case AuthState::loggedInExpired:
        return QStringLiteral("loggedInExpired");
    }
    return {};
}

// Empty during loggedInTransition although `m_loggedIn` is set then, so loggedInUser is empty too
// and forceUnwrapUser gives the empty user until the transition ends.
std::optional<LoggedInExpiredState> AuthMachine::loggedInData() const
{
    if (m_case == AuthState::loggedIn)
        return m_loggedIn.toExpiredState();
    if (m_case == AuthState::loggedInExpired)
        return m_expired;
    return std::nullopt;
}

std::optional<User> AuthMachine::loggedInUser() const
{
    if (const auto data = loggedInData())
        return data->user;
    return std::nullopt;
}

User AuthMachine::forceUnwrapUser() const
{
    return loggedInUser().value_or(User::emptyUser());
}

// Empty when signed in or in transition, which makes isLoading and otpRequested false there.
std::optional<LoggedOutMachine> AuthMachine::loggedOutState() const
{
    if (m_case == AuthState::loggedOut || m_case == AuthState::loggedInExpired)
        return m_flow;
    return std::nullopt;
}

bool AuthMachine::isLoading() const
{
    const auto flow = loggedOutState();
    return flow && (flow->currentCase() == LoggedOutMachine::Case::loading ||
                    flow->currentCase() == LoggedOutMachine::Case::otpRequestedLoading);
}

// otpRequestedLoading counts here and in isLoading, so both can be true at once.
bool AuthMachine::otpRequested() const
{
    const auto flow = loggedOutState();
    return flow && (flow->currentCase() == LoggedOutMachine::Case::otpRequested ||
                    flow->currentCase() == LoggedOutMachine::Case::otpRequestedLoading);
}

NeedPasswordViewState AuthMachine::generateNeedPasswordViewState() const
{
    return {isLoading(), otpRequested(), isExpired()};
}

LoggedInOrExpiredViewState AuthMachine::generateLoggedInOrExpiredViewState() const
{
    return {forceUnwrapUser(), isExpired()};
}

LoggedInViewState AuthMachine::generateLoggedInViewState() const
{
    return {forceUnwrapUser()};
}

// Which optional parts are filled depends on the case. An expired session fills both the password
// part and the user part, since its user is known but has to sign in again; the transition fills
// none.
LoginViewState AuthMachine::toLoginViewState() const
{
    switch (m_case) {
    case AuthState::loggedOut:
        return {LoginViewState::Case::loggedOut, generateNeedPasswordViewState(), std::nullopt, std::nullopt};
    case AuthState::loggedInTransition:
        return {LoginViewState::Case::chooseSyncStrategy, std::nullopt, std::nullopt, std::nullopt};
    case AuthState::loggedIn:
        return {LoginViewState::Case::loggedIn, std::nullopt, generateLoggedInOrExpiredViewState(),
                generateLoggedInViewState()};
    case AuthState::loggedInExpired:
        return {LoginViewState::Case::loggedInExpired, generateNeedPasswordViewState(),
                generateLoggedInOrExpiredViewState(), std::nullopt};
    }
    return {};
}

tl::expected<QList<AuthMachineEffect>, StateMachineError>
AuthMachine::throwingTransition(const Command& command)
{
    switch (command.kind) {
    case Command::Kind::input:
        return handleInput(command);
    case Command::Kind::feedback:
        return handleFeedback(command);
    case Command::Kind::loggedOutMachineCommand:
        // The nested machines are guarded here because their handlers return a plain list of
        // effects and have no way to refuse a command.
        if (m_case != AuthState::loggedOut && m_case != AuthState::loggedInExpired)
            break;
        return handleLoggedOutTransition(command.loggedOut);
    case Command::Kind::loggedInTransition:
        if (m_case != AuthState::loggedInTransition)
            break;
        return handleLoggedInTransition(command.transition);
    }
    return tl::unexpected(StateMachineError::invalidTransition);
}

tl::expected<QList<AuthMachineEffect>, StateMachineError> AuthMachine::handleInput(const Command& command)
{
    const bool signedInOrExpired = m_case == AuthState::loggedIn || m_case == AuthState::loggedInExpired;
    switch (command.inputValue) {
    case Command::Input::ACCESS_TOKEN_REQUEST:
        // Accepted in every case and without a change of state; the token comes from the command,
        // not from the session. handleFeedback takes the outcome only while signed in.
        return QList<Effect>{Effect::InvalidateAccessToken(command.token)};
    case Command::Input::INVALIDATE_USER_REQUEST:
        if (m_case != AuthState::loggedIn)
            break;
        return QList<Effect>{Effect::of(Effect::Kind::InvalidateUser)};
    case Command::Input::LOGOUT:
        if (!signedInOrExpired)
            break;
        *this = initialState();
        // The machine is already signed out when the caller gets this effect, so the former user
        // and tokens can no longer be read from it.
        return QList<Effect>{Effect::of(Effect::Kind::Logout)};
    case Command::Input::DELETE_ACCOUNT_REQUEST:
        if (!signedInOrExpired)
            break;
        // The session stays until DELETE_ACCOUNT_SUCCESS arrives, so a deletion that fails leaves
        // the user signed in.
        return QList<Effect>{Effect::of(Effect::Kind::DeleteAccount)};
    }
    return tl::unexpected(StateMachineError::invalidTransition);
}

tl::expected<QList<AuthMachineEffect>, StateMachineError> AuthMachine::handleFeedback(const Command& command)
{
    // Handled ahead of the live-session check below, because an account can be deleted from an
    // expired session too.
    if (command.feedbackValue == Command::Feedback::DELETE_ACCOUNT_SUCCESS) {
        if (m_case != AuthState::loggedIn && m_case != AuthState::loggedInExpired)
            return tl::unexpected(StateMachineError::invalidTransition);
        *this = initialState();
        return QList<Effect>{Effect::of(Effect::Kind::Logout)};
    }
    // The other outcomes concern a live session only: an expired one is left by signing in or out.
    if (m_case != AuthState::loggedIn)
        return tl::unexpected(StateMachineError::invalidTransition);
    // Each outcome changes one field of this copy, and the other fields carry over into the new
    // state.
    LoggedInState next = m_loggedIn;
    switch (command.feedbackValue) {
    case Command::Feedback::INVALIDATE_USER_SUCCESS:
        next.user = command.user;
        *this = loggedIn(next);
        return QList<Effect>{Effect::TrackUserAnalytics(next.user), Effect::PersistUserAndTokens(next)};
    case Command::Feedback::ACCESS_TOKEN_SUCCESS:
        next.accessToken = command.token;
        *this = loggedIn(next);
        return QList<Effect>{Effect::PersistUserAndTokens(next)};
    case Command::Feedback::ACCESS_TOKEN_FAILURE:
        // The access token is kept. As long as it is not empty, the persisted state holds exactly
        // one token, which deriveStateBasedOnLoggedInState turns into an expired session again at
        // the next start.
        next.refreshToken.clear();
        *this = loggedInExpired(next.toExpiredState(), LoggedOutMachine::idle());
        return QList<Effect>{Effect::PersistUserAndTokens(next)};
    case Command::Feedback::DELETE_ACCOUNT_SUCCESS:
        // Answered before the switch; listed so that the switch covers every feedback value.
        break;
    }
    return tl::unexpected(StateMachineError::invalidTransition);
}

QList<AuthMachineEffect> AuthMachine::handleLoggedOutTransition(const LoggedOutCommand& command)
{
    // Advanced on a copy, so a flow in its final case is never stored in `m_flow`: it gives way to
    // an idle flow or to the signed-in state.
    LoggedOutMachine flow = m_flow;
    QList<Effect> effects;
    for (const LoggedOutEffect& effect : flow.transition(command))
        effects.append(Effect::LoggedOut(effect));
    if (flow.currentCase() != LoggedOutMachine::Case::final_) {
        m_flow = flow;
        return effects;
    }
    // Taken from the local `flow`, not from `m_flow`, so it stays valid when `*this` is replaced
    // during the sign-in.
    const UserDTO& reply = flow.reply();
    // The emails are compared exactly, so a difference in letter case alone counts as another
    // account. From signed out there is no stored user to compare with, and any reply is accepted.
    if (m_case == AuthState::loggedInExpired && reply.email != m_expired.user.email) {
        // Another account may not take over an expired session: it stays, and the sign-in starts over.
        const User stored = m_expired.user;
        m_flow = LoggedOutMachine::idle();
        // Only the mismatch is returned; the effects gathered from the flow above are left out.
        return {Effect::LoginMismatch(stored, reply.toUser())};
    }
    return handleTransitionFromLoggedOutToLoggedIn(reply, effects);
}

QList<AuthMachineEffect> AuthMachine::handleLoggedInTransition(const LoggedInTransitionCommand& command)
{
    QList<Effect> effects;
    for (const LoggedInTransitionEffect effect : m_transition.transition(command))
        effects.append(Effect::LoggedInTransition(effect));
    // loggedIn takes its argument by value, so `m_loggedIn` is copied before the assignment
    // overwrites it. The finished transition is reset to its default along the way.
    if (m_transition.currentCase() == LoggedInTransitionMachine::Case::final_)
        *this = loggedIn(m_loggedIn);
    return effects;
}

// Goes straight to loggedIn, from signed out and expired alike. The flow's own effects come first
// in the list, then the success, the storing and the analytics.
QList<AuthMachineEffect> AuthMachine::handleTransitionFromLoggedOutToLoggedIn(const UserDTO& reply,
                                                                              QList<Effect> leading)
{
    const LoggedInState state = reply.toLoggedInState();
    *this = loggedIn(state);
    leading.append(Effect::of(Effect::Kind::LoginSuccess));
    leading.append(Effect::PersistUserAndTokens(state));
    leading.append(Effect::TrackUserAnalytics(state.user));
    return leading;
}

} // namespace kairu
