#pragma once

#include "app/account/AuthManager.h"
#include "app/account/types/AuthMachine.h"
#include "app/model/statemachine/StateMachineService.h"
#include "platform/defaults/Repository.h"
#include "platform/time/ReplyWatchers.h"

#include <QFuture>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class AlertSummonable;
class Clock;
class Instrumentable;
class KairuAuthenticationRepositable;
class NavigationManagable;
class RefreshToken;
class RequestError;
class ToastManagable;
class UserDefaults;

// The account's persistent state: the user in the standard domain and in the app-group suite, and the two
// tokens in the secret store. Only the account service writes them.
struct AccountRepositories
{
    std::shared_ptr<Repository<User>> defaultsUserRepository;
    std::shared_ptr<Repository<User>> appGroupUserRepository;
    std::shared_ptr<Repository<QString>> accessTokenRepository;
    std::shared_ptr<Repository<QString>> refreshTokenRepository;
};

// Where the account service shows what happened and where it takes the user.
struct AccountPresenters
{
    AlertSummonable& alerts;
    NavigationManagable& navigation;
    ToastManagable& toasts;
};

// The account state of the whole app, and everything the account machine asks for: the server's calls,
// storing user and tokens, alerts, toasts, usage analytics and, on logout, the app's data reset. It starts
// from the stored user and tokens. GUI thread only.
class AuthMachineService : public StateMachineService<AuthMachine>,
                           public AuthMachineSendable,
                           public AuthManager
{
    Q_OBJECT

public:
    using AppResetHook = std::function<QFuture<void>()>;
    // Standard-domain key of the last periodic re-validation, seconds since 1970.
    inline static const QString lastInvalidateKey = QStringLiteral("LAST_INVALIDATE_AUTH_DATA");
    static constexpr double revalidationIntervalSecond = 8 * 60 * 60;

    AuthMachineService(KairuAuthenticationRepositable& authService, AccountPresenters presenters,
                       Instrumentable& instr, AccountRepositories repositories, const Clock& clock,
                       std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

    AuthState authState() const { return state().currentCase(); }
    bool isLoggedIn() const override { return state().isLoggedIn(); }
    quint64 signInGeneration() const override { return m_signInGeneration; }

    void send(const AuthMachineCommand& command) override { StateMachineService<AuthMachine>::send(command); }
    // Asks the server to e-mail a code to `email`; the time is taken now for the re-request rule.
    void requestOTP(const QString& email);
    void requestLogin(const QString& password) override;
    // Re-reads the signed-in user from the server (accepted only while signed in).
    void invalidateUser();
    // Refreshes the access token with the stored refresh token, through the app's refresher.
    void invalidateAccessToken();
    void setRefreshTokenActor(std::shared_ptr<RefreshToken> refreshTokenActor);
    // `invalidateUser()` at most once in eight hours; the time is stored whether or not it was accepted.
    void invalidateUserDataPeriodically();
    // After a logout: effects cancelled, the stored user and tokens emptied, "LogOut" recorded and the
    // analytics identity forgotten. The state itself is not touched.
    void reset();
    // Stores user and tokens in the order user, app-group user, access token, refresh token; a failed save
    // does not stop the next.
    void persistUserAndTokens(const LoggedInState& state);

    // The token refresher's outcome. The new access token is stored before this returns, so a request
    // retried afterwards carries it.
    void accessTokenRefreshed(const QString& accessToken);
    void accessTokenRefreshFailed();

    // The app's data reset, run on logout; none at first.
    void setAppResetHook(AppResetHook hook) { m_appResetHook = std::move(hook); }
    bool hasAppResetHook() const { return static_cast<bool>(m_appResetHook); }
    // LOGOUT. The future ends when the logout's work (the reset hook) has; at once when it was refused.
    QFuture<void> logout();
    // Puts the account in `state` without effects, as if it had started there.
    void setState(AuthMachine state) { StateMachineService<AuthMachine>::setState(std::move(state)); }

Q_SIGNALS:
    // Every effect, as its handling starts.
    void effectHandlerPublisher(const kairu::AuthMachineEffect& effect);

protected:
    QFuture<void> effectHandler(const AuthMachineEffect& effect) override;

private:
    QFuture<void> handleLoggedOutEffect(const LoggedOutEffect& effect);
    QFuture<void> handleOTPRequest(const QString& email);
    QFuture<void> handleLoginRequest(const QString& password);
    QFuture<void> handleInvalidateUser();
    QFuture<void> handleDeleteAccount();
    void handleLoginMismatch(const User& stored, const User& incoming);
    void trackUserAnalytics(const std::optional<User>& user);
    void showGenericError(DisplayText title, DisplayText message);
    // A server failure as the text a toast shows: the server's words as written, our own texts looked up.
    static DisplayText failureMessage(const RequestError& error);
    // `handle` runs on this thread with the reply, unless a reset came in between.
    template <typename T, typename Handler> QFuture<void> whenAnswered(QFuture<T> call, Handler handle);

    KairuAuthenticationRepositable& m_authService;
    AccountPresenters m_presenters;
    Instrumentable& m_instr;
    AccountRepositories m_repositories;
    const Clock& m_clock;
    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<RefreshToken> m_refreshTokenActor;
    AppResetHook m_appResetHook;
    // Bumped by `reset()`: a server reply that arrives for work started before it is dropped.
    quint64 m_generation = 0;
    // Counts sign-ins: a move into a live sign-in, or to another user while signed in.
    quint64 m_signInGeneration = 0;
    std::optional<QString> m_signedInUserId;
    // A reply that comes as the service goes reaches nothing.
    ReplyWatchers m_replies{*this};
};

} // namespace kairu
