/*
 * Runs the account service with the real network client against a server on the loopback
 * interface, and checks state, stored data, alerts and instrumentation together. The fixture holds
 * server, client, stores and service. A test usually stores an account first, then calls start,
 * which builds the service from what is stored and wires the token refresh, then triggers an
 * action and lets settle wait for the replies. Client and server have separate manual clocks:
 * moving the server's makes tokens expire, moving the fixture's governs the periodic re-read.
 * Storage is temporary, with tokens held in memory.
 */
#include "AccountPresentersSpy.h"
#include "app/account/AuthMachineService.h"
#include "app/account/KairuAuthenticationAPIRepository.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/RefreshTokenActor.h"
#include "app/account/types/StoredAccount.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/ServerTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

// Lets the spy keep the signal's argument as a QVariant and effectKinds read it back as an effect.
Q_DECLARE_METATYPE(kairu::AuthMachineEffect)

namespace {

using EffectKind = AuthMachineEffect::Kind;

// The app's account as the composition root builds it, over the real client, against a loopback server.
// The client's logged-in flag follows the state, as the app wires it.
struct AccountFixture
{
    // The client needs the port of a server that already exists, and the scheduler needs the
    // clock. Members are initialised in the order of their declaration, not of this list, so the
    // two have to agree.
    AccountFixture()
        : scheduler(clock),
          client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort())), scheduler),
          authentication(client), http(server.httpPort())
    {
        // Tokens go to a store in memory instead of the platform's. It is set through a free
        // function and not kept in the fixture, so it must be in place before the token
        // repositories are used.
        setAccountSecretStore(SecretStore::inMemory());
        // Two files stand for the app's own settings and those shared with the app group. Both
        // vanish with the temporary folder.
        standard = std::make_shared<UserDefaults>(folder.filePath(u"standard.json"_qs));
        suite = std::make_shared<UserDefaults>(folder.filePath(u"group.json"_qs));
    }

    // The user is stored twice, in the app's settings and in the app group, while the tokens go
    // through the secret store.
    AccountRepositories repositories() const
    {
        return AccountRepositories{
            defaultsUserRepository(standard),
            std::make_shared<UserDefaultsRepository<User>>(u"User"_qs, User::emptyUser(), suite),
            accessTokenRepository(), refreshTokenRepository()};
    }

    // Starts the service from what is stored now.
    AuthMachineService& start()
    {
        // The service takes its first state from the repositories, so whatever a test wants to
        // find at start must be saved before this.
        service = std::make_unique<AuthMachineService>(authentication, shown.presenters(), instr,
                                                       repositories(), clock, standard);
        AuthMachineService* account = service.get();
        // Called once by hand for the state the service starts with, and from then on for each
        // stateChanged. Without the direct call a stored session would leave the client thinking
        // that nobody is logged in.
        const auto gate = [this, account] { client.setIsLoggedIn(account->isLoggedIn()); };
        gate();
        QObject::connect(account, &AuthMachineService::stateChanged, account, gate);
        // Client and service share one refresher. It reports a new token or a failure back to the
        // service, which is how a refresh made for some network call ends up changing the
        // account's state.
        auto refresher =
            makeRefreshTokenActor(authentication, refreshTokenRepository(),
                                  {[account](const QString& token) { account->accessTokenRefreshed(token); },
                                   [account] { account->accessTokenRefreshFailed(); }});
        client.setRefreshTokenActor(refresher);
        account->setRefreshTokenActor(refresher);
        // The spy is attached last, so it records the effects of what the test does and none from
        // the construction of the service.
        effects = std::make_unique<QSignalSpy>(account, &AuthMachineService::effectHandlerPublisher);
        return *account;
    }

    // A device signed in on the server, stored as the app stores it.
    srv::Device storeSignedIn(const QString& email)
    {
        // Signs in over HTTP, past the service, so the tokens are ones the server really issued.
        // If that fails the result is an empty device, and nothing is stored.
        const auto device = srv::signIn(http, server.outboxPath(), email);
        if (!device)
            return {};
        defaultsUserRepository(standard)->save(User{device->userId, device->email, std::nullopt});
        accessTokenRepository()->save(device->accessToken);
        refreshTokenRepository()->save(device->refreshToken);
        return *device;
    }

    // Waits until every effect started so far, and what its reply sent, has run.
    void settle()
    {
        // A reply can send a command that starts another effect, so the list of running tasks is
        // polled until it is empty. A timeout fails the test but returns from this function only,
        // so the caller goes on to its next line.
        QTRY_VERIFY_WITH_TIMEOUT(service->tasks().isEmpty(), 20'000);
        QCoreApplication::processEvents();
    }

    // Gives the effects in the order they were emitted, which lets a test check a sequence as well
    // as a count.
    QList<EffectKind> effectKinds() const
    {
        QList<EffectKind> kinds;
        for (const QList<QVariant>& call : *effects)
            kinds.append(call.first().value<AuthMachineEffect>().kind);
        return kinds;
    }

    User storedUser() const { return defaultsUserRepository(standard)->get(); }
    User appGroupUser() const
    {
        return UserDefaultsRepository<User>(u"User"_qs, User::emptyUser(), suite).get();
    }

    // The order of these members matters. They are destroyed from the bottom up, so the spy and
    // the service go before the client, the stores and the server they use.
    srv::ServerHarness server;
    QTemporaryDir folder;
    ManualClock clock;
    ManualScheduler scheduler;
    KairuNetworkManager client;
    KairuAuthenticationAPIRepository authentication;
    srv::HttpClient http;
    std::shared_ptr<UserDefaults> standard;
    std::shared_ptr<UserDefaults> suite;
    RecordingInstrumentation instr;
    AccountPresentersSpy shown;
    std::unique_ptr<AuthMachineService> service;
    std::unique_ptr<QSignalSpy> effects;
};

// Signs in through the service with the code the server e-mailed.
void signInWithCode(AccountFixture& f, const QString& email)
{
    // The code is in the outbox only once the request has been answered, hence the settle before
    // it is read. The service must have been started already.
    f.service->requestOTP(email);
    f.settle();
    f.service->requestLogin(srv::lastCode(f.server.outboxPath(), email));
    f.settle();
}

} // namespace

// Tests build their own fixture, with a server, folder and clocks of its own, and first check that
// the server came up, so a failed start shows as such and not as a wrong state.
class TestAuthMachineService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsFromStoredAccount();
    void signInWithCodeFromOutbox();
    void refreshKeepsTheSession();
    void expiryAfterFailedRefresh();
    void signInAgainWhileExpired_data();
    void signInAgainWhileExpired();
    void goneAccountSignsOut();
    void deleteAccount_data();
    void deleteAccount();
    void logoutRunsResetHook();
    void revalidatesAtMostEveryEightHours();
    void lateReplyIsDropped();
    void signInGenerationCountsSignIns();
};

// A stored user with both tokens starts signed in, copied to the app group and identified.
void TestAuthMachineService::startsFromStoredAccount()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    {
        // With nothing stored the service starts signed out. Instrumentation is still told once,
        // with an empty id.
        AccountFixture empty;
        empty.start();
        QCOMPARE(empty.service->authState(), AuthState::loggedOut);
        QCOMPARE(empty.instr.identities, QStringList{QString()});
        QCOMPARE(empty.instr.userProperties.size(), 1);
    }
    const srv::Device device = f.storeSignedIn(u"ada@example.com"_qs);
    // An empty id means that the sign-in on the server failed. Without this check the test would
    // go on with no account stored.
    QVERIFY(!device.userId.isEmpty());
    AuthMachineService& account = f.start();
    QCOMPARE(account.authState(), AuthState::loggedIn);
    QVERIFY(f.client.isLoggedIn());
    // Only the app's own settings were filled before the start, so finding the user in the app
    // group shows that the service copied it there.
    QCOMPARE(f.appGroupUser().id, device.userId);
    QCOMPARE(f.instr.identities, QStringList{device.userId});
}

void TestAuthMachineService::signInWithCodeFromOutbox()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    AuthMachineService& account = f.start();
    const QString email = u"ada@example.com"_qs;

    account.requestOTP(email);
    f.settle();
    // The state moves on when the server's answer has been handled, which is why it is checked
    // after settling.
    QVERIFY(account.state().otpRequested());
    QCOMPARE(f.shown.toasts, QList<DisplayText>{u"$check_your_email"_qs});
    QVERIFY(f.instr.events.last().first == UsageInstrumentation::EventName::RequestPassword);

    // A wrong code: the server's words, shown as written, and the code can be typed again.
    account.requestLogin(u"WRONGCODE1"_qs);
    f.settle();
    QCOMPARE(f.shown.toasts.size(), 2);
    QVERIFY(f.shown.toasts.last().isVerbatim());
    // Not loading but still waiting for a code: the failed login put the flow back where it was
    // before the attempt.
    QVERIFY(account.state().otpRequested() && !account.state().isLoading());

    // The code that was mailed at first is still good after the wrong attempt, with no new
    // request.
    account.requestLogin(srv::lastCode(f.server.outboxPath(), email));
    f.settle();
    QCOMPARE(account.authState(), AuthState::loggedIn);
    QVERIFY(f.client.isLoggedIn());
    const LoggedInState signedIn = account.state().loggedInState();
    QCOMPARE(signedIn.user.email, email);
    // After a sign-in, memory, settings, app group and secret store must agree. Otherwise a
    // restart would come up with a different account than the one shown.
    QCOMPARE(f.storedUser(), signedIn.user);
    QCOMPARE(f.appGroupUser(), signedIn.user);
    QCOMPARE(accessTokenRepository()->get(), signedIn.accessToken);
    QCOMPARE(refreshTokenRepository()->get(), signedIn.refreshToken);
    QCOMPARE(f.shown.alerts.size(), 1);
    QCOMPARE(f.shown.alerts.last().title().source(), u"$youre_logged_in"_qs);
    QCOMPARE(f.shown.alerts.last().description()->source(), u"$after_login_app_unresponsive_please_wait"_qs);
    QCOMPARE(f.shown.menus, QList{MainMenuSelector::Main()});
    QCOMPARE(f.instr.identities.last(), signedIn.user.id);
    // The requests before it were recorded as well, so only the last three effects are compared.
    // They are the ones the sign-in itself gives, in the order the state machine lists them.
    const QList<EffectKind> tail = f.effectKinds().mid(f.effectKinds().size() - 3);
    QCOMPARE(tail, (QList{EffectKind::LoginSuccess, EffectKind::PersistUserAndTokens,
                          EffectKind::TrackUserAnalytics}));

    // The client now reaches what needs a signed-in user.
    const auto detail = f.authentication.getUserDetail();
    // The call runs asynchronously, so its result may be read only once the future has finished.
    QTRY_VERIFY(detail.isFinished());
    QVERIFY(detail.result().has_value());
}

// An expired access token is refreshed on the way: the retried call carries the new token, which the
// account keeps and stores.
void TestAuthMachineService::refreshKeepsTheSession()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    const srv::Device device = f.storeSignedIn(u"grace@example.com"_qs);
    AuthMachineService& account = f.start();
    // Moves the server's clock to one second past the token's lifetime, in milliseconds. The
    // server then refuses the token while the client still believes in it, which is what sets off
    // a refresh.
    f.server.clock.advance(qint64(f.server.settings.accessTokenLifetime.count() + 1) * 1000);

    // This one call goes through the whole chain: the read is refused, the token is refreshed, the
    // read is repeated, and its answer updates the user.
    account.invalidateUser();
    f.settle();
    QCOMPARE(account.authState(), AuthState::loggedIn);
    const QString renewed = account.state().loggedInState().accessToken;
    QVERIFY(renewed != device.accessToken);
    QCOMPARE(accessTokenRepository()->get(), renewed);
    // A refresh brings a new access token and leaves the refresh token as it was.
    QCOMPARE(refreshTokenRepository()->get(), device.refreshToken);
    // The user was read with the new token and stored again.
    QCOMPARE(f.effectKinds().count(EffectKind::TrackUserAnalytics), 1);
    QCOMPARE(f.storedUser().id, device.userId);
}

// A refresh the server refuses expires the sign-in: user and access token stay stored, the refresh token
// goes, and a restart comes back expired.
void TestAuthMachineService::expiryAfterFailedRefresh()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    const srv::Device device = f.storeSignedIn(u"grace@example.com"_qs);
    // Replaced before the start and not empty, so the service still comes up signed in. That the
    // token is useless shows only when the server is asked.
    refreshTokenRepository()->save(u"not-a-refresh-token"_qs);
    AuthMachineService& account = f.start();
    QCOMPARE(account.authState(), AuthState::loggedIn);
    f.server.clock.advance(qint64(f.server.settings.accessTokenLifetime.count() + 1) * 1000);

    account.invalidateUser();
    // Waits for the state itself first, then lets the storing that follows from it finish before
    // the stores are read.
    QTRY_COMPARE_WITH_TIMEOUT(account.authState(), AuthState::loggedInExpired, 20'000);
    f.settle();
    QVERIFY(!f.client.isLoggedIn());
    QCOMPARE(f.storedUser().id, device.userId);
    // The outdated access token is kept on purpose of the next start: user and access token
    // without a refresh token are what marks the session as expired.
    QCOMPARE(accessTokenRepository()->get(), device.accessToken);
    QCOMPARE(refreshTokenRepository()->get(), QString());

    // A second service over the same stores plays the restart. It is not wired to the client, as
    // only the state it derives is of interest.
    AuthMachineService restarted(f.authentication, f.shown.presenters(), f.instr, f.repositories(), f.clock,
                                 f.standard);
    QVERIFY(restarted.state() ==
            AuthMachine::loggedInExpired({f.storedUser(), device.accessToken}, LoggedOutMachine::idle()));
}

void TestAuthMachineService::signInAgainWhileExpired_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<AuthState>("after");
    QTest::addColumn<bool>("mismatch");
    QTest::newRow("same address") << u"ada@example.com"_qs << AuthState::loggedIn << false;
    // If the address were put into the text by repeated calls of QString::arg, the %1 inside it
    // would be taken for a placeholder. The expected alert must show the address unharmed.
    QTest::newRow("another address, with a %1 in it")
        << u"g%1race@example.com"_qs << AuthState::loggedInExpired << true;
}

void TestAuthMachineService::signInAgainWhileExpired()
{
    QFETCH(QString, email);
    QFETCH(AuthState, after);
    QFETCH(bool, mismatch);
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    const srv::Device device = f.storeSignedIn(u"ada@example.com"_qs);
    // An empty refresh token next to a user and an access token makes the service start expired
    // without any refusal from the server.
    refreshTokenRepository()->save(QString());
    AuthMachineService& account = f.start();
    QCOMPARE(account.authState(), AuthState::loggedInExpired);

    signInWithCode(f, email);
    QCOMPARE(account.authState(), after);
    if (mismatch) {
        QCOMPARE(
            f.shown.alertTexts().last(),
            u"Invalid user login / Your device is logged in with ada@example.com, but you're trying to get "
            "login access for g%1race@example.com. Logout from your expired login account first to get "
            "access to g%1race@example.com"_qs);
        // The expired session is kept as it was, and the sign-in starts over.
        QCOMPARE(f.storedUser().id, device.userId);
        // The server did issue tokens for the other address. An empty refresh token here shows
        // that they were not stored.
        QCOMPARE(refreshTokenRepository()->get(), QString());
        QVERIFY(account.state().loggedOutState() == LoggedOutMachine::idle());
    } else {
        // The same user is back, but with a new session: a refresh token exists again and the
        // access token differs from the expired one.
        QCOMPARE(f.storedUser().id, device.userId);
        QVERIFY(!refreshTokenRepository()->get().isEmpty());
        QVERIFY(accessTokenRepository()->get() != device.accessToken);
    }
}

// An account deleted elsewhere answers 410: its message and detail as written, then a sign-out.
void TestAuthMachineService::goneAccountSignsOut()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    const srv::Device device = f.storeSignedIn(u"alan@example.com"_qs);
    AuthMachineService& account = f.start();
    int resets = 0;
    // The service hands the clearing of stored data to this hook, so a test that expects empty
    // stores has to call reset in it.
    account.setAppResetHook([&] {
        ++resets;
        account.reset();
        return QtFuture::makeReadyFuture();
    });
    // Deletes the account with a direct request, so the service knows nothing of it until its next
    // call is answered with 410.
    QCOMPARE(f.http.get(u"/v1/user/delete"_qs, device.accessToken).status, 200);

    account.invalidateUser();
    QTRY_COMPARE_WITH_TIMEOUT(account.authState(), AuthState::loggedOut, 20'000);
    f.settle();
    QCOMPARE(resets, 1);
    // One alert and one reset, although the refusal reaches the service through a call it made for
    // another reason.
    QCOMPARE(f.shown.alerts.size(), 1);
    QVERIFY(f.shown.alerts.first().title().isVerbatim());
    QCOMPARE(f.shown.alertTexts(), QStringList{u"Account deleted / This account no longer exists"_qs});
    QCOMPARE(f.storedUser(), User::emptyUser());
    QCOMPARE(accessTokenRepository()->get(), QString());
}

void TestAuthMachineService::deleteAccount_data()
{
    QTest::addColumn<bool>("validToken");
    QTest::addColumn<AuthState>("after");
    QTest::addColumn<QString>("alert");
    // The alert texts join title and description with a slash. The server's message has no
    // description here, so the expected text ends right after it.
    QTest::newRow("deleted") << true << AuthState::loggedOut << u"Account deleted / "_qs;
    QTest::newRow("refused")
        << false << AuthState::loggedIn
        << u"Account delete failed / Server Kairu is down, or you're not online. Try again later."_qs;
}

void TestAuthMachineService::deleteAccount()
{
    QFETCH(bool, validToken);
    QFETCH(AuthState, after);
    QFETCH(QString, alert);
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    const srv::Device device = f.storeSignedIn(u"ada@example.com"_qs);
    // The session still looks complete and starts signed in, but the server doesn't know its
    // token. The deletion fails, and neither the sign-in nor the stored data may be touched.
    if (!validToken)
        accessTokenRepository()->save(u"never-issued"_qs);
    AuthMachineService& account = f.start();
    int resets = 0;
    account.setAppResetHook([&] {
        ++resets;
        return QtFuture::makeReadyFuture();
    });

    account.send(AuthMachineCommand::input(AuthMachineCommand::Input::DELETE_ACCOUNT_REQUEST));
    f.settle();
    QCOMPARE(account.authState(), after);
    QCOMPARE(f.shown.alertTexts(), QStringList{alert});
    // The reset belongs to a confirmed deletion. Running it after a refusal would wipe an account
    // that still exists.
    QCOMPARE(resets, validToken ? 1 : 0);
    // Whether the server still knows the account.
    QCOMPARE(f.http.get(u"/user/detail"_qs, device.accessToken).status, validToken ? 410 : 200);
}

void TestAuthMachineService::logoutRunsResetHook()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    const srv::Device device = f.storeSignedIn(u"ada@example.com"_qs);
    AuthMachineService& account = f.start();

    // Without a hook the state signs out and what is stored stays.
    account.logout();
    f.settle();
    QCOMPARE(account.authState(), AuthState::loggedOut);
    // The state alone changes on logout. Removing the stored data is the hook's work, so without
    // one the token is still there.
    QCOMPARE(accessTokenRepository()->get(), device.accessToken);
    QVERIFY(!f.client.isLoggedIn());

    // A second fixture gives a fresh sign-in, this time with a hook that clears the stores.
    AccountFixture g;
    g.storeSignedIn(u"grace@example.com"_qs);
    AuthMachineService& second = g.start();
    int resets = 0;
    second.setAppResetHook([&] {
        ++resets;
        second.reset();
        return QtFuture::makeReadyFuture();
    });
    // The future finishes when the logout is through, including the hook, so the stores can be
    // read right after it.
    const QFuture<void> done = second.logout();
    QTRY_VERIFY(done.isFinished());
    QCOMPARE(resets, 1);
    QCOMPARE(g.storedUser(), User::emptyUser());
    QCOMPARE(g.appGroupUser(), User::emptyUser());
    QCOMPARE(accessTokenRepository()->get(), QString());
    QCOMPARE(refreshTokenRepository()->get(), QString());
    QVERIFY(g.instr.events.last().first == UsageInstrumentation::EventName::LogOut);
    QCOMPARE(g.instr.resets, 1);
    // A second logout is refused: no second reset.
    second.logout();
    // The state is already signed out, so the machine refuses the command, no Logout effect
    // follows and the hook is not run again.
    g.settle();
    QCOMPARE(resets, 1);
}

void TestAuthMachineService::revalidatesAtMostEveryEightHours()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    f.storeSignedIn(u"ada@example.com"_qs);
    AuthMachineService& account = f.start();
    // Counts the effects that start a re-read, not the calls, since a call made too early is meant
    // to start nothing.
    const auto revalidations = [&] { return f.effectKinds().count(EffectKind::InvalidateUser); };

    // No earlier re-read is on record, so the first call goes through at once.
    account.invalidateUserDataPeriodically();
    f.settle();
    QCOMPARE(revalidations(), 1);
    QCOMPARE(f.effectKinds().count(EffectKind::PersistUserAndTokens), 1);
    // 8 * 3600 - 1 = 28,799 s is one second short of eight hours, so the next call does nothing.
    f.clock.advance((8 * 3600 - 1) * 1000LL);
    account.invalidateUserDataPeriodically();
    f.settle();
    QCOMPARE(revalidations(), 1);
    // Two more seconds make 28,801 s since the first re-read, just past the limit, and the call
    // goes through.
    f.clock.advance(2000);
    account.invalidateUserDataPeriodically();
    f.settle();
    QCOMPARE(revalidations(), 2);
    // The time of the last re-read is stored in the app's settings as seconds since the epoch,
    // taken from the fixture's clock and not the server's. Being stored, it is there for a later
    // start too.
    QCOMPARE(f.standard->doubleForKey(AuthMachineService::lastInvalidateKey),
             double(f.clock.now().toMSecsSinceEpoch()) / 1000.0);
}

// A reply that arrives after the sign-in flow started over no longer fits and is dropped.
void TestAuthMachineService::lateReplyIsDropped()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    AuthMachineService& account = f.start();
    // There is no settle before the reset, so the request is still open when the flow goes back to
    // idle. Its success then meets an idle flow, is refused, and so shows no toast.
    account.requestOTP(u"ada@example.com"_qs);
    account.send(AuthMachineCommand::loggedOutMachineCommand(LoggedOutCommand::RESET()));
    f.settle();
    QVERIFY(account.state() == AuthMachine::initialState());
    QVERIFY(f.shown.toasts.isEmpty());
}

// Work started under one sign-in tells by this count that the sign-in ended: a token refresh keeps it, a
// sign-out followed by a sign-in to the same account changes it.
void TestAuthMachineService::signInGenerationCountsSignIns()
{
    AccountFixture f;
    QVERIFY2(f.server.started(), qPrintable(f.server.error()));
    f.storeSignedIn(u"ada@example.com"_qs);
    AuthMachineService& account = f.start();
    // Clears the stores on logout, so that the second sign-in starts from nothing.
    account.setAppResetHook([&account] {
        account.reset();
        return QtFuture::makeReadyFuture();
    });
    const quint64 first = account.signInGeneration();

    f.server.clock.advance(qint64(f.server.settings.accessTokenLifetime.count() + 1) * 1000);
    account.invalidateUser();
    f.settle();
    QCOMPARE(account.authState(), AuthState::loggedIn);
    // The token was replaced on the way, but it is still the same sign-in, so work begun before
    // the refresh may go on.
    QCOMPARE(account.signInGeneration(), first);

    // The macro evaluates its argument anew on each poll, so logout can be called more than once.
    // A call made when already signed out is refused and does no second reset.
    QTRY_VERIFY(account.logout().isFinished());
    f.settle();
    QCOMPARE(account.authState(), AuthState::loggedOut);
    // Signing out does not move the count, the next sign-in does. Between the two, the state is
    // what shows that the session has ended.
    QCOMPARE(account.signInGeneration(), first);
    signInWithCode(f, u"ada@example.com"_qs);
    QCOMPARE(account.authState(), AuthState::loggedIn);
    // The address is the same as before, so comparing users would not reveal the change. The count
    // does.
    QVERIFY(account.signInGeneration() != first);
}

// The event loop of a core application is enough for the network calls and signals used here, so
// the tests run without a display.
QTEST_GUILESS_MAIN(TestAuthMachineService)
#include "test_authmachineservice.moc"
