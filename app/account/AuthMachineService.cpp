/*
 * Runs the effects that the account machine asks for and feeds the results back to it as commands.
 * A public call such as requestLogin only sends a command; the machine decides on it, and the
 * resulting effects arrive in effectHandler, which stores, shows, tracks or calls the server.
 * Replies from the authentication service pass through whenAnswered, which drops those that a
 * reset has overtaken, and may then lead to a further send. The first state is derived from the
 * repositories, which persistUserAndTokens and accessTokenRefreshed write afterwards.
 */
#include "app/account/AuthMachineService.h"

#include "Environment/AppConstant.h"
#include "app/account/KairuAuthenticationRepositable.h"
#include "app/account/RefreshToken.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/main/types/NavigationManagable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace kairu {

namespace {

// Takes the repositories as a parameter because the base class needs its first state before
// m_repositories is initialised.
LoggedInState storedLoggedInState(const AccountRepositories& repositories)
{
    return LoggedInState{repositories.defaultsUserRepository->get(),
                         repositories.accessTokenRepository->get(),
                         repositories.refreshTokenRepository->get()};
}

} // namespace

// The generation is copied when the call starts and compared when the reply comes. A call started
// at generation 3 finds 4 after a reset, and its handler does not run.
template <typename T, typename Handler>
QFuture<void> AuthMachineService::whenAnswered(QFuture<T> call, Handler handle)
{
    return m_replies.watch(call,
                           [this, generation = m_generation, handle = std::move(handle)](const T& reply) {
                               if (generation == m_generation)
                                   handle(reply);
                           });
}

AuthMachineService::AuthMachineService(KairuAuthenticationRepositable& authService,
                                       AccountPresenters presenters, Instrumentable& instr,
                                       AccountRepositories repositories, const Clock& clock,
                                       std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : StateMachineService<AuthMachine>(
          AuthMachine::deriveStateBasedOnLoggedInState(storedLoggedInState(repositories)), parent),
      m_authService(authService), m_presenters(presenters), m_instr(instr),
      m_repositories(std::move(repositories)), m_clock(clock), m_defaults(std::move(defaults))
{
    // Read through the member: the constructor's parameter has been moved from by now.
    const User user = m_repositories.defaultsUserRepository->get();
    // The extensions read the app-group copy; it follows the standard domain's user.
    m_repositories.appGroupUserRepository->save(user);
    trackUserAnalytics(user);
    // Seeding the id keeps a session restored from storage from counting as a new sign-in; the
    // count stays 0.
    if (isLoggedIn())
        m_signedInUserId = state().loggedInState().user.id;
    // Connected first, so everyone told of a new state already sees the new count.
    connect(this, &StateMachineServiceBase::stateChanged, this, [this] {
        // Going from no user to user A counts, and so does A to B. A to A, as when only a token
        // changed, does not. Signing out counts nothing but clears the id, so A signing in again
        // counts.
        std::optional<QString> now;
        if (isLoggedIn())
            now = state().loggedInState().user.id;
        if (now && now != m_signedInUserId)
            ++m_signInGeneration;
        m_signedInUserId = std::move(now);
    });
}

void AuthMachineService::requestOTP(const QString& email)
{
    send(AuthMachineCommand::loggedOutMachineCommand(LoggedOutCommand::OTP_REQUEST(email, m_clock.now())));
}

void AuthMachineService::requestLogin(const QString& password)
{
    send(AuthMachineCommand::loggedOutMachineCommand(LoggedOutCommand::PASSWORD_LOGIN_REQUEST(password)));
}

void AuthMachineService::invalidateUser()
{
    send(AuthMachineCommand::input(AuthMachineCommand::Input::INVALIDATE_USER_REQUEST));
}

void AuthMachineService::invalidateAccessToken()
{
    send(AuthMachineCommand::ACCESS_TOKEN_REQUEST(m_repositories.refreshTokenRepository->get()));
}

// Until a refresher is set, an InvalidateAccessToken effect ends at once without a server call.
void AuthMachineService::setRefreshTokenActor(std::shared_ptr<RefreshToken> refreshTokenActor)
{
    m_refreshTokenActor = std::move(refreshTokenActor);
}

void AuthMachineService::invalidateUserDataPeriodically()
{
    const double last = m_defaults->doubleForKey(lastInvalidateKey);
    const double now = double(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
    // With the limit at 28800 seconds, 28799 elapsed returns and 28800 goes on. A clock set back
    // gives a negative value and returns too. NaN needs its own test, since comparing it with the
    // limit is false and would let it through.
    const double elapsed = now - last;
    if (std::isnan(elapsed) || elapsed < revalidationIntervalSecond)
        return;
    invalidateUser();
    m_defaults->setDouble(lastInvalidateKey, now);
}

void AuthMachineService::reset()
{
    // Raised before anything else, so a reply that arrives during the rest of the reset already
    // counts as stale.
    ++m_generation;
    StateMachineServiceBase::reset();
    persistUserAndTokens(LoggedInState{User::emptyUser(), QString(), QString()});
    // The event is tracked before the analytics reset, which forgets the identity it belongs to.
    m_instr.track(UsageInstrumentation::EventName::LogOut);
    m_instr.reset();
}

void AuthMachineService::persistUserAndTokens(const LoggedInState& state)
{
    m_repositories.defaultsUserRepository->save(state.user);
    m_repositories.appGroupUserRepository->save(state.user);
    m_repositories.accessTokenRepository->save(state.accessToken);
    m_repositories.refreshTokenRepository->save(state.refreshToken);
}

// The state is read back straight after the command, so the token is stored only if the machine
// now holds it. A refresh that finishes when nobody is signed in leaves the token store as it is.
void AuthMachineService::accessTokenRefreshed(const QString& accessToken)
{
    send(AuthMachineCommand::ACCESS_TOKEN_SUCCESS(accessToken));
    // The stored token must be the new one before the waiting requests are retried; the machine's own
    // store follows as an effect, too late for them.
    if (state().isLoggedIn() && state().loggedInState().accessToken == accessToken)
        m_repositories.accessTokenRepository->save(accessToken);
}

void AuthMachineService::accessTokenRefreshFailed()
{
    send(AuthMachineCommand::feedback(AuthMachineCommand::Feedback::ACCESS_TOKEN_FAILURE));
}

QFuture<void> AuthMachineService::logout()
{
    // send() returns nothing, so the task list shows whether LOGOUT was accepted. If two tasks
    // were there before and three are there now, the last one is the logout's work; if there are
    // still two, there is nothing to wait for.
    const qsizetype before = tasks().size();
    send(AuthMachineCommand::input(AuthMachineCommand::Input::LOGOUT));
    if (tasks().size() == before)
        return QtFuture::makeReadyFuture();
    return tasks().last();
}

// Effects that wait for the server or the reset hook return that work's future; the others act at
// once and fall through to the ready future at the end. The returned future is what lets logout()
// tell its caller when the work is over.
QFuture<void> AuthMachineService::effectHandler(const AuthMachineEffect& effect)
{
    Q_EMIT effectHandlerPublisher(effect);
    using Kind = AuthMachineEffect::Kind;
    switch (effect.kind) {
    case Kind::LoggedOutEffect:
        return handleLoggedOutEffect(effect.loggedOut);
    // Listeners of the signal above are told of this effect; nothing else is done for it.
    case Kind::LoggedInTransitionEffect:
        break;
    case Kind::LoginMismatch:
        handleLoginMismatch(effect.storedUser, effect.incomingUser);
        break;
    case Kind::InvalidateAccessToken:
        // The refresher reads the stored refresh token itself and reports through the account's actions;
        // its failure needs nothing more here. Without a refresh token there is nothing to ask the server.
        if (m_refreshTokenActor && !m_repositories.refreshTokenRepository->get().isEmpty())
            return m_replies.watch(m_refreshTokenActor->refreshToken(), [](const RefreshToken::Outcome&) {});
        break;
    case Kind::TrackUserAnalytics:
        trackUserAnalytics(effect.user);
        break;
    case Kind::PersistUserAndTokens:
        persistUserAndTokens(effect.state);
        break;
    case Kind::LoginSuccess:
        showGenericError(QStringLiteral("$youre_logged_in"),
                         QStringLiteral("$after_login_app_unresponsive_please_wait"));
        m_presenters.navigation.navigateToActiveMenu(MainMenuSelector::Main());
        break;
    case Kind::InvalidateUser:
        return handleInvalidateUser();
    case Kind::DeleteAccount:
        return handleDeleteAccount();
    case Kind::Logout:
        // The hook is all the work this effect has; with none set, the future is ready at once.
        if (m_appResetHook)
            return m_appResetHook();
        break;
    }
    return QtFuture::makeReadyFuture();
}

// The effect's text field depends on its kind: the e-mail address for OTPRequest, the password for
// LoginRequest.
QFuture<void> AuthMachineService::handleLoggedOutEffect(const LoggedOutEffect& effect)
{
    switch (effect.kind) {
    case LoggedOutEffect::Kind::OTPRequest:
        return handleOTPRequest(effect.text);
    case LoggedOutEffect::Kind::LoginRequest:
        return handleLoginRequest(effect.text);
    case LoggedOutEffect::Kind::ShowToast:
        m_presenters.toasts.add(ToastMessage{std::nullopt, effect.message, {}});
        break;
    }
    return QtFuture::makeReadyFuture();
}

QFuture<void> AuthMachineService::handleOTPRequest(const QString& email)
{
    // Counted when the code is asked for, whatever the server answers.
    m_instr.track(UsageInstrumentation::EventName::RequestPassword);
    return whenAnswered(m_authService.requestLogin(email),
                        [this](const tl::expected<QByteArray, RequestError>& reply) {
                            // The clock is read again, so a success carries the time of the
                            // answer, while the command from requestOTP carried the time of
                            // asking.
                            const auto feedback =
                                reply ? LoggedOutCommand::OTP_REQUEST_SUCCESS(m_clock.now())
                                      : LoggedOutCommand::OTP_REQUEST_FAILURE(failureMessage(reply.error()));
                            send(AuthMachineCommand::loggedOutMachineCommand(feedback));
                        });
}

QFuture<void> AuthMachineService::handleLoginRequest(const QString& password)
{
    return whenAnswered(m_authService.login(password), [this](
                                                           const tl::expected<UserDTO, RequestError>& reply) {
        // Nothing is stored here; the machine gets the reply, and storing is left to the
        // PersistUserAndTokens effect.
        const auto feedback = reply ? LoggedOutCommand::PASSWORD_LOGIN_SUCCESS(*reply)
                                    : LoggedOutCommand::PASSWORD_LOGIN_FAILURE(failureMessage(reply.error()));
        send(AuthMachineCommand::loggedOutMachineCommand(feedback));
    });
}

QFuture<void> AuthMachineService::handleInvalidateUser()
{
    return whenAnswered(m_authService.getUserDetail(), [this](const tl::expected<User, RequestError>& reply) {
        if (reply) {
            send(AuthMachineCommand::INVALIDATE_USER_SUCCESS(*reply));
            return;
        }
        const RequestError& error = reply.error();
        // Only HTTP status 410 (Gone) ends the session. Any other failure, such as a 500 or a lost
        // connection, is ignored without an alert, so the user stays signed in while the server is
        // out of reach.
        if (error.kind() != RequestError::Kind::not200 || error.code() != 410)
            return;
        // The account is gone on the server: say why when it does, then sign out.
        if (const auto& payload = error.serverErrorPayload())
            showGenericError(DisplayText::verbatim(payload->message),
                             DisplayText::verbatim(payload->detail.value_or(QString())));
        send(AuthMachineCommand::input(AuthMachineCommand::Input::LOGOUT));
    });
}

QFuture<void> AuthMachineService::handleDeleteAccount()
{
    return whenAnswered(
        m_authService.requestDeleteAccount(), [this](const tl::expected<QByteArray, RequestError>& reply) {
            // A failure is shown but not reported to the machine, so it changes no state and the
            // user can ask again.
            if (!reply) {
                showGenericError(
                    QStringLiteral("Account delete failed"),
                    QStringLiteral("Server Kairu is down, or you're not online. Try again later."));
                return;
            }
            showGenericError(QStringLiteral("Account deleted"), DisplayText());
            send(AuthMachineCommand::feedback(AuthMachineCommand::Feedback::DELETE_ACCOUNT_SUCCESS));
        });
}

// Only informs: no command is sent and nothing is stored. The incoming address is passed twice
// because the text names it as both %2 and %3.
void AuthMachineService::handleLoginMismatch(const User& stored, const User& incoming)
{
    // One pass over the text, so a "%1" inside an address stays as typed.
    showGenericError(
        QStringLiteral("Invalid user login"),
        LocalizedKey{QStringLiteral("Your device is logged in with %1, but you're trying to get login "
                                    "access for %2. Logout from your expired login account first to "
                                    "get access to %3"),
                     {stored.email, incoming.email, incoming.email}});
}

void AuthMachineService::trackUserAnalytics(const std::optional<User>& user)
{
    // Only the identity needs a user; the edition is set either way.
    if (user)
        m_instr.identify(user->id);
    m_instr.setUserProperty(UserProperty{AppConstant::instrumentationSource()});
}

// All alerts of this class pass through here, good news such as a successful login included.
void AuthMachineService::showGenericError(DisplayText title, DisplayText message)
{
    m_presenters.alerts.displayAlert(AlertType::genericError(std::move(title), std::move(message)));
}

DisplayText AuthMachineService::failureMessage(const RequestError& error)
{
    // Already the words to show: the server's own, or our fixed texts.
    return DisplayText::verbatim(error.localizedDescription());
}

} // namespace kairu
