#include "app/account/AuthMachineService.h"

#include "app/account/RefreshToken.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace kairu {

AuthState deriveStateBasedOnLoggedInState(const LoggedInState& state)
{
    if (state.user == User::emptyUser())
        return AuthState::loggedOut;
    const bool hasAccess = !state.accessToken.isEmpty();
    const bool hasRefresh = !state.refreshToken.isEmpty();
    if (hasAccess && hasRefresh)
        return AuthState::loggedIn;
    if (!hasAccess && !hasRefresh)
        return AuthState::loggedOut;
    return AuthState::loggedInExpired;
}

AuthMachineService::AuthMachineService(Instrumentable& instr, const Clock& clock,
                                       std::shared_ptr<UserDefaults> defaults,
                                       AccountRepositories repositories, QObject* parent)
    : QObject(parent), m_instr(instr), m_clock(clock), m_defaults(std::move(defaults)),
      m_repositories(std::move(repositories))
{
    m_loggedInState = LoggedInState{m_repositories.defaultsUserRepository->get(),
                                    m_repositories.accessTokenRepository->get(),
                                    m_repositories.refreshTokenRepository->get()};
    // The extensions read the app-group copy; it follows the standard domain's user.
    m_repositories.appGroupUserRepository->save(m_loggedInState.user);
    m_state = deriveStateBasedOnLoggedInState(m_loggedInState);
}

std::optional<QString> AuthMachineService::loggedInUserEmail() const
{
    if (m_state != AuthState::loggedIn && m_state != AuthState::loggedInExpired)
        return std::nullopt;
    return m_loggedInState.user.email;
}

void AuthMachineService::persistUserAndTokens(const LoggedInState& state)
{
    m_loggedInState = state;
    m_repositories.defaultsUserRepository->save(state.user);
    m_repositories.appGroupUserRepository->save(state.user);
    m_repositories.accessTokenRepository->save(state.accessToken);
    m_repositories.refreshTokenRepository->save(state.refreshToken);
}

void AuthMachineService::accessTokenRefreshed(const QString& accessToken)
{
    if (m_state != AuthState::loggedIn)
        return;
    LoggedInState refreshed = m_loggedInState;
    refreshed.accessToken = accessToken;
    persistUserAndTokens(refreshed);
}

void AuthMachineService::accessTokenRefreshFailed()
{
    if (m_state != AuthState::loggedIn)
        return;
    LoggedInState expired = m_loggedInState;
    expired.refreshToken.clear();
    persistUserAndTokens(expired);
    setState(AuthState::loggedInExpired);
}

void AuthMachineService::setState(AuthState state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
}

void AuthMachineService::invalidateUser()
{
    // Accepted only while signed in; the user's details are read from the server with the account issue.
}

void AuthMachineService::invalidateAccessToken()
{
    if (!m_refreshTokenActor || m_repositories.refreshTokenRepository->get().isEmpty())
        return;
    m_refreshTokenActor->refreshToken();
}

void AuthMachineService::setRefreshTokenActor(std::shared_ptr<RefreshToken> refreshTokenActor)
{
    m_refreshTokenActor = std::move(refreshTokenActor);
}

void AuthMachineService::invalidateUserDataPeriodically()
{
    const double last = m_defaults->doubleForKey(lastInvalidateKey);
    const double now = double(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
    const double elapsed = now - last;
    if (std::isnan(elapsed) || elapsed < revalidationIntervalSecond)
        return;
    invalidateUser();
    m_defaults->setDouble(lastInvalidateKey, now);
}

void AuthMachineService::reset()
{
    persistUserAndTokens(LoggedInState{User::emptyUser(), QString(), QString()});
    m_instr.track(UsageInstrumentation::EventName::LogOut);
    m_instr.reset();
}

QFuture<void> AuthMachineService::logout()
{
    if (m_state != AuthState::loggedIn && m_state != AuthState::loggedInExpired)
        return QtFuture::makeReadyFuture();
    setState(AuthState::loggedOut);
    if (!m_appResetHook)
        return QtFuture::makeReadyFuture();
    return m_appResetHook();
}

void AuthMachineService::send(const AuthMachineCommand& command)
{
    switch (command.inputValue) {
    case AuthMachineCommand::Input::LOGOUT:
        logout();
        break;
    }
}

} // namespace kairu
