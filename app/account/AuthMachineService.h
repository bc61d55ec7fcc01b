#pragma once

#include "app/account/types/AuthMachineCommand.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class Clock;
class Instrumentable;
class UserDefaults;

// The account states, as the rest of the app tells them apart.
enum class AuthState { loggedOut, loggedInTransition, loggedIn, loggedInExpired };

// The account state of the whole app and what the shell asks of it. The account machine, its server calls
// and the stored user and tokens come with the account issue; until then nobody can sign in, the state
// moves only through `setState` and `logout`, and re-validation reaches no server.
class AuthMachineService : public QObject, public AuthMachineSendable
{
    Q_OBJECT
    Q_PROPERTY(kairu::AuthState state READ state NOTIFY stateChanged)

public:
    using AppResetHook = std::function<QFuture<void>()>;
    // Standard-domain key of the last periodic re-validation, seconds since 1970.
    inline static const QString lastInvalidateKey = QStringLiteral("LAST_INVALIDATE_AUTH_DATA");
    static constexpr double revalidationIntervalSecond = 8 * 60 * 60;

    AuthMachineService(Instrumentable& instr, const Clock& clock, std::shared_ptr<UserDefaults> defaults,
                       QObject* parent = nullptr);

    AuthState state() const { return m_state; }
    // Announces every assignment.
    void setState(AuthState state);
    // Only the signed-in state counts: an expired sign-in does not.
    bool isLoggedIn() const { return m_state == AuthState::loggedIn; }
    // The signed-in user's address; nobody signs in before the account issue.
    std::optional<QString> loggedInUserEmail() const { return std::nullopt; }

    // Re-reads the signed-in user from the server (accepted only while signed in).
    void invalidateUser();
    // Refreshes the access token with the stored refresh token.
    void invalidateAccessToken();
    // `invalidateUser()` at most once in eight hours; the time is stored whether or not it was accepted.
    void invalidateUserDataPeriodically();
    // After a logout: the stored user and tokens are emptied (none are stored yet), "LogOut" is recorded
    // and the analytics identity forgotten. The state itself is not touched.
    void reset();

    // The app's data reset, run after a logout; none at first.
    void setAppResetHook(AppResetHook hook) { m_appResetHook = std::move(hook); }
    bool hasAppResetHook() const { return static_cast<bool>(m_appResetHook); }
    // From signed in or expired: logged out, then the reset hook. In any other state nothing happens. The
    // future ends when the hook's work has.
    QFuture<void> logout();
    // LOGOUT signs out as `logout` does.
    void send(const AuthMachineCommand& command) override;

Q_SIGNALS:
    void stateChanged(kairu::AuthState state);

private:
    Instrumentable& m_instr;
    const Clock& m_clock;
    std::shared_ptr<UserDefaults> m_defaults;
    AuthState m_state = AuthState::loggedOut;
    AppResetHook m_appResetHook;
};

} // namespace kairu
