/*
 * Runs the login page's view model on the real account and newsletter services, which talk to a
 * server on the loopback address. Alerts and usage events are recorded, so a test acts on the
 * model and then reads its view state, the alerts, the events or the server's own answer. Any
 * state the page should start from is put into the account or the settings before the model is
 * made. Work that reaches the server has to be settled before its result is read.
 */
#include "app/account/AccountPresentersSpy.h"
#include "app/sync/CommitFixture.h"

#include "app/account/AuthMachineService.h"
#include "app/account/KairuAuthenticationAPIRepository.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/KairuNewsletterAPIRepository.h"
#include "app/account/LoginViewModel.h"
#include "app/account/types/StoredAccount.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/secrets/SecretStore.h"
#include "server/ServerTestSupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

Q_DECLARE_METATYPE(kairu::AuthMachine)
Q_DECLARE_METATYPE(kairu::LoginViewState)

namespace {

using Variant = LoginViewModel::ViewVariant;
using EventName = UsageInstrumentation::EventName;

const User ada{u"u-1"_qs, u"ada@example.com"_qs, std::nullopt};

// The account page's services as the app builds them, over the real client of a loopback server, with the
// event log's real repository for the profile answers.
struct ViewModelFixture
{
    ViewModelFixture()
        : scheduler(clock),
          client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort())), scheduler),
          authentication(client), newsletters(client), http(server.httpPort())
    {
        setAccountSecretStore(SecretStore::inMemory());
        standard = std::make_shared<UserDefaults>(folder.filePath(u"standard.json"_qs));
        account = std::make_unique<AuthMachineService>(
            authentication, shown.presenters(), instr,
            AccountRepositories{
                defaultsUserRepository(standard),
                std::make_shared<UserDefaultsRepository<User>>(u"User"_qs, User::emptyUser(), standard),
                accessTokenRepository(), refreshTokenRepository()},
            clock, standard);
        // In this fixture the client takes its signed-in flag only from the account's state, so
        // setting a state on the account switches the client too. The account is also the context
        // object, which ends the connection when the account is destroyed.
        QObject::connect(account.get(), &AuthMachineService::stateChanged, account.get(),
                         [this] { client.setIsLoggedIn(account->isLoggedIn()); });
    }

    // The model starts from what the account and the settings hold now, so a state it should begin
    // with must be set first. A second call destroys the earlier model, and references to it
    // become invalid.
    LoginViewModel& make(Variant variant = Variant::base())
    {
        model = std::make_unique<LoginViewModel>(std::move(variant), *account, newsletterService, shown,
                                                 commit.repository, commit.accountSettingManager, instr);
        return *model;
    }

    // A device of `email` signed in on the server, and the account in its signed-in state with it.
    srv::Device signIn(const QString& email)
    {
        const auto device = srv::signIn(http, server.outboxPath(), email);
        if (!device)
            return {};
        // Both tokens are saved before the state changes, because the change switches the client
        // to signed in and requests made from then on may need them.
        accessTokenRepository()->save(device->accessToken);
        refreshTokenRepository()->save(device->refreshToken);
        account->setState(AuthMachine::loggedIn(LoggedInState{
            User{device->userId, device->email, std::nullopt}, device->accessToken, device->refreshToken}));
        return *device;
    }

    // Waits until neither service has a task left, running the event loop meanwhile. The extra
    // pass handles events still queued when the last task ended.
    void settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(account->tasks().isEmpty() && newsletterService.tasks().isEmpty(), 20'000);
        QCoreApplication::processEvents();
    }

    QList<QVariantMap> tracked(EventName name) const
    {
        QList<QVariantMap> out;
        for (const auto& [event, properties] : instr.events)
            if (event == name)
                out.append(properties);
        return out;
    }

    // The order matters. The server comes first, since the client and the HTTP helper need its
    // port. The model comes last, so it is destroyed before the services, the presenters and the
    // recorder it was given.
    srv::ServerHarness server;
    QTemporaryDir folder;
    ManualClock clock;
    ManualScheduler scheduler;
    KairuNetworkManager client;
    KairuAuthenticationAPIRepository authentication;
    KairuNewsletterAPIRepository newsletters;
    srv::HttpClient http;
    std::shared_ptr<UserDefaults> standard;
    RecordingInstrumentation instr;
    AccountPresentersSpy shown;
    std::unique_ptr<AuthMachineService> account;
    NewsletterMachineService newsletterService{newsletters};
    CommitFixture commit;
    std::unique_ptr<LoginViewModel> model;
};

// As the rows below use them, the form's three flags mean, in order, that a request is running,
// that a code has been sent, and that the session has expired. Asking for the code gives {true,
// false, false}; signing in with it gives {true, true, false}.
LoginViewState loggedOutView(NeedPasswordViewState form)
{
    return LoginViewState{LoginViewState::Case::loggedOut, form, std::nullopt, std::nullopt};
}

} // namespace

class TestLoginViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialViewState_data();
    void initialViewState();
    void followsDistinctStatesUntilDisappearing();
    void newsletterViewState();
    void logInSourcePerVariant_data();
    void logInSourcePerVariant();
    void deletePhrase_data();
    void deletePhrase();
    void deletePromptSteps();
    void logoutAsksFirst();
    void profileAnswers_data();
    void profileAnswers();
    void choicesAndStoredAnswers();
};

void TestLoginViewModel::initialViewState_data()
{
    QTest::addColumn<AuthMachine>("state");
    QTest::addColumn<LoginViewState>("expected");
    // A fixed time makes each run build the same states. It does not show in the expected views.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const LoggedInState signedIn{ada, u"a"_qs, u"r"_qs};
    QTest::newRow("signed out") << AuthMachine::initialState() << loggedOutView({false, false, false});
    QTest::newRow("code being asked for")
        << AuthMachine::loggedOut(LoggedOutMachine::loading(5)) << loggedOutView({true, false, false});
    QTest::newRow("code sent") << AuthMachine::loggedOut(LoggedOutMachine::otpRequested(at, 5))
                               << loggedOutView({false, true, false});
    QTest::newRow("signing in with the code")
        << AuthMachine::loggedOut(LoggedOutMachine::otpRequestedLoading(at, 5))
        << loggedOutView({true, true, false});
    QTest::newRow("choosing how to sync")
        << AuthMachine::loggedInTransition(signedIn, LoggedInTransitionMachine::idle())
        << LoginViewState{LoginViewState::Case::chooseSyncStrategy, std::nullopt, std::nullopt, std::nullopt};
    QTest::newRow("signed in") << AuthMachine::loggedIn(signedIn)
                               << LoginViewState{LoginViewState::Case::loggedIn, std::nullopt,
                                                 LoggedInOrExpiredViewState{ada, false},
                                                 LoggedInViewState{ada}};
    // An expired session shows two parts at once: the user, marked as expired, and the sign-in
    // form with its third flag set. The part reserved for a full sign-in stays empty.
    QTest::newRow("expired, signing in again")
        << AuthMachine::loggedInExpired(signedIn.toExpiredState(),
                                        LoggedOutMachine::otpRequestedLoading(at, 5))
        << LoginViewState{LoginViewState::Case::loggedInExpired, NeedPasswordViewState{true, true, true},
                          LoggedInOrExpiredViewState{ada, true}, std::nullopt};
}

// The first rendering already shows the machine's state, without waiting for a change.
void TestLoginViewModel::initialViewState()
{
    QFETCH(AuthMachine, state);
    QFETCH(LoginViewState, expected);
    ViewModelFixture f;
    // The state is set before the model exists, so no change signal can supply the view; the model
    // has to read the current state by itself.
    f.account->setState(state);
    QCOMPARE(f.make().viewState(), expected);
}

void TestLoginViewModel::followsDistinctStatesUntilDisappearing()
{
    ViewModelFixture f;
    LoginViewModel& model = f.make();
    QSignalSpy changed(&model, &LoginViewModel::viewStateChanged);

    f.account->setState(AuthMachine::initialState());                              // the same state again
    f.account->send(AuthMachineCommand::input(AuthMachineCommand::Input::LOGOUT)); // refused: still the same
    QCOMPARE(changed.count(), 0);

    const LoggedInState signedIn{ada, u"a"_qs, u"r"_qs};
    // A real change raises the count to 1, and the equal state set afterwards leaves it there.
    f.account->setState(AuthMachine::loggedIn(signedIn));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.viewState().kind, LoginViewState::Case::loggedIn);
    f.account->setState(AuthMachine::loggedIn(signedIn));
    QCOMPARE(changed.count(), 1);

    // From here on the model no longer follows the account: signing out adds no signal, and the
    // view stays at the signed-in case.
    model.onDisappear();
    f.account->setState(AuthMachine::initialState());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.viewState().kind, LoginViewState::Case::loggedIn);
}

// Each newsletter state is shown, a repeated one too; after the page goes, the machine's work is dropped.
void TestLoginViewModel::newsletterViewState()
{
    ViewModelFixture f;
    f.signIn(u"nell@example.com"_qs);
    LoginViewModel& model = f.make();
    QSignalSpy changed(&model, &LoginViewModel::newsletterViewStateChanged);

    model.fetchNewsletters();
    // The test has run no events since the call, so the loading state must be published at once,
    // with the list still empty.
    QCOMPARE(model.newsletterViewState(), (NewsletterViewState{{}, true, std::nullopt}));
    model.fetchNewsletters(); // refused while loading, announced all the same
    QCOMPARE(changed.count(), 2);
    f.settle();
    QCOMPARE(model.newsletterViewState().isLoading, false);
    QCOMPARE(model.newsletterViewState().data.size(), 2);
    QVERIFY(!model.newsletterViewState().error);

    const Newsletter first = model.newsletterViewState().data.constFirst();
    model.handleToggleNewsletter(first.token, true);
    f.settle();
    QVERIFY(model.newsletterViewState().data.constFirst().subscribed);

    // The toggle above raised the signal too, so the count is taken afresh. fetchNewsletters then
    // adds one for the loading state, and leaving the page right away must keep the reply from
    // adding a second.
    const int before = changed.count();
    model.fetchNewsletters();
    model.onDisappear();
    QTest::qWait(0);
    f.settle();
    QCOMPARE(changed.count(), before + 1); // the loading state only: the reply is dropped
    QVERIFY(model.newsletterViewState().isLoading);
}

void TestLoginViewModel::logInSourcePerVariant_data()
{
    QTest::addColumn<bool>("onboarding");
    QTest::addColumn<QString>("source");
    QTest::newRow("onboarding") << true << "OnboardingLoginViewButton";
    QTest::newRow("on its own") << false << "LoginViewButton";
}

// Signing in through the form with the e-mailed code records one LogIn with the page's source; the sign-in's
// other effects record nothing here.
void TestLoginViewModel::logInSourcePerVariant()
{
    QFETCH(bool, onboarding);
    QFETCH(QString, source);
    ViewModelFixture f;
    LoginViewModel& model = f.make(onboarding ? Variant::onboarding([] {}, [] {}) : Variant::base());
    const QString email = u"grace@example.com"_qs;
    // The steps depend on each other. The address must be set before a code is requested, and
    // settling gives the server time to put the mail in its outbox, where the code is then read.
    // Until the login is requested the form shows a code sent and nothing running.
    model.setEmail(email);
    model.requestOTP();
    f.settle();
    QCOMPARE(model.viewState(), loggedOutView({false, true, false}));
    model.setPassword(srv::lastCode(f.server.outboxPath(), email));
    model.requestLogin();
    f.settle();

    QCOMPARE(model.viewState().kind, LoginViewState::Case::loggedIn);
    QCOMPARE(model.viewState().loggedIn->user.email, email);
    // The whole property map is compared, so an additional property would fail the test just like
    // a wrong source.
    const QList<QVariantMap> logIns = f.tracked(EventName::LogIn);
    QCOMPARE(logIns.size(), 1);
    QCOMPARE(logIns.constFirst(), (QVariantMap{{u"source"_qs, source}}));
}

void TestLoginViewModel::deletePhrase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("as written") << "permanently delete" << true;
    QTest::newRow("capitals") << "PERMANENTLY DELETE" << true;
    QTest::newRow("capitalised words") << "Permanently Delete" << true;
    // Only letter case is forgiven. Blanks are neither trimmed nor merged, and a full stop counts.
    QTest::newRow("leading blank") << " permanently delete" << false;
    QTest::newRow("two blanks between") << "permanently  delete" << false;
    QTest::newRow("full stop") << "permanently delete." << false;
    QTest::newRow("empty") << "" << false;
}

// Hidden, the field never disables the button; shown, only the phrase in any case enables it.
void TestLoginViewModel::deletePhrase()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    ViewModelFixture f;
    LoginViewModel& model = f.make();
    // The text is set while the field is hidden, when the button is enabled for every row. Showing
    // the field puts the same text to the test, so an empty one turns the button off.
    model.setDeletePromptField(typed);
    QVERIFY(model.deleteAccountButtonEnabled());
    model.setShowDeleteAccountPrompt(true);
    QCOMPARE(model.deleteAccountButtonEnabled(), enabled);
}

// First tap shows the field (no alert, even with the phrase already typed); a tap with the phrase asks to
// confirm; confirming deletes the account on the server. Nothing clears the field or hides it.
void TestLoginViewModel::deletePromptSteps()
{
    ViewModelFixture f;
    const srv::Device device = f.signIn(u"del@example.com"_qs);
    LoginViewModel& model = f.make();
    // The phrase is already right before the first tap, which proves that this tap does no more
    // than open the field. The alert takes a later tap with the field visible.
    model.setDeletePromptField(u"Permanently delete"_qs);

    model.onDeleteAccountButtonTapped();
    QVERIFY(model.showDeleteAccountPrompt());
    QVERIFY(f.shown.alerts.isEmpty());

    model.setDeletePromptField(u"permanently"_qs);
    model.onDeleteAccountButtonTapped(); // disabled: asks nothing
    QVERIFY(f.shown.alerts.isEmpty());

    model.setDeletePromptField(u"PERMANENTLY DELETE"_qs);
    model.onDeleteAccountButtonTapped();
    QCOMPARE(f.shown.alerts.size(), 1);
    const AlertType alert = f.shown.alerts.constFirst();
    QCOMPARE(alert.kind(), AlertType::Kind::genericDestructiveErrorWithAction);
    QCOMPARE(alert.title().source(), u"$are_you_sure_you_want_to_permanently_delete_this_account"_qs);
    QVERIFY(model.showDeleteAccountPrompt());
    QCOMPARE(model.deletePromptField(), u"PERMANENTLY DELETE"_qs);
    // The account must still exist while the alert is waiting. The request uses the device's own
    // token and a separate HTTP helper, so the answer does not depend on the client under test.
    QCOMPARE(f.http.get(u"/user/detail"_qs, device.accessToken).status, 200);

    // The first call returns the alert's callback and the second pair of parentheses runs it, in
    // place of a tap on the button. Afterwards the server answers 410 for the same token instead
    // of 200.
    alert.confirmAction()();
    f.settle();
    QCOMPARE(f.http.get(u"/user/detail"_qs, device.accessToken).status, 410);
}

void TestLoginViewModel::logoutAsksFirst()
{
    ViewModelFixture f;
    f.signIn(u"bye@example.com"_qs);
    LoginViewModel& model = f.make();
    model.onLogoutButtonTapped();
    QCOMPARE(f.shown.alerts.size(), 1);
    QCOMPARE(f.shown.alerts.constFirst().kind(), AlertType::Kind::logout);
    QVERIFY(f.account->isLoggedIn()); // the alert's own button signs out
    // Called directly in place of the alert's button. The state is read only after settling,
    // because signing out may leave tasks running.
    model.handleLogout();
    f.settle();
    QCOMPARE(f.account->authState(), AuthState::loggedOut);
}

void TestLoginViewModel::profileAnswers_data()
{
    QTest::addColumn<bool>("profession");
    QTest::addColumn<QStringList>("assigned");
    QTest::newRow("a profession") << true << QStringList{u"Designer"_qs};
    QTest::newRow("the same profession twice") << true << QStringList{u"Designer"_qs, u"Designer"_qs};
    // The value is not checked against the choices: Astronaut is written and recorded like any
    // other.
    QTest::newRow("a profession not offered") << true << QStringList{u"Astronaut"_qs};
    // The cleared value travels as an empty JSON string, so the field is present in the second
    // edit instead of missing from it.
    QTest::newRow("an age group, then cleared") << false << QStringList{u"25 - 34"_qs, QString()};
    // Repeats are not merged: two equal assignments must give two edits and two usage events.
    QTest::newRow("the same age group twice") << false << QStringList{u"Over 64"_qs, u"Over 64"_qs};
}

// Every assignment writes one edit event carrying only its field and records one usage event; the stored
// setting follows.
void TestLoginViewModel::profileAnswers()
{
    QFETCH(bool, profession);
    QFETCH(QStringList, assigned);
    ViewModelFixture f;
    LoginViewModel& model = f.make();
    const QString key = profession ? u"profession"_qs : u"age_group"_qs;
    const EventName event = profession ? EventName::AccountProfession : EventName::AccountAgeGroup;
    const QString property = profession ? u"profession"_qs : u"age_group"_qs;

    for (const QString& value : assigned) {
        if (profession)
            model.setProfession(value);
        else
            model.setAgeGroup(value);
    }

    const QList<EventSource> log = f.commit.log();
    QCOMPARE(log.size(), assigned.size());
    QList<QVariantMap> expectedEvents;
    for (qsizetype i = 0; i < assigned.size(); ++i) {
        // Each lookup gives a pointer that is null when the entry is of another kind, so it is
        // verified before the next step uses it.
        const SettingType* setting = log[i].payload.accountSetting();
        QVERIFY(setting);
        const auto* edit = setting->get<SettingType::EditSetting>();
        QVERIFY(edit);
        QCOMPARE(edit->changes.value(key), std::optional<QJsonValue>(assigned[i]));
        QVERIFY(edit->changes.keys().size() <= 2); // the field, and at most the record's id
        expectedEvents.append(QVariantMap{{property, assigned[i]}, {u"source"_qs, u"LoginViewDropdown"_qs}});
    }
    QCOMPARE(f.tracked(event), expectedEvents);
    QCOMPARE(f.tracked(profession ? EventName::AccountAgeGroup : EventName::AccountProfession).size(), 0);
    // Only the last assignment counts in the end: 25 - 34 followed by a cleared value leaves the
    // age group empty, both in the stored setting and in the model.
    const AccountSetting stored = f.commit.accountSettingManager.accountSetting();
    QCOMPARE(profession ? stored.profession : stored.ageGroup, assigned.constLast());
    QCOMPARE(profession ? model.profession() : model.ageGroup(), assigned.constLast());
}

// The choices keep the survey's order; the answers start as stored, even one that is not a choice.
void TestLoginViewModel::choicesAndStoredAnswers()
{
    ViewModelFixture f;
    // Saved before the model is made, because the answers are taken from the settings at the
    // start. Astronaut is not among the choices and must still be shown unchanged.
    AccountSetting stored;
    stored.profession = u"Astronaut"_qs;
    stored.ageGroup = u"18 - 24"_qs;
    f.commit.accountSettingManager.save(stored);
    LoginViewModel& model = f.make();
    QCOMPARE(model.profession(), u"Astronaut"_qs);
    QCOMPARE(model.ageGroup(), u"18 - 24"_qs);
    QCOMPARE(model.professionChoices(),
             (QStringList{u"Student"_qs, u"Teacher"_qs, u"Entrepreneur"_qs, u"Professional"_qs,
                          u"Programmer"_qs, u"Designer"_qs, u"Photo/video editor"_qs, u"Musician"_qs,
                          u"Retiree"_qs, u"Other"_qs, u"I'd rather not say"_qs}));
    QCOMPARE(model.ageGroupChoices(),
             (QStringList{u"Under 18"_qs, u"18 - 24"_qs, u"25 - 34"_qs, u"35 - 44"_qs, u"45 - 55"_qs,
                          u"55 - 64"_qs, u"Over 64"_qs, u"I'd rather not say"_qs}));
    QVERIFY(f.commit.log().isEmpty()); // starting writes nothing

    // A save made outside the model must be announced once, so that the page can show the new
    // answers.
    QSignalSpy republished(&model, &LoginViewModel::accountSettingManagerChanged);
    f.commit.accountSettingManager.save(AccountSetting{});
    QCOMPARE(republished.count(), 1);
}

// Defines main with a QCoreApplication, which gives the waits their event loop without needing a
// display. The moc output is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestLoginViewModel)
#include "test_loginviewmodel.moc"
