#include "app/account/AuthMachineService.h"

#include "app/growth/types/Instrumentable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace kairu {

AuthMachineService::AuthMachineService(Instrumentable& instr, const Clock& clock,
                                       std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), m_instr(instr), m_clock(clock), m_defaults(std::move(defaults))
{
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
    // The token refresh comes with the account issue's HTTP client.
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
