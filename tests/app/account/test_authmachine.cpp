/*
 * Checks three account state machines as plain values: the signed-out flow that asks for a code
 * and then a login, the choice of sync strategy, and the outer account machine that embeds both.
 * Data rows name a start state, a command, whether it is accepted, the next state and the exact
 * effects in order, and the matching slot runs that single command on a copy. Time enters as a
 * date inside the commands, so no row waits or touches the network. One test instead drives a
 * single flow through a sequence of requests, and the last ones cover start-up, view states and
 * diagnostics.
 */
#include "app/account/types/AuthMachine.h"
#include "platform/time/Clock.h"

#include <QtTest>

using namespace kairu;

using Effects = QList<AuthMachineEffect>;
using FlowEffects = QList<LoggedOutEffect>;
using TransitionEffects = QList<LoggedInTransitionEffect>;
// Table cells pass through Qt's metatype system in addColumn and QFETCH, so the types used as
// columns are declared here. The macro specialises a global template and therefore has to stand
// outside any namespace, with qualified names.
Q_DECLARE_METATYPE(kairu::AuthMachine)
Q_DECLARE_METATYPE(kairu::AuthMachineCommand)
Q_DECLARE_METATYPE(kairu::LoggedOutMachine)
Q_DECLARE_METATYPE(kairu::LoggedOutCommand)
Q_DECLARE_METATYPE(kairu::LoggedInTransitionMachine)
Q_DECLARE_METATYPE(kairu::LoggedInTransitionCommand)
Q_DECLARE_METATYPE(kairu::LoggedInState)
Q_DECLARE_METATYPE(kairu::LoginViewState)

namespace {

// A fixed instant in UTC keeps the expected states independent of the wall clock and the local
// time zone.
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// Two users who differ in both id and address, as the rows for a mismatched sign-in need.
const User ada{u"u-ada"_qs, u"ada@example.com"_qs, std::nullopt};
const User grace{u"u-grace"_qs, u"grace@example.com"_qs, std::nullopt};
// The signed-in and the expired state share user and access token and differ by the refresh token
// alone, so a failed refresh must lead exactly from the first to the second.
const LoggedInState signedIn{ada, u"access-1"_qs, u"refresh-1"_qs};
const LoggedInExpiredState expired{ada, u"access-1"_qs};

// Builds the server's answer to a login. Its tokens end in 2 while the stored ones end in 1, so a
// state built from the reply can't be mistaken for one that kept the old tokens.
UserDTO replyFor(const User& user)
{
    return UserDTO{user.id, user.email, u"access-2"_qs, u"refresh-2"_qs, std::nullopt};
}

// This helper and the next lift a command of an embedded machine into a command of the outer one,
// so that the rows can feed it to AuthMachine.
AuthMachineCommand flow(LoggedOutCommand command)
{
    return AuthMachineCommand::loggedOutMachineCommand(std::move(command));
}

AuthMachineCommand strategy(LoggedInTransitionCommand::Kind kind)
{
    return AuthMachineCommand::loggedInTransition(LoggedInTransitionCommand::of(kind));
}

// The counterpart for results: a flow effect as the outer machine hands it on.
AuthMachineEffect wrapped(LoggedOutEffect effect)
{
    return AuthMachineEffect::LoggedOut(std::move(effect));
}

// A code was sent at t0, one further request is left, and the login is on its way. It must stay
// below t0, since constants at namespace scope in one file are initialised in the order they are
// defined.
const LoggedOutMachine waitingForLogin = LoggedOutMachine::otpRequestedLoading(t0, 1);

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row that one adds. A slot without such a partner runs once.
class TestAuthMachine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loggedOutTable_data();
    void loggedOutTable();
    void reRequestRule();
    void transitionTable_data();
    void transitionTable();
    void authTable_data();
    void authTable();
    void startUpDerivation_data();
    void startUpDerivation();
    void viewStates_data();
    void viewStates();
    void caseNameOnly();
};

// The number in loading and otpRequested is how many codes may still be requested without a wait.
// Rows up to the resets are accepted. The rest are refused and must leave the state as it was,
// with no effects.
void TestAuthMachine::loggedOutTable_data()
{
    using M = LoggedOutMachine;
    using C = LoggedOutCommand;
    using E = LoggedOutEffect;
    // The text contains a %1 on purpose of the comparison: a server message is expected back as
    // the same verbatim value, not as a pattern to fill in.
    const DisplayText serverText = DisplayText::verbatim(u"Code %1 expired"_qs);
    QTest::addColumn<M>("start");
    QTest::addColumn<C>("command");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<M>("next");
    QTest::addColumn<FlowEffects>("effects");

    // The first request uses one of three codes, so idle goes to loading with 2 left.
    QTest::newRow("idle asks") << M::idle() << C::OTP_REQUEST(u"a@x.io"_qs, t0) << true << M::loading(2)
                               << FlowEffects{E::OTPRequest(u"a@x.io"_qs)};
    // The success carries the time of sending, which the state keeps because the wait before a
    // later request is counted from it. The allowance of 2 was already reduced by the request and
    // stays.
    QTest::newRow("code sent") << M::loading(2) << C::OTP_REQUEST_SUCCESS(t0) << true
                               << M::otpRequested(t0, 2)
                               << FlowEffects{E::ShowToast(u"$check_your_email"_qs)};
    // A failed request falls back to idle, which carries no count: the 1 that was left is gone,
    // and the next request starts again at loading(2).
    QTest::newRow("code not sent") << M::loading(1) << C::OTP_REQUEST_FAILURE(serverText) << true << M::idle()
                                   << FlowEffects{E::ShowToast(serverText)};
    // Sending the password keeps the send time and the allowance, so that a failure can restore
    // both.
    QTest::newRow("password sent") << M::otpRequested(t0, 1) << C::PASSWORD_LOGIN_REQUEST(u"CODE1"_qs) << true
                                   << waitingForLogin << FlowEffects{E::LoginRequest(u"CODE1"_qs)};
    // The final state holds the whole reply but gives no effects of its own. What a sign-in
    // triggers is decided by the outer machine, as its own table shows.
    QTest::newRow("signed in") << waitingForLogin << C::PASSWORD_LOGIN_SUCCESS(replyFor(ada)) << true
                               << M::final_(replyFor(ada)) << FlowEffects{};
    // Unlike a failed code request, a failed login returns to otpRequested with the same time and
    // count, so another code can be typed without asking for a new one.
    QTest::newRow("wrong password keeps wait and allowance")
        << waitingForLogin << C::PASSWORD_LOGIN_FAILURE(serverText) << true << M::otpRequested(t0, 1)
        << FlowEffects{E::ShowToast(serverText)};
    // RESET is accepted in final, idle and loading alike and leads to idle without effects, so a
    // caller need not check the state before sending it.
    QTest::newRow("reset from final")
        << M::final_(replyFor(ada)) << C::RESET() << true << M::idle() << FlowEffects{};
    QTest::newRow("reset from idle") << M::idle() << C::RESET() << true << M::idle() << FlowEffects{};
    QTest::newRow("reset while loading") << M::loading(0) << C::RESET() << true << M::idle() << FlowEffects{};

    // A second request while the first is still loading would send two codes and spend the
    // allowance twice. It is refused and the count stays at 2.
    QTest::newRow("second ask while loading")
        << M::loading(2) << C::OTP_REQUEST(u"a@x.io"_qs, t0) << false << M::loading(2) << FlowEffects{};
    QTest::newRow("ask while password on its way")
        << waitingForLogin << C::OTP_REQUEST(u"a@x.io"_qs, t0) << false << waitingForLogin << FlowEffects{};
    QTest::newRow("ask in final") << M::final_(replyFor(ada)) << C::OTP_REQUEST(u"a@x.io"_qs, t0) << false
                                  << M::final_(replyFor(ada)) << FlowEffects{};
    QTest::newRow("password before any code")
        << M::idle() << C::PASSWORD_LOGIN_REQUEST(u"C"_qs) << false << M::idle() << FlowEffects{};
    // The answer to a request that was reset in the meantime finds an idle flow. Accepting it
    // would move the user to code entry after they had left it.
    QTest::newRow("late code feedback after reset")
        << M::idle() << C::OTP_REQUEST_SUCCESS(t0) << false << M::idle() << FlowEffects{};
    QTest::newRow("login reply while code loading")
        << M::loading(2) << C::PASSWORD_LOGIN_SUCCESS(replyFor(ada)) << false << M::loading(2)
        << FlowEffects{};
    // Once the code counts as sent, a failure for it no longer fits, and the send time and
    // allowance must survive.
    QTest::newRow("code failure after code sent")
        << M::otpRequested(t0, 2) << C::OTP_REQUEST_FAILURE(serverText) << false << M::otpRequested(t0, 2)
        << FlowEffects{};
}

// Runs one row. An accepted command may have no effects, so the accepted column is what tells it
// from a refusal. For a refused command value_or supplies an empty list, which is why such rows
// expect empty effects.
void TestAuthMachine::loggedOutTable()
{
    QFETCH(LoggedOutMachine, start);
    QFETCH(LoggedOutCommand, command);
    QFETCH(bool, accepted);
    QFETCH(LoggedOutMachine, next);
    QFETCH(FlowEffects, effects);
    // The transition changes the machine in place, so it works on a copy of the fetched start
    // state.
    LoggedOutMachine machine = start;
    const auto result = machine.throwingTransition(command);
    QCOMPARE(result.has_value(), accepted);
    QCOMPARE(machine == next, true);
    QCOMPARE(result.value_or(FlowEffects{}), effects);
}

// Three codes at once, then one per 30 s: the wait is counted from the last code sent, in whole seconds.
void TestAuthMachine::reRequestRule()
{
    // This clock moves only when the test moves it, so the three requests below all happen at t0.
    ManualClock clock(t0);
    LoggedOutMachine machine;
    const QString email = u"ada@example.com"_qs;
    // The current time is read at the moment of the call, not when the lambda is made, so both
    // helpers follow the clock.
    const auto ask = [&] { return machine.transition(LoggedOutCommand::OTP_REQUEST(email, clock.now())); };
    const auto answered = [&] { machine.transition(LoggedOutCommand::OTP_REQUEST_SUCCESS(clock.now())); };

    QCOMPARE(ask(), FlowEffects{LoggedOutEffect::OTPRequest(email)});
    answered();
    // The first request left 2. The two passes leave 1 and then 0, without any time having gone
    // by, so the wait does not apply while codes are left.
    for (const int left : {1, 0}) {
        QCOMPARE(ask(), FlowEffects{LoggedOutEffect::OTPRequest(email)});
        QVERIFY(machine == LoggedOutMachine::loading(left));
        answered();
    }
    // The time of the last code, from which the 30 s are counted.
    const QDateTime third = clock.now();
    // After 10 s, 30 - 10 = 20 s are left. The refusal is no rejected command: it is a transition
    // whose single effect is a toast, and the state keeps the time of the third code, so asking
    // early does not lengthen the wait.
    clock.advance(10'000);
    const FlowEffects refused = ask();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().kind, LoggedOutEffect::Kind::ShowToast);
    // The message is held as its text key plus separate arguments. Both are checked apart, so the
    // test does not depend on a translation.
    QCOMPARE(refused.first().message.source(), u"$password_asked_too_frequently %lld"_qs);
    QCOMPARE(refused.first().message.arguments(), QStringList{u"20"_qs});
    QVERIFY(machine == LoggedOutMachine::otpRequested(third, 0));

    // 1.5 s to go still counts one whole second; 0.5 s truncates to none.
    clock.set(third.addMSecs(28'500));
    QCOMPARE(ask().first().message.arguments(), QStringList{u"1"_qs});
    // Because the remaining 0.5 s counts as zero, the request goes out half a second before the
    // full 30 s are over.
    clock.set(third.addMSecs(29'500));
    QCOMPARE(ask(), FlowEffects{LoggedOutEffect::OTPRequest(email)});
    // The allowance is not clamped at zero: the extra request takes it from 0 to -1.
    QVERIFY(machine == LoggedOutMachine::loading(-1));
}

// This machine goes from idle through loading, with a progress between 0 and 1, to final. The last
// four rows are refusals.
void TestAuthMachine::transitionTable_data()
{
    using M = LoggedInTransitionMachine;
    using K = LoggedInTransitionCommand::Kind;
    using E = LoggedInTransitionEffect;
    QTest::addColumn<M>("start");
    QTest::addColumn<LoggedInTransitionCommand>("command");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<M>("next");
    QTest::addColumn<TransitionEffects>("effects");
    // The factory is static, so its address is an ordinary function pointer and gives the rows a
    // short name. A progress update carries a value and therefore uses a factory of its own.
    const auto c = &LoggedInTransitionCommand::of;

    // Choosing a strategy starts at progress 0 and gives exactly one effect, the work that belongs
    // to the choice.
    QTest::newRow("merge") << M::idle() << c(K::MERGE_WITH_REMOTE) << true << M::loading(0)
                           << TransitionEffects{E::MergeWithRemote};
    QTest::newRow("remote only") << M::idle() << c(K::USE_REMOTE_ONLY) << true << M::loading(0)
                                 << TransitionEffects{E::UseRemoteOnly};
    QTest::newRow("local only") << M::idle() << c(K::USE_LOCAL_ONLY) << true << M::loading(0)
                                << TransitionEffects{E::UseLocalOnly};
    QTest::newRow("progress") << M::loading(0.5) << LoggedInTransitionCommand::UPDATE_PROGRESS(0.5) << true
                              << M::loading(0.5) << TransitionEffects{};
    // A failure jumps from 0.3 to the end of the progress but not to final. Leaving the loading
    // state takes a success command.
    QTest::newRow("failure shows the end")
        << M::loading(0.3) << c(K::FAILURE) << true << M::loading(1) << TransitionEffects{};
    QTest::newRow("done") << M::loading(1) << c(K::INITIALIZE_SUCCESS) << true << M::final_()
                          << TransitionEffects{};
    // This command finishes without any strategy being run, so it goes from idle straight to final
    // with no loading in between. Sending it again in final is accepted and changes nothing.
    QTest::newRow("immediate from idle")
        << M::idle() << c(K::TEMPORARY_IMMEDIATE_SUCCESS) << true << M::final_() << TransitionEffects{};
    QTest::newRow("immediate from final")
        << M::final_() << c(K::TEMPORARY_IMMEDIATE_SUCCESS) << true << M::final_() << TransitionEffects{};
    QTest::newRow("prompt refused") << M::idle() << c(K::PROMPT_STRATEGY) << false << M::idle()
                                    << TransitionEffects{};
    QTest::newRow("merge in final") << M::final_() << c(K::MERGE_WITH_REMOTE) << false << M::final_()
                                    << TransitionEffects{};
    // While one strategy runs, a second is refused and the progress stays at 0.2, so two kinds of
    // sync can't be started side by side.
    QTest::newRow("second strategy") << M::loading(0.2) << c(K::USE_LOCAL_ONLY) << false << M::loading(0.2)
                                     << TransitionEffects{};
    QTest::newRow("progress in idle") << M::idle() << LoggedInTransitionCommand::UPDATE_PROGRESS(0.4) << false
                                      << M::idle() << TransitionEffects{};
}

// Works like the signed-out table: the same check of acceptance, state and effects, on a copy of
// the start state.
void TestAuthMachine::transitionTable()
{
    QFETCH(LoggedInTransitionMachine, start);
    QFETCH(LoggedInTransitionCommand, command);
    QFETCH(bool, accepted);
    QFETCH(LoggedInTransitionMachine, next);
    QFETCH(TransitionEffects, effects);
    LoggedInTransitionMachine machine = start;
    const auto result = machine.throwingTransition(command);
    QCOMPARE(result.has_value(), accepted);
    QVERIFY(machine == next);
    QCOMPARE(result.value_or(TransitionEffects{}), effects);
}

// The accepted column speaks of the outer machine only. It refuses a command that has no meaning
// in its current state, but it accepts one for an embedded machine even when that machine then
// refuses it.
void TestAuthMachine::authTable_data()
{
    using A = AuthMachine;
    using C = AuthMachineCommand;
    using E = AuthMachineEffect;
    using In = C::Input;
    using Fb = C::Feedback;
    using K = LoggedInTransitionCommand::Kind;
    QTest::addColumn<A>("start");
    QTest::addColumn<C>("command");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<A>("next");
    QTest::addColumn<Effects>("effects");

    const A out = A::initialState();
    const A in = A::loggedIn(signedIn);
    const A exp = A::loggedInExpired(expired, LoggedOutMachine::idle());
    const A choosing = A::loggedInTransition(signedIn, LoggedInTransitionMachine::idle());
    const E logoutEffect = E::of(E::Kind::Logout);
    // The names complete the row titles, so a failure tells which start state it came from.
    const QList<std::pair<const char*, A>> everyState{
        {"signed out", out}, {"choosing", choosing}, {"signed in", in}, {"expired", exp}};

    // A token refresh may be requested in all four states and changes none of them. The effect
    // carries the token given in the command, here "r", and not the refresh token of the state.
    for (const auto& [name, state] : everyState)
        QTest::addRow("refresh request, %s", name) << state << C::ACCESS_TOKEN_REQUEST(u"r"_qs) << true
                                                   << state << Effects{E::InvalidateAccessToken(u"r"_qs)};

    QTest::newRow("re-read user") << in << C::input(In::INVALIDATE_USER_REQUEST) << true << in
                                  << Effects{E::of(E::Kind::InvalidateUser)};
    QTest::newRow("re-read user, expired")
        << exp << C::input(In::INVALIDATE_USER_REQUEST) << false << exp << Effects{};
    QTest::newRow("re-read user, signed out")
        << out << C::input(In::INVALIDATE_USER_REQUEST) << false << out << Effects{};
    // Signing out is possible from signed in and from expired, and gives one Logout effect. While
    // signed out or choosing a strategy it is refused, so a repeated logout has no second effect.
    QTest::newRow("logout") << in << C::input(In::LOGOUT) << true << out << Effects{logoutEffect};
    QTest::newRow("logout, expired") << exp << C::input(In::LOGOUT) << true << out << Effects{logoutEffect};
    QTest::newRow("logout, signed out") << out << C::input(In::LOGOUT) << false << out << Effects{};
    QTest::newRow("logout, choosing") << choosing << C::input(In::LOGOUT) << false << choosing << Effects{};
    // Asking for deletion leaves the state untouched, since the account is gone only when the
    // server confirms it.
    QTest::newRow("delete asked") << in << C::input(In::DELETE_ACCOUNT_REQUEST) << true << in
                                  << Effects{E::of(E::Kind::DeleteAccount)};
    QTest::newRow("delete asked, expired") << exp << C::input(In::DELETE_ACCOUNT_REQUEST) << true << exp
                                           << Effects{E::of(E::Kind::DeleteAccount)};
    QTest::newRow("delete asked, signed out")
        << out << C::input(In::DELETE_ACCOUNT_REQUEST) << false << out << Effects{};
    // The confirmation ends the sign-in with the same effect as a logout, so the cleaning up is
    // shared by both paths.
    QTest::newRow("deleted") << in << C::feedback(Fb::DELETE_ACCOUNT_SUCCESS) << true << out
                             << Effects{logoutEffect};
    QTest::newRow("deleted, expired")
        << exp << C::feedback(Fb::DELETE_ACCOUNT_SUCCESS) << true << out << Effects{logoutEffect};
    QTest::newRow("deleted, signed out")
        << out << C::feedback(Fb::DELETE_ACCOUNT_SUCCESS) << false << out << Effects{};

    // A re-read replaces the user and keeps both tokens. The lists are compared in order, so
    // analytics must come before persisting here.
    const LoggedInState renamed{grace, signedIn.accessToken, signedIn.refreshToken};
    QTest::newRow("user re-read") << in << C::INVALIDATE_USER_SUCCESS(grace) << true << A::loggedIn(renamed)
                                  << Effects{E::TrackUserAnalytics(grace), E::PersistUserAndTokens(renamed)};
    QTest::newRow("user re-read, expired")
        << exp << C::INVALIDATE_USER_SUCCESS(grace) << false << exp << Effects{};
    // A refresh replaces the access token alone. The refresh token must be carried over, or the
    // next start would find it missing and come up expired.
    const LoggedInState refreshed{ada, u"access-9"_qs, signedIn.refreshToken};
    QTest::newRow("token refreshed") << in << C::ACCESS_TOKEN_SUCCESS(u"access-9"_qs) << true
                                     << A::loggedIn(refreshed) << Effects{E::PersistUserAndTokens(refreshed)};
    QTest::newRow("token refreshed, expired")
        << exp << C::ACCESS_TOKEN_SUCCESS(u"access-9"_qs) << false << exp << Effects{};
    // A refresh that ends after the logout must not bring the session back.
    QTest::newRow("token refreshed after logout")
        << out << C::ACCESS_TOKEN_SUCCESS(u"access-9"_qs) << false << out << Effects{};
    // What gets stored keeps the user and the access token but has an empty refresh token. The
    // start-up table turns just that combination into the expired state, so a restart agrees with
    // the running machine.
    QTest::newRow("refresh failed") << in << C::feedback(Fb::ACCESS_TOKEN_FAILURE) << true << exp
                                    << Effects{E::PersistUserAndTokens(
                                           LoggedInState{ada, signedIn.accessToken, QString()})};
    QTest::newRow("refresh failed, expired")
        << exp << C::feedback(Fb::ACCESS_TOKEN_FAILURE) << false << exp << Effects{};

    // The sign-in flow, embedded while signed out and while expired.
    const A outAsked = A::loggedOut(LoggedOutMachine::loading(2));
    QTest::newRow("flow step, signed out")
        << out << flow(LoggedOutCommand::OTP_REQUEST(ada.email, t0)) << true << outAsked
        << Effects{wrapped(LoggedOutEffect::OTPRequest(ada.email))};
    QTest::newRow("flow step, expired") << exp << flow(LoggedOutCommand::OTP_REQUEST(ada.email, t0)) << true
                                        << A::loggedInExpired(expired, LoggedOutMachine::loading(2))
                                        << Effects{wrapped(LoggedOutEffect::OTPRequest(ada.email))};
    // The embedded flow refuses the second request, yet the outer command counts as accepted, with
    // the state unchanged and no effects. In the next row there is no flow to receive the command,
    // so the outer machine itself refuses.
    QTest::newRow("flow refuses, goes no further")
        << outAsked << flow(LoggedOutCommand::OTP_REQUEST(ada.email, t0)) << true << outAsked << Effects{};
    QTest::newRow("flow, signed in") << in << flow(LoggedOutCommand::RESET()) << false << in << Effects{};
    // The expected state is derived from the reply, so its tokens are access-2 and refresh-2.
    const LoggedInState fromReply = replyFor(ada).toLoggedInState();
    const Effects signInEffects{E::of(E::Kind::LoginSuccess), E::PersistUserAndTokens(fromReply),
                                E::TrackUserAnalytics(fromReply.user)};
    QTest::newRow("signed in from signed out")
        << A::loggedOut(waitingForLogin) << flow(LoggedOutCommand::PASSWORD_LOGIN_SUCCESS(replyFor(ada)))
        << true << A::loggedIn(fromReply) << signInEffects;
    // Signing in again with the same address replaces the expired session, and the effects are the
    // same as for a first sign-in.
    QTest::newRow("signed in again, same address")
        << A::loggedInExpired(expired, waitingForLogin)
        << flow(LoggedOutCommand::PASSWORD_LOGIN_SUCCESS(replyFor(ada))) << true << A::loggedIn(fromReply)
        << signInEffects;
    // With another address the expired session stays and the flow falls back to idle. The effect
    // names the two users but the reply's tokens are neither kept in the state nor persisted.
    QTest::newRow("another address while expired")
        << A::loggedInExpired(expired, waitingForLogin)
        << flow(LoggedOutCommand::PASSWORD_LOGIN_SUCCESS(replyFor(grace))) << true << exp
        << Effects{E::LoginMismatch(ada, replyFor(grace).toUser())};
    // Same id, different case: the addresses are compared exactly, and a matching id does not make
    // up for the difference.
    const User shouting{ada.id, u"ADA@example.com"_qs, std::nullopt};
    QTest::newRow("address differing in case is another")
        << A::loggedInExpired(expired, waitingForLogin)
        << flow(LoggedOutCommand::PASSWORD_LOGIN_SUCCESS(replyFor(shouting))) << true << exp
        << Effects{E::LoginMismatch(ada, shouting)};

    // Choosing a sync strategy.
    QTest::newRow("strategy chosen") << choosing << strategy(K::MERGE_WITH_REMOTE) << true
                                     << A::loggedInTransition(signedIn, LoggedInTransitionMachine::loading(0))
                                     << Effects{
                                            E::LoggedInTransition(LoggedInTransitionEffect::MergeWithRemote)};
    // When the embedded machine reaches final, the outer one leaves the choice and becomes signed
    // in with the very session it held during it.
    QTest::newRow("strategy done") << A::loggedInTransition(signedIn, LoggedInTransitionMachine::loading(0.4))
                                   << strategy(K::INITIALIZE_SUCCESS) << true << in << Effects{};
    QTest::newRow("strategy refused")
        << choosing << strategy(K::PROMPT_STRATEGY) << true << choosing << Effects{};
    QTest::newRow("strategy, signed in")
        << in << strategy(K::TEMPORARY_IMMEDIATE_SUCCESS) << false << in << Effects{};
}

void TestAuthMachine::authTable()
{
    QFETCH(AuthMachine, start);
    QFETCH(AuthMachineCommand, command);
    QFETCH(bool, accepted);
    QFETCH(AuthMachine, next);
    QFETCH(Effects, effects);
    AuthMachine machine = start;
    const auto result = machine.throwingTransition(command);
    QCOMPARE(result.has_value(), accepted);
    // The case names are compared first because they give a readable failure. The equality after
    // it also covers the data inside the states.
    QCOMPARE(machine.debugName(), next.debugName());
    QVERIFY(machine == next);
    QCOMPARE(result.value_or(Effects{}), effects);
    // The framework's entry: a refused command is dropped without effects.
    AuthMachine again = start;
    // A fresh copy is needed, as the first machine has already moved on.
    QCOMPARE(again.transition(command), effects);
}

// Being signed in takes a real user and both tokens. A real user with just one of them is expired,
// and with neither is signed out.
void TestAuthMachine::startUpDerivation_data()
{
    QTest::addColumn<LoggedInState>("stored");
    QTest::addColumn<AuthMachine>("expected");
    const auto expiredWith = [](const QString& access) {
        return AuthMachine::loggedInExpired({ada, access}, LoggedOutMachine::idle());
    };
    // The empty user decides first: tokens without a user don't count, even when both are there.
    QTest::newRow("empty user, tokens kept")
        << LoggedInState{User::emptyUser(), u"a"_qs, u"r"_qs} << AuthMachine::initialState();
    QTest::newRow("both tokens") << signedIn << AuthMachine::loggedIn(signedIn);
    QTest::newRow("no tokens") << LoggedInState{ada, {}, {}} << AuthMachine::initialState();
    QTest::newRow("access only") << LoggedInState{ada, u"a"_qs, {}} << expiredWith(u"a"_qs);
    // The refresh token alone does not make a session. The state is expired with an empty access
    // token, and the stored refresh token is not part of it.
    QTest::newRow("refresh only") << LoggedInState{ada, {}, u"r"_qs} << expiredWith(QString());
}

void TestAuthMachine::startUpDerivation()
{
    QFETCH(LoggedInState, stored);
    QFETCH(AuthMachine, expected);
    QVERIFY(AuthMachine::deriveStateBasedOnLoggedInState(stored) == expected);
}

// A view state is a case plus three optional parts. Parts that don't belong to the case must be
// absent, which the empty braces stand for.
void TestAuthMachine::viewStates_data()
{
    QTest::addColumn<AuthMachine>("machine");
    QTest::addColumn<LoginViewState>("view");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("hasUser");
    using V = LoginViewState;
    QTest::newRow("signed out") << AuthMachine::initialState()
                                << V{V::Case::loggedOut, NeedPasswordViewState{false, false, false}, {}, {}}
                                << false << false;
    QTest::newRow("code on its way")
        << AuthMachine::loggedOut(LoggedOutMachine::loading(2))
        << V{V::Case::loggedOut, NeedPasswordViewState{true, false, false}, {}, {}} << false << false;
    // An expired session still has its user but does not count as logged in, so the two flags
    // differ here.
    QTest::newRow("expired, password on its way") << AuthMachine::loggedInExpired(expired, waitingForLogin)
                                                  << V{V::Case::loggedInExpired,
                                                       NeedPasswordViewState{true, true, true},
                                                       LoggedInOrExpiredViewState{ada, true},
                                                       {}}
                                                  << false << true;
    QTest::newRow("signed in") << AuthMachine::loggedIn(signedIn)
                               << V{V::Case::loggedIn,
                                    {},
                                    LoggedInOrExpiredViewState{ada, false},
                                    LoggedInViewState{ada}}
                               << true << true;
    // The machine holds a complete session at this point, but until the strategy is settled it
    // reports neither a login nor a user.
    QTest::newRow("choosing") << AuthMachine::loggedInTransition(signedIn, LoggedInTransitionMachine::idle())
                              << V{V::Case::chooseSyncStrategy, {}, {}, {}} << false << false;
}

void TestAuthMachine::viewStates()
{
    QFETCH(AuthMachine, machine);
    QFETCH(LoginViewState, view);
    QFETCH(bool, loggedIn);
    QFETCH(bool, hasUser);
    QVERIFY(machine.toLoginViewState() == view);
    QCOMPARE(machine.isLoggedIn(), loggedIn);
    QCOMPARE(machine.loggedInUser().has_value(), hasUser);
    // Without a user this gives the empty user rather than failing, so callers must be ready for
    // an empty one.
    QCOMPARE(machine.forceUnwrapUser(), hasUser ? ada : User::emptyUser());
}

// Diagnostics name the case only: states carry the address and both tokens.
void TestAuthMachine::caseNameOnly()
{
    const AuthMachine machine = AuthMachine::loggedIn(signedIn);
    QCOMPARE(machine.debugName(), u"loggedIn"_qs);
}

// A core application without a GUI is enough here. The include below it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAuthMachine)
#include "test_authmachine.moc"
