/*
 * Drives the account screens with real key presses and mouse clicks and checks the widgets, the
 * view model and the account machine afterwards. A test usually writes a state into the machine
 * with setAccount, shows the container with build, then looks up child widgets and compares them
 * with the expected ones. The two helpers may run in either order: state first tests how a screen
 * is built, build first tests how it follows a change. The app fixture is made anew for every run
 * of a test and has to outlive the screen built on it. Data-driven tests keep their cases in a
 * matching _data method.
 */
#include "AppFixture.h"
#include "app/account/AuthMachineService.h"
#include "app/account/LoginScreenRules.h"
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/design/types/AlertType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/sync/EventController.h"
#include "gui/account/LoggedInOrExpiredView.h"
#include "gui/account/LoggedInView.h"
#include "gui/account/LoginViewContainer.h"
#include "gui/account/NeedPasswordView.h"
#include "gui/account/SmallDesc.h"
#include "gui/account/TextFieldPill.h"
#include "gui/design/DSButton.h"
#include "gui/design/DSToggle.h"
#include "gui/design/PillShell.h"
#include "gui/design/PulsingDotsView.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/ViewFixtures.h"
#include "gui/growth/UserView.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "server/ServerTestSupport.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Qt Test keeps table columns as QVariant values, so addColumn and QFETCH need these two types
// registered. The macro specialises a Qt template and therefore has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(kairu::AuthMachine)
Q_DECLARE_METATYPE(kairu::LoginContent)

namespace {

// A fixed moment, so two states built from it in separate places hold the same time and nothing
// depends on the clock.
const QDateTime requestedAt = QDateTime::fromString(u"2024-03-04T08:59:00Z"_qs, Qt::ISODate);

// Without an argument this is the idle form. That is also the state leavingTheFormStartsItOver
// expects after the screen has gone.
AuthMachine signedOut(LoggedOutMachine flow = LoggedOutMachine::idle())
{
    return AuthMachine::loggedOut(std::move(flow));
}

// Signed in as `email`, which the header must draw as typed.
AuthMachine signedInAs(const QString& email)
{
    // The tests also use this as a signed-in state that differs from
    // accountIn(AuthState::loggedIn), so that writing it counts as a real change of account.
    return AuthMachine::loggedIn({User{u"u-1"_qs, email, std::nullopt}, u"a"_qs, u"r"_qs});
}

// Presses the middle of the widget and then flushes, so the caller can check the result on its
// next line. QVERIFY returns from this helper alone: with a null widget the failure is recorded,
// but the calling test still runs on.
void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

// One subscribed and one not, and the tests count on that order: a click on the first asks to
// unsubscribe, while the second starts out switched off.
QList<Newsletter> twoNewsletters()
{
    return {{u"weekly"_qs, u"t-weekly"_qs, true}, {u"product"_qs, u"t-product"_qs, false}};
}

} // namespace

// The account screens over the app's real account machine and view model, on virtual time.
class TestLoginView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The translations are needed because several checks compare the English text on screen,
        // such as "Device ID" or "Log out", and not the keys.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init();
    void cleanup();

    void signsInThroughTheFormAgainstTheServer();
    void contentPerState_data();
    void contentPerState();
    void signInFormFollowsTheMachine_data();
    void signInFormFollowsTheMachine();
    void typedTextIsPassedOnAsTyped();
    void buttonsAndReturnCallTheViewModel_data();
    void buttonsAndReturnCallTheViewModel();
    void expiredFormHoldsTheAddressLocked();
    void leavingTheFormStartsItOver();
    void syncStrategyButtonSendsTheFeedbackOncePerPress();
    void deviceIdRowWithAnEmptyActorId();
    void addressIsDrawnAsTyped();
    void logoutButtonAsksFirst_data();
    void logoutButtonAsksFirst();
    void newsletterCard_data();
    void newsletterCard();
    void newsletterSwitchShowsTheListsValue();
    void signedInPageFetchesNewslettersOnEachNewAccountState();
    void profileAnswersGoThroughTheViewModel();
    void deleteBlockSteps();
    void onboardingVariant();
    void onboardingEndsOnceAfterThreeSeconds_data();
    void onboardingEndsOnceAfterThreeSeconds();
    void contentColumnStaysBetween300And420_data();
    void contentColumnStaysBetween300And420();
    void builderTableBuildsTheScreens();
    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AuthMachineService& auth() { return app().authMachineService(); }
    // Writes the state straight into the service, with no request in between, so a test can start
    // from any point of the sign-in. The flush lets a screen that is already shown take up the
    // change before the caller looks at it.
    void setAccount(const AuthMachine& state)
    {
        auth().setState(state);
        ui::flush();
    }
    LoginViewContainer& build(bool onboarding = false, int width = 600, int height = 760);
    // Needs a built screen: m_view is null before build and after a reset.
    LoginViewModel& vm() { return m_view->viewModel(); }
    // Returns the first descendant of that type, or null if the screen has none, which is how
    // tests check that a part is absent. A change of state may replace the content, so look the
    // widget up again afterwards instead of keeping the pointer.
    template <class T> T* find() const { return m_view->findChild<T*>(); }

    // Declared before m_view on purpose: members are destroyed in reverse order, so the screen
    // goes before the app it refers to.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<LoginViewContainer> m_view;
    // Counts the calls of the onboarding's end callback, and m_back those of its back callback.
    // They live in the test object so that they can still be read once the screen is gone.
    int m_ended = 0;
    int m_back = 0;
};

// Qt Test calls this before each data row as well as before each plain test, so no account state
// or count carries over from one row to the next.
void TestLoginView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    m_ended = 0;
    m_back = 0;
}

void TestLoginView::cleanup()
{
    // The screen was built on the app's view context and its destruction writes to the account
    // machine, so it has to go while the fixture still exists. This also tidies up after a test
    // that returned early from a failed check.
    m_view.reset();
    m_fixture.reset();
}

// Shows a new screen in the wanted variant and flushes, so its layout is ready to be measured. The
// new container is constructed before the assignment deletes the previous one; a test that builds
// twice and wants no overlap resets m_view first.
LoginViewContainer& TestLoginView::build(bool onboarding, int width, int height)
{
    // The callbacks capture the test object and not the container, so they may still be called
    // after the screen has been destroyed.
    const auto variant =
        onboarding ? LoginViewModel::ViewVariant::onboarding([this] { ++m_ended; }, [this] { ++m_back; })
                   : LoginViewModel::ViewVariant::base();
    m_view = std::make_unique<LoginViewContainer>(app().viewContext(), variant);
    m_view->resize(width, height);
    m_view->show();
    ui::flush();
    return *m_view;
}

// The whole road through the widgets: the address, the e-mailed code typed back, Return, and the signed-in
// page, against the stand-in server over loopback.
void TestLoginView::signsInThroughTheFormAgainstTheServer()
{
    server::test::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    // The fixture from init has no server address, so it is dropped and a second one is started on
    // the port the server was given. The reset comes first so that two apps do not exist side by
    // side.
    m_fixture.reset();
    m_fixture = std::make_unique<AppFixture>(QUrl(u"http://127.0.0.1:%1"_qs.arg(server.httpPort())));
    m_fixture->start();
    m_fixture->settle();
    build();
    const QString email = u"grace@example.com"_qs;
    QTest::keyClicks(find<NeedPasswordView>()->emailField()->lineEdit(), email);
    click(find<NeedPasswordView>()->otpButton());
    // Real network traffic, so this waits in real time while the event loop runs. Both conditions
    // are needed: the code must have been requested and the waiting must be over before the
    // password field can be used.
    QTRY_VERIFY_WITH_TIMEOUT(auth().state().otpRequested() && !auth().state().isLoading(), 20'000);
    ui::flush();
    // Looked up again because the state has changed since the address was typed.
    auto* form = find<NeedPasswordView>();
    QVERIFY(form->passwordField() && form->passwordField()->isVisibleTo(m_view.get()));
    // The code is read from the server's outbox by address, so the test types what was actually
    // sent and needs no fixed code.
    QTest::keyClicks(form->passwordField()->lineEdit(), server::test::lastCode(server.outboxPath(), email));
    QTest::keyClick(form->passwordField()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(m_view->content() == LoginContent::headerAndPage, 20'000);
    QCOMPARE(find<LoggedInOrExpiredView>()->email()->text(), email);
    QVERIFY(!find<NeedPasswordView>());
    // The server is a local of this test and would be gone by the time cleanup runs. Dropping
    // screen and app here ends the client first; cleanup then finds both pointers null.
    m_view.reset();
    m_fixture.reset();
}

// One row for each pairing of variant and account state, with a flag for every part that must be
// present or absent. In the base variant the four states give four different contents. In
// onboarding just the signed-out state shows a form; the other three, expired included, lead to
// the closing dots.
void TestLoginView::contentPerState_data()
{
    QTest::addColumn<bool>("onboarding");
    QTest::addColumn<AuthMachine>("account");
    QTest::addColumn<LoginContent>("content");
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("syncButton");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("dots");
    const AuthMachine expired = accountIn(AuthState::loggedInExpired);
    const AuthMachine choosing = accountIn(AuthState::loggedInTransition);
    const AuthMachine in = accountIn(AuthState::loggedIn);
    QTest::newRow("signed out") << false << signedOut() << LoginContent::form << true << false << false
                                << false << false << false;
    QTest::newRow("expired") << false << expired << LoginContent::formAndHeader << true << true << false
                             << false << false << false;
    QTest::newRow("signed in") << false << in << LoginContent::headerAndPage << false << true << true << false
                               << false << false;
    QTest::newRow("choosing the sync") << false << choosing << LoginContent::chooseSyncStrategy << false
                                       << false << false << true << false << false;
    QTest::newRow("onboarding, signed out") << true << signedOut() << LoginContent::onboardingForm << true
                                            << false << false << false << true << false;
    QTest::newRow("onboarding, signed in")
        << true << in << LoginContent::onboardingEnd << false << false << false << false << false << true;
    QTest::newRow("onboarding, expired") << true << expired << LoginContent::onboardingEnd << false << false
                                         << false << false << false << true;
    QTest::newRow("onboarding, choosing") << true << choosing << LoginContent::onboardingEnd << false << false
                                          << false << false << false << true;
}

void TestLoginView::contentPerState()
{
    QFETCH(bool, onboarding);
    QFETCH(AuthMachine, account);
    QFETCH(LoginContent, content);
    QFETCH(bool, form);
    QFETCH(bool, header);
    QFETCH(bool, page);
    QFETCH(bool, syncButton);
    QFETCH(bool, back);
    QFETCH(bool, dots);
    // The state is set before the screen exists, so this checks what the container builds from the
    // start.
    setAccount(account);
    build(onboarding);
    QCOMPARE(m_view->content(), content);
    QCOMPARE(find<NeedPasswordView>() != nullptr, form);
    QCOMPARE(find<LoggedInOrExpiredView>() != nullptr, header);
    QCOMPARE(find<LoggedInView>() != nullptr, page);
    // Found by object name because a plain QPushButton has no type of its own to search for. Null
    // is the expected result in the rows that have no such button.
    auto* strategy = m_view->findChild<QPushButton*>(u"immediateSuccessSync"_qs);
    QCOMPARE(strategy != nullptr, syncButton);
    if (strategy)
        QCOMPARE(strategy->text(), u"Imediate Success Sync"_qs);
    QCOMPARE(m_view->findChild<SecondaryButton*>(u"backButton"_qs) != nullptr, back);
    QCOMPARE(find<PulsingDotsView>() != nullptr, dots);
    if (form && header) {
        // The expired form lies above the header.
        QVERIFY(find<NeedPasswordView>()->geometry().bottom() <
                find<LoggedInOrExpiredView>()->geometry().top());
    }
    if (header && page)
        QVERIFY(find<LoggedInOrExpiredView>()->geometry().bottom() < find<LoggedInView>()->geometry().top());
    // The header: address and hint when signed in, the warning when expired.
    if (auto* view = find<LoggedInOrExpiredView>()) {
        // The header comes in two forms that exclude each other: address and hint, or the warning.
        // The device row belongs to both and shows the actor id of the event controller.
        const bool isExpired = content == LoginContent::formAndHeader;
        QCOMPARE(view->email() != nullptr, !isExpired);
        QCOMPARE(view->hint() != nullptr, !isExpired);
        QCOMPARE(view->warning() != nullptr, isExpired);
        QCOMPARE(view->deviceId()->descriptionText()->text(), app().eventController().actorId());
    }
}

// Two independent facts make four rows: a request under way dims the form to 0.8 and disables it,
// and a code already sent adds the password field. "signing in" is both at once.
void TestLoginView::signInFormFollowsTheMachine_data()
{
    QTest::addColumn<AuthMachine>("account");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("loading");
    QTest::newRow("idle") << signedOut() << 1.0 << false << false;
    QTest::newRow("asking for a code") << signedOut(LoggedOutMachine::loading(5)) << 0.8 << false << true;
    QTest::newRow("code sent") << signedOut(LoggedOutMachine::otpRequested(requestedAt, 5)) << 1.0 << true
                               << false;
    QTest::newRow("signing in") << signedOut(LoggedOutMachine::otpRequestedLoading(requestedAt, 5)) << 0.8
                                << true << true;
}

void TestLoginView::signInFormFollowsTheMachine()
{
    QFETCH(AuthMachine, account);
    QFETCH(double, opacity);
    QFETCH(bool, password);
    QFETCH(bool, loading);
    // Built idle, the form follows the machine as it moves.
    build();
    setAccount(account);
    auto* form = find<NeedPasswordView>();
    QVERIFY(form);
    QCOMPARE(ui::layer(form->form())->state().opacity, opacity);
    QCOMPARE(form->form()->isEnabled(), !loading);
    // The code button shows the waiting in both loading states, even when it is the login that is
    // being waited for; the login button stays without it.
    QCOMPARE(form->otpButton()->isLoading(), loading);
    // A missing password field and a hidden one both count as no password. isVisibleTo asks
    // whether it would be seen inside the screen, whatever the state of the window itself.
    QCOMPARE(form->passwordField() && form->passwordField()->isVisibleTo(m_view.get()), password);
    if (form->loginButton())
        QVERIFY(!form->loginButton()->isLoading());
    QVERIFY(form->welcomeTitle());
    QVERIFY(!form->expiredText());
}

void TestLoginView::typedTextIsPassedOnAsTyped()
{
    setAccount(signedOut(LoggedOutMachine::otpRequested(requestedAt, 5)));
    build();
    auto* form = find<NeedPasswordView>();
    // Each piece would expose a different kind of meddling: the outer blanks trimming, %1 a pass
    // through QString::arg, $logout a translation, the capitals a change of case and the 300
    // letters a length limit. The field has to hand on all 328 characters.
    const QString address = u"  Ada+%1$logout@Example.com "_qs + QString(300, u'x');
    QTest::keyClicks(form->emailField()->lineEdit(), address);
    QCOMPARE(vm().email(), address);
    // Any number of characters, any characters, and no submission of its own.
    const QString code = u"12 34 56 78 90 ab"_qs;
    QTest::keyClicks(form->passwordField()->lineEdit(), code);
    QCOMPARE(vm().password(), code);
    // The code stays readable while it is typed, unlike a usual password field.
    QCOMPARE(form->passwordField()->lineEdit()->echoMode(), QLineEdit::Normal);
    // After 17 typed characters the machine still waits for the user, so filling the field does
    // not sign in by itself.
    QVERIFY(auth().state().otpRequested() && !auth().state().isLoading());
}

// Four cases for the address and the same four for the code. They differ on empty input: the
// button is disabled and a click sends nothing, while Return in the empty field still makes the
// request.
void TestLoginView::buttonsAndReturnCallTheViewModel_data()
{
    QTest::addColumn<bool>("codeSent");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<bool>("requested");
    QTest::newRow("code button") << false << u"ada@example.com"_qs << false << true;
    QTest::newRow("Return in the address") << false << u"ada@example.com"_qs << true << true;
    QTest::newRow("code button, no address") << false << QString() << false << false;
    QTest::newRow("Return in an empty address") << false << QString() << true << true;
    QTest::newRow("Login button") << true << u"123456"_qs << false << true;
    QTest::newRow("Return in the password") << true << u"123456"_qs << true << true;
    QTest::newRow("Login button, no password") << true << QString() << false << false;
    QTest::newRow("Return in an empty password") << true << QString() << true << true;
}

void TestLoginView::buttonsAndReturnCallTheViewModel()
{
    QFETCH(bool, codeSent);
    QFETCH(QString, typed);
    QFETCH(bool, byReturn);
    QFETCH(bool, requested);
    setAccount(codeSent ? signedOut(LoggedOutMachine::otpRequested(requestedAt, 5)) : signedOut());
    build();
    auto* form = find<NeedPasswordView>();
    TextFieldPill* field = codeSent ? form->passwordField() : form->emailField();
    DSButton* button = codeSent ? form->loginButton() : form->otpButton();
    QTest::keyClicks(field->lineEdit(), typed);
    ui::flush();
    QCOMPARE(button->isDisabled(), typed.isEmpty());
    // A request puts the sign-in machine into its waiting state (the offline client then refuses it).
    QList<AuthMachine> states;
    // Declared after the list, so it is destroyed first and takes the connection with it; the
    // lambda can't write to a list that no longer exists.
    QObject scope;
    connect(&auth(), &StateMachineServiceBase::stateChanged, &scope, [&] { states << auth().state(); });
    if (byReturn)
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    else
        click(button);
    QCOMPARE(!states.isEmpty(), requested);
    if (requested) {
        // The first state is the one to check, since the refusal may already have added another
        // behind it. otpRequested tells the two requests apart: false while a code is being asked
        // for, true while signing in.
        QVERIFY(states.constFirst().isLoading());
        QCOMPARE(states.constFirst().otpRequested(), codeSent);
    }
}

void TestLoginView::expiredFormHoldsTheAddressLocked()
{
    setAccount(accountIn(AuthState::loggedInExpired));
    build();
    auto* form = find<NeedPasswordView>();
    QVERIFY(form);
    // Nothing was typed here: the address comes from the expired account, and both the view model
    // and the field must hold it.
    QCOMPARE(vm().email(), u"ada@example.com"_qs);
    QCOMPARE(form->emailField()->lineEdit()->text(), u"ada@example.com"_qs);
    QVERIFY(!form->emailField()->isEnabled());
    QVERIFY(form->expiredText());
    QVERIFY(!form->welcomeTitle());
    // The locked address still asks for a code.
    QVERIFY(!form->otpButton()->isDisabled());
    bool asked = false;
    QObject scope;
    // Remembers that a loading state was seen at any time, because a later state may already have
    // replaced it when the check runs.
    connect(&auth(), &StateMachineServiceBase::stateChanged, &scope,
            [&] { asked = asked || auth().state().isLoading(); });
    click(form->otpButton());
    QVERIFY(asked);
}

void TestLoginView::leavingTheFormStartsItOver()
{
    setAccount(signedOut(LoggedOutMachine::otpRequested(requestedAt, 5)));
    build();
    // Destroying the screen is the whole action. It must take the machine from "code sent" back to
    // idle, so that coming back starts with the address again.
    m_view.reset();
    QVERIFY(auth().state() == signedOut());
}

void TestLoginView::syncStrategyButtonSendsTheFeedbackOncePerPress()
{
    setAccount(accountIn(AuthState::loggedInTransition));
    build();
    auto* button = m_view->findChild<QPushButton*>(u"immediateSuccessSync"_qs);
    // Counting the changes, and not just reading the final state, is what would reveal a press
    // that is handled twice: the end state would look the same.
    int states = 0;
    QObject scope;
    connect(&auth(), &StateMachineServiceBase::stateChanged, &scope, [&states] { ++states; });
    click(button);
    QCOMPARE(states, 1);
    QVERIFY(auth().state() == accountIn(AuthState::loggedIn));
    QCOMPARE(m_view->content(), LoginContent::headerAndPage);
}

void TestLoginView::deviceIdRowWithAnEmptyActorId()
{
    const ViewContext& context = app().viewContext();
    // The header is built on its own because the device id is a constructor argument here, which
    // lets the test pass an empty one without touching the app's event controller.
    LoggedInOrExpiredView header(
        context.animator(), app().appTheme(), {User{u"u-1"_qs, u"ada@example.com"_qs, std::nullopt}, false},
        [] {}, QString());
    // 396 is the widest the content column gets, as the "wide" row of the column test shows.
    header.resize(396, header.sizeHint().height());
    header.show();
    ui::flush();
    SmallDesc* row = header.deviceId();
    QVERIFY(row->isVisible());
    QCOMPARE(row->titleText()->text(), u"Device ID"_qs);
    QCOMPARE(row->descriptionText()->text(), QString());
    // The label keeps its 80 points; the value takes the rest.
    QCOMPARE(row->titleText()->width(), SmallDesc::titleWidth);
    // The right edge of the value meets the right edge of the row, so an empty text does not
    // shrink its label or hide the row.
    QCOMPARE(row->descriptionText()->x() + row->descriptionText()->width(), row->width());
}

void TestLoginView::addressIsDrawnAsTyped()
{
    // An address that happens to be a translated key is still the user's own text.
    LoggedInOrExpiredView header(
        app().viewContext().animator(), app().appTheme(),
        {User{u"u-1"_qs, u"$logout"_qs, std::nullopt}, false}, [] {}, u"A-1"_qs);
    // Makes sure that the key really has a translation. Without one, the next comparison could not
    // tell a header that translates the address from one that leaves it alone.
    QCOMPARE(localizedString(u"$logout"_qs), u"Log out"_qs);
    QCOMPARE(header.email()->text(), u"$logout"_qs);
}

// The header and its logout button appear in both of these states, so an expired user is asked in
// the same way.
void TestLoginView::logoutButtonAsksFirst_data()
{
    QTest::addColumn<AuthMachine>("account");
    QTest::newRow("signed in") << accountIn(AuthState::loggedIn);
    QTest::newRow("expired") << accountIn(AuthState::loggedInExpired);
}

void TestLoginView::logoutButtonAsksFirst()
{
    QFETCH(AuthMachine, account);
    setAccount(account);
    build();
    click(find<LoggedInOrExpiredView>()->logoutButton());
    // Only the alert: signing out is its confirmation's to do.
    QVERIFY(app().appState()->alert());
    QCOMPARE(app().appState()->alert()->kind(), AlertType::Kind::logout);
    QVERIFY(auth().state() == account);
}

// Labels are the list's names with a capital first letter, so "weekly" becomes "Weekly". An empty
// name still gets its row, and one that looks like a translation key is shown unchanged. With an
// empty list there is no card at all, loading or not, and the opacity given in those rows is not
// compared.
void TestLoginView::newsletterCard_data()
{
    QTest::addColumn<QList<Newsletter>>("newsletters");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<double>("opacity");
    QTest::newRow("empty list") << QList<Newsletter>{} << false << QStringList() << 1.0;
    QTest::newRow("empty list, loading") << QList<Newsletter>{} << true << QStringList() << 1.0;
    QTest::newRow("two newsletters") << twoNewsletters() << false << QStringList{u"Weekly"_qs, u"Product"_qs}
                                     << 1.0;
    QTest::newRow("loading") << twoNewsletters() << true << QStringList{u"Weekly"_qs, u"Product"_qs} << 0.6;
    QTest::newRow("empty variant, server text")
        << QList<Newsletter>{{QString(), u"t"_qs, false}, {u"$logout"_qs, u"u"_qs, true}} << false
        << QStringList{QString(), u"$logout"_qs} << 1.0;
}

void TestLoginView::newsletterCard()
{
    QFETCH(QList<Newsletter>, newsletters);
    QFETCH(bool, loading);
    QFETCH(QStringList, labels);
    QFETCH(double, opacity);
    // Records what the page asks for; the page is built without a view model, so nothing answers
    // and the list stays as it was given.
    QList<std::pair<QString, bool>> toggled;
    LoggedInView page(app().viewContext().animator(), app().appTheme(),
                      {.state = {User{}},
                       .onToggleNewsletter =
                           [&toggled](const QString& token, bool subscribe) {
                               toggled.append({token, subscribe});
                           },
                       .professionChoices = {u"Student"_qs},
                       .ageGroupChoices = {u"Under 18"_qs}},
                      {newsletters, loading, false, true});
    page.resize(396, 700);
    page.show();
    ui::flush();
    QCOMPARE(page.newsletterCard() != nullptr, !labels.isEmpty());
    QStringList shown;
    for (ui::Text* label : page.newsletterLabels())
        shown << label->text();
    QCOMPARE(shown, labels);
    if (!page.newsletterCard()) {
        // The profile group is followed directly by the deletion block.
        QCOMPARE(page.findChildren<PillShell*>().size(), 0);
        return;
    }
    QCOMPARE(ui::layer(page.newsletterCard())->state().opacity, opacity);
    for (int i = 0; i < newsletters.size(); ++i)
        QCOMPARE(page.newsletterToggles()[i]->isOn(), newsletters[i].subscribed);
    click(page.newsletterToggles().constFirst());
    // A click asks for the opposite of the current value: the first of the two newsletters is
    // subscribed, so the expected call is "t-weekly" with false. While the card is loading the
    // same click must ask for nothing.
    QList<std::pair<QString, bool>> expected{{newsletters[0].token, !newsletters[0].subscribed}};
    if (loading)
        expected.clear();
    QCOMPARE(toggled, expected);
}

void TestLoginView::newsletterSwitchShowsTheListsValue()
{
    int calls = 0;
    LoggedInView page(app().viewContext().animator(), app().appTheme(),
                      {.state = {User{}}, .onToggleNewsletter = [&calls](const QString&, bool) { ++calls; }},
                      {twoNewsletters(), false, false, true});
    page.resize(396, 700);
    page.show();
    ui::flush();
    DSToggle* product = page.newsletterToggles()[1];
    click(product);
    QCOMPARE(calls, 1);
    // The callback ran but the list did not change, so the switch stays off. It shows what the
    // list says and keeps no value of its own.
    QVERIFY(!product->isOn());
    // The creator's new list is what the switch then shows.
    QList<Newsletter> updated = twoNewsletters();
    updated[1].subscribed = true;
    page.apply({updated, false, false, true});
    // The toggles are read from the page again, so the check holds whether apply keeps the old
    // widgets or makes new ones.
    QVERIFY(page.newsletterToggles()[1]->isOn());
}

void TestLoginView::signedInPageFetchesNewslettersOnEachNewAccountState()
{
    setAccount(accountIn(AuthState::loggedIn));
    build();
    // Asked as the page appears; the offline client answers with an error.
    QTRY_VERIFY(vm().newsletterViewState().error.has_value());
    int asked = 0;
    QObject scope;
    connect(&vm(), &LoginViewModel::newsletterViewStateChanged, &scope, [&] {
        // The signal also fires when an answer arrives, so just the changes into loading are
        // counted: one for each request.
        if (vm().newsletterViewState().isLoading)
            ++asked;
    });
    // The same state written again asks nothing; a new one asks again.
    setAccount(accountIn(AuthState::loggedIn));
    QCOMPARE(asked, 0);
    setAccount(signedInAs(u"grace@example.com"_qs));
    QCOMPARE(asked, 1);
}

void TestLoginView::profileAnswersGoThroughTheViewModel()
{
    setAccount(accountIn(AuthState::loggedIn));
    build();
    auto* page = find<LoggedInView>();
    // The position is looked up by its text, so the test does not depend on the order of the
    // choices. The answer is then read from the view model, which shows that the picker writes
    // through to it.
    page->professionPicker()->picker()->choose(int(vm().professionChoices().indexOf(u"Designer"_qs)));
    page->ageGroupPicker()->picker()->choose(int(vm().ageGroupChoices().indexOf(u"25 - 34"_qs)));
    QCOMPARE(vm().profession(), u"Designer"_qs);
    QCOMPARE(vm().ageGroup(), u"25 - 34"_qs);
    QCOMPARE(page->professionPicker()->picker()->labels(), vm().professionChoices());
}

// Deleting takes two presses of the same button. The first opens the prompt and disables the
// button, the typed phrase enables it again, and the second press raises the alert.
void TestLoginView::deleteBlockSteps()
{
    setAccount(accountIn(AuthState::loggedIn));
    build();
    auto* page = find<LoggedInView>();
    QVERIFY(!page->deletePrompt());
    QVERIFY(page->deleteButton()->isEnabled());
    click(page->deleteButton());
    QVERIFY(vm().showDeleteAccountPrompt());
    QVERIFY(!app().appState()->alert());
    QVERIFY(page->deletePrompt());
    QVERIFY(page->deletePrompt()->text().contains(u"“permanently delete”"_qs));
    QVERIFY(!page->deleteButton()->isEnabled());
    // Typed with capitals the phrase counts; with a blank after it, it does not.
    QTest::keyClicks(page->deleteField(), u"Permanently Delete "_qs);
    ui::flush();
    // The view model keeps the trailing blank as typed, and it is this blank that holds the button
    // back until Backspace removes it.
    QCOMPARE(vm().deletePromptField(), u"Permanently Delete "_qs);
    QVERIFY(!page->deleteButton()->isEnabled());
    QTest::keyClick(page->deleteField(), Qt::Key_Backspace);
    ui::flush();
    QVERIFY(page->deleteButton()->isEnabled());
    click(page->deleteButton());
    QVERIFY(app().appState()->alert());
}

void TestLoginView::onboardingVariant()
{
    // No account is set, because a new fixture starts signed out and that is the onboarding state
    // with the back button.
    build(true);
    auto* back = m_view->findChild<SecondaryButton*>(u"backButton"_qs);
    QVERIFY(back);
    click(back);
    QCOMPARE(m_back, 1);
    QCOMPARE(m_ended, 0);
    // The onboarding's own background shows through; the base screen paints its own.
    const auto corner = [this] {
        // The image starts out transparent and the render flags leave out the window background,
        // so what lands on the corner pixel was painted by the screen itself. The lambda reads
        // m_view when called and so works for both screens.
        QImage image(m_view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        m_view->render(&image, {}, {}, QWidget::DrawChildren);
        return image.pixelColor(2, 2);
    };
    QCOMPARE(corner().alpha(), 0);
    m_view.reset();
    build(false);
    QCOMPARE(corner(), ui::color(DSBackground(), m_view.get()));
}

// The second row destroys the screen during the pause; the end must be reported all the same, or
// the onboarding would be left waiting.
void TestLoginView::onboardingEndsOnceAfterThreeSeconds_data()
{
    QTest::addColumn<bool>("screenGone");
    QTest::newRow("screen still shown") << false;
    QTest::newRow("screen gone before") << true;
}

void TestLoginView::onboardingEndsOnceAfterThreeSeconds()
{
    QFETCH(bool, screenGone);
    build(true);
    setAccount(accountIn(AuthState::loggedIn));
    QCOMPARE(m_view->content(), LoginContent::onboardingEnd);
    QVERIFY(find<AppIconView>());
    // Other signed-in states keep the same pause: it is not started again.
    setAccount(signedInAs(u"grace@example.com"_qs));
    // 2999 ms and then 1 ms make exactly three seconds of virtual time, so the test pins the
    // moment without really waiting.
    m_fixture->scheduler->advance(2999ms);
    QCOMPARE(m_ended, 0);
    if (screenGone)
        m_view.reset();
    m_fixture->scheduler->advance(1ms);
    QCOMPARE(m_ended, 1);
    // A repeating timer, or a second one started by the change of account, would show up here or
    // above as a count higher than 1.
    m_fixture->scheduler->advance(1min);
    QCOMPARE(m_ended, 1);
}

// The expected column is the window width held between 300 and 420, less 24 for the margins: 280
// is raised to 300 and gives 276, 380 gives 356, and 900 is cut to 420 and gives 396.
void TestLoginView::contentColumnStaysBetween300And420_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("column");
    QTest::newRow("narrow window") << 280 << 276;
    QTest::newRow("medium") << 380 << 356;
    QTest::newRow("wide") << 900 << 396;
}

void TestLoginView::contentColumnStaysBetween300And420()
{
    QFETCH(int, width);
    QFETCH(int, column);
    setAccount(accountIn(AuthState::loggedIn));
    // Tall enough that nothing scrolls.
    build(false, width, 1600);
    QCOMPARE(m_view->column()->width(), column);
    QCOMPARE(m_view->column()->y(), 40);
    // Both centres go through the same integer rounding of QRect. At a width of 280 the 276 wide
    // column starts at 2, and both centres come to 139.
    QCOMPARE(m_view->column()->geometry().center().x(), QRect(0, 0, width, 1).center().x());
}

void TestLoginView::builderTableBuildsTheScreens()
{
    const ViewContext& context = app().viewContext();
    const ViewBuilders& builders = context.builders();
    // Parent of the built screens, which deletes them at the end of the test while the app still
    // exists.
    QWidget parent;
    // The user page holds the account view; the settings screen shows it alone.
    auto* userPage = qobject_cast<UserView*>(builders.account.build(context, &parent));
    QVERIFY(userPage);
    auto* settingsPage = qobject_cast<LoginViewContainer*>(builders.accountSettings.build(context, &parent));
    QVERIFY(settingsPage);
    for (const LoginViewContainer* screen : {userPage->accountView(), settingsPage})
        QCOMPARE(screen->viewModel().variant().kind, LoginViewModel::ViewVariant::Kind::base);
    int ended = 0;
    int back = 0;
    auto* onboarding = qobject_cast<LoginViewContainer*>(builders.onboardingLogin.build(
        context, &parent, [&ended] { ++ended; }, [&back] { ++back; }));
    QVERIFY(onboarding);
    QCOMPARE(onboarding->viewModel().variant().kind, LoginViewModel::ViewVariant::Kind::onboarding);
    // Calling the stored callback directly shows that the builder passed the back function on to
    // its own place in the variant and did not swap it with the end function.
    onboarding->viewModel().variant().backToOnboardingView();
    QCOMPARE(back, 1);
}

void TestLoginView::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::addColumn<bool>("onboarding");
    QTest::addColumn<AuthMachine>("account");
    QTest::addColumn<QString>("name");
    const AuthMachine codeSent = signedOut(LoggedOutMachine::otpRequested(requestedAt, 5));
    const AuthMachine loading = signedOut(LoggedOutMachine::loading(5));
    // Eight screens in two appearances make 16 rows. The suffix keeps the row names distinct,
    // while the name column carries the bare name used for saving.
    for (ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        const char* suffix = appearance == ui::Appearance::dark ? " dark" : " light";
        const auto row = [&](const char* name, bool onboarding, const AuthMachine& account) {
            QTest::newRow(QByteArray(QByteArray(name) + suffix).constData())
                << appearance << onboarding << account << QString::fromLatin1(name);
        };
        row("signed-out", false, signedOut());
        row("code-sent", false, codeSent);
        row("asking", false, loading);
        row("expired", false, accountIn(AuthState::loggedInExpired));
        row("signed-in", false, accountIn(AuthState::loggedIn));
        row("choose-sync", false, accountIn(AuthState::loggedInTransition));
        row("onboarding-signed-out", true, signedOut());
        row("onboarding-signed-in", true, accountIn(AuthState::loggedIn));
    }
}

void TestLoginView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    QFETCH(bool, onboarding);
    QFETCH(AuthMachine, account);
    QFETCH(QString, name);
    // Set before the screen is built, so it is drawn in the wanted theme from its first paint.
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    // Collects from before the screen is built up to the last line, where a single painter warning
    // is enough to fail the row.
    PainterWarnings warnings;
    setAccount(account);
    build(onboarding);
    if (auto* form = find<NeedPasswordView>()) {
        QTest::keyClicks(form->emailField()->lineEdit(), u"ada@example.com"_qs);
        if (form->passwordField())
            QTest::keyClicks(form->passwordField()->lineEdit(), u"482913"_qs);
    }
    if (find<LoggedInView>()) {
        // The page with newsletters and the open prompt, which the offline app never gets from a server.
        for (const bool loading : {false, true}) {
            // The constant bindings give the page fixed answers and a half-typed phrase without a
            // view model behind it.
            auto* page =
                new LoggedInView(app().viewContext().animator(), app().appTheme(),
                                 {.state = {User{}},
                                  .deletePromptField = ui::Binding<QString>::constant(u"permanently"_qs),
                                  .professionBinding = ui::Binding<QString>::constant(u"Designer"_qs),
                                  .ageGroupBinding = ui::Binding<QString>::constant(u"25 - 34"_qs),
                                  .professionChoices = {u"Student"_qs, u"Designer"_qs},
                                  .ageGroupChoices = {u"Under 18"_qs, u"25 - 34"_qs}},
                                 {twoNewsletters(), loading, true, false});
            Backdrop backdrop(page, 12, 420);
            // The backdrop is 420 wide with a margin of 12 on each side, which leaves 396 for the
            // page. Its height is therefore asked for at 396, and the 24 added are the margins
            // above and below.
            backdrop.setFixedHeight(page->heightForWidth(396) + 24);
            QVERIFY(showActive(backdrop));
            ui::flush();
            saveScreenshot(backdrop, loading ? u"signed-in-page-loading"_qs : u"signed-in-page"_qs);
        }
    }
    ui::flush();
    if (onboarding) {
        // The onboarding screen paints no background of its own, so it needs something behind it
        // for the picture. release() hands the screen over and leaves m_view null, so find() and
        // vm() can't be used after this and cleanup has no screen left to delete.
        Backdrop backdrop(m_view.release(), 0, 600);
        backdrop.resize(600, 760);
        QVERIFY(showActive(backdrop));
        ui::flush();
        saveScreenshot(backdrop, name);
    } else {
        QVERIFY(showActive(*m_view));
        saveScreenshot(*m_view, name);
    }
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // The screen layout has to be set up before the application object exists, because Qt chooses
    // and configures its platform when that object is created.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestLoginView test;
    // The result is the number of failed tests, so the process ends with zero just when nothing
    // failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_loginview.moc"
