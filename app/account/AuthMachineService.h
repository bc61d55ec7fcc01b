#pragma once

#include "app/account/types/AuthMachineCommand.h"
#include "app/account/types/LoggedInState.h"
#include "platform/defaults/Repository.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class Clock;
class Instrumentable;
class RefreshToken;
class UserDefaults;

// The account states, as the rest of the app tells them apart.
enum class AuthState { loggedOut, loggedInTransition, loggedIn, loggedInExpired };

// The account's persistent state: the user in the standard domain and in the app-group suite, and the two
// tokens in the secret store. Only the account service writes them.
struct AccountRepositories
{
    std::shared_ptr<Repository<User>> defaultsUserRepository;
    std::shared_ptr<Repository<User>> appGroupUserRepository;
    std::shared_ptr<Repository<QString>> accessTokenRepository;
    std::shared_ptr<Repository<QString>> refreshTokenRepository;
};

// The state stored user and tokens stand for: nobody, or both tokens empty, is signed out; exactly one
// empty token is an expired sign-in.
AuthState deriveStateBasedOnLoggedInState(const LoggedInState& state);

// The account state of the whole app and what the shell asks of it. It starts from the stored user and
// tokens; the sign-in flow comes with the account machine, until then the state moves only through
// `setState`, `logout` and the token refresher's outcome, and re-validation reaches no server.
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
                       AccountRepositories repositories, QObject* parent = nullptr);

    AuthState state() const { return m_state; }
    // Announces every assignment.
    void setState(AuthState state);
    // Only the signed-in state counts: an expired sign-in does not.
    bool isLoggedIn() const { return m_state == AuthState::loggedIn; }
    // The address of the signed-in or expired user.
    std::optional<QString> loggedInUserEmail() const;

    // Re-reads the signed-in user from the server (accepted only while signed in).
    void invalidateUser();
    // Refreshes the access token with the stored refresh token, through the app's refresher (joining a
    // refresh in flight). Nothing is sent while no refresh token is stored; a failure is dropped.
    void invalidateAccessToken();
    void setRefreshTokenActor(std::shared_ptr<RefreshToken> refreshTokenActor);
    // `invalidateUser()` at most once in eight hours; the time is stored whether or not it was accepted.
    void invalidateUserDataPeriodically();
    // After a logout: the stored user and tokens are emptied, "LogOut" is recorded and the analytics
    // identity forgotten. The state itself is not touched.
    void reset();
    // Stores user and tokens in the order user, app-group user, access token, refresh token; a failed save
    // does not stop the next.
    void persistUserAndTokens(const LoggedInState& state);

    // The token refresher's outcome. Signed in: the new access token is kept (stored before this returns,
    // so a request retried afterwards carries it), or the sign-in expires (refresh token emptied). In any
    // other state nothing happens.
    void accessTokenRefreshed(const QString& accessToken);
    void accessTokenRefreshFailed();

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
    AccountRepositories m_repositories;
    std::shared_ptr<RefreshToken> m_refreshTokenActor;
    LoggedInState m_loggedInState;
    AuthState m_state = AuthState::loggedOut;
    AppResetHook m_appResetHook;
};

} // namespace kairu
