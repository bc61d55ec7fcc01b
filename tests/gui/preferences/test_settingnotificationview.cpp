// The Notification page over the real app state in the test's XDG tree, the real permission state over a
// desktop whose answer the test sets, the real account service put in each state, and a token service that
// answers, fails or waits: which groups show, what each control reaches, the device list's rows and loading
// look, and the list coming back after a sign-out and sign-in on one page.
#include "app/account/AccountPresentersSpy.h"
#include "app/preferences/FakeTokenService.h"
#include "app/settings/AppStateFixture.h"

#include "app/account/AuthMachineService.h"
#include "app/account/KairuAuthenticationAPIRepository.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/TokenStore.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/preferences/PushNotificationService.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSToggle.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingNotificationView.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QTimeEdit>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// Drives the Notification settings page from outside and checks its groups, its rows, the calls it
// sends and the reminders it stores. init() builds fresh collaborators for a test and build()
// makes the page over them: what a test sets before build() shows in the page's first look, what
// it changes later tests how the page follows. The helpers end in settle(), which delivers the
// events a change leaves behind. The fake token service notes its calls as text, so the number and
// order of fetches are checked along with the rows. Reminders are read from the app state, the
// repository and the recorded notification calls.
Q_DECLARE_METATYPE(kairu::NotificationAuthorizationStatus)
Q_DECLARE_METATYPE(QList<UserDeviceToken>)
Q_DECLARE_METATYPE(kairu::AuthMachine)

namespace {

using Status = NotificationAuthorizationStatus;

// The desktop's answer on notifications, as the test sets it.
class SettableCenter final : public UserNotificationCenter
{
public:
    // Answers at once with the status held when asked; the manager learns of a later change only
    // by asking again.
    QFuture<NotificationAuthorizationStatus> authorizationStatus() override
    {
        return QtFuture::makeReadyFuture(status);
    }
    void registerForRemoteNotifications() override {}
    void setDelegate(UserNotificationCenterDelegate*) override {}
    // Changing this announces nothing, so tests go through setStatus(), which makes the manager
    // ask again.
    Status status = Status::authorized;
};

// The permission state, noting each time the app asks the desktop for permission.
class AskingNotificationManager final : public NotificationManager
{
public:
    using NotificationManager::NotificationManager;
    // Counts the request and then passes it on to the real manager, so what follows from asking is
    // unchanged.
    QFuture<bool> requestNotificationAuthorization() override
    {
        ++requests;
        return NotificationManager::requestNotificationAuthorization();
    }
    int requests = 0;
};

UserDeviceToken device(const char* name, const char* token, bool enabled = true)
{
    return {QString::fromUtf8(name), QString::fromUtf8(token), enabled};
}

// The device rows as they read: "name", then " · subtitle" when there is one, then on or off.
QStringList deviceRows(const SettingNotificationView& page)
{
    // Rows keep the page's order, so comparing the result also checks the sorting.
    QStringList rows;
    for (const SettingToggle* row : page.deviceToggles()) {
        // The name is taken from the switch's accessible name, so these checks cover what a screen
        // reader is given.
        QString line = row->toggle()->accessibleName();
        // A subtitle equal to the translated text for this device is shortened to "this", which
        // keeps expected rows free of translations: a switched-off Phone that is this computer
        // reads "Phone · this off". Another subtitle is kept as it is.
        if (const auto* subtitle = row->findChild<ui::Text*>(u"subtitle"_qs))
            line += u" · "_qs +
                    (subtitle->text() == localizedString(u"$this_device"_qs) ? u"this"_qs : subtitle->text());
        rows << line + (row->toggle()->isOn() ? u" on"_qs : u" off"_qs);
    }
    return rows;
}

// A null widget counts as not shown, since the page may drop a group instead of hiding it.
// isVisibleTo() asks whether the widget would show along with its window, so a hidden parent
// counts but the window's own state does not.
bool shown(const QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

} // namespace

class TestSettingNotificationView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void init();
    void cleanup();

    void permissionStatuses_data();
    void permissionStatuses();
    void accountStates_data();
    void accountStates();
    void thisDevice_data();
    void thisDevice();
    void switchSendsNegation_data();
    void switchSendsNegation();
    void fetchFailureShowsRefresh();
    void loadingGroupIsInert();
    void signOutAndInOnOnePage();
    void leavingDuringFetchDropsTheAnswer();
    void remindAtEditor();
    void turnOffAllKeepsTime();
    void weekdaySwitches_data();
    void weekdaySwitches();
    void weekdayTitles_data();
    void weekdayTitles();
    void screenshots_data() { addAppearanceRows(); }
    void screenshots();

private:
    SettingNotificationView& build();
    void settle();
    void signIn();
    void setStatus(Status status);
    void click(QWidget* widget);
    AppState& appState() { return *m_state->appState; }
    QList<DailyReminder> scheduled() const;

    // These objects build on one another: init() creates them in this order, and cleanup()
    // releases the page first and then the services before what they were built on.
    std::unique_ptr<AppStateFixture> m_state;
    std::unique_ptr<ThemeFixture> m_theme;
    std::unique_ptr<VirtualAnimator> m_time;
    std::shared_ptr<SettableCenter> m_center;
    std::unique_ptr<AskingNotificationManager> m_notifications;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::shared_ptr<UserDefaults> m_defaults;
    std::unique_ptr<KairuNetworkManager> m_client;
    std::unique_ptr<KairuAuthenticationAPIRepository> m_authentication;
    // This and m_instr live as long as the test object; init() does not renew them.
    AccountPresentersSpy m_presenters;
    NullInstrumentation m_instr;
    std::unique_ptr<AuthMachineService> m_account;
    std::unique_ptr<TokenStore> m_pushToken;
    std::shared_ptr<FakeTokenService> m_service;
    // Counts the calls of the callback that build() gives the page for opening the desktop's
    // settings.
    int m_settingsOpened = 0;
    // At most one page exists at a time. build() replaces it, so a reference returned earlier is
    // dead after the next build().
    std::unique_ptr<SettingNotificationView> m_page;
};

void TestSettingNotificationView::init()
{
    // Comes before make(), so that the app state does not pick up reminders or settings stored by
    // an earlier test.
    AppStateFixture::clearDefaults();
    m_state = std::make_unique<AppStateFixture>();
    m_state->make();
    m_theme = std::make_unique<ThemeFixture>();
    m_time = std::make_unique<VirtualAnimator>(true);
    m_center = std::make_shared<SettableCenter>();
    m_notifications = std::make_unique<AskingNotificationManager>(m_center);
    // Needs both m_center and m_notifications, so it follows them. Tests start with notifications
    // allowed unless they set another status.
    setStatus(Status::authorized);
    // This computer's push token starts empty in every test.
    m_folder = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_shared<UserDefaults>(m_folder->filePath(u"standard.json"_qs));
    // Nothing here reaches a server: the account is put in its states directly.
    m_client = std::make_unique<KairuNetworkManager>(QUrl(u"http://127.0.0.1:9"_qs), m_state->scheduler);
    m_authentication = std::make_unique<KairuAuthenticationAPIRepository>(*m_client);
    // Each call makes a new repository, so the two users and two texts handed to the account
    // service below do not share storage.
    const auto text = [] { return std::make_shared<InMemoryRepository<QString>>(QString(), QString()); };
    const auto user = [] {
        return std::make_shared<InMemoryRepository<User>>(User::emptyUser(), User::emptyUser());
    };
    m_account = std::make_unique<AuthMachineService>(*m_authentication, m_presenters.presenters(), m_instr,
                                                     AccountRepositories{user(), user(), text(), text()},
                                                     m_state->clock, m_defaults);
    // Serves as both handlers of the token store: it answers at once with an empty reply and sends
    // nothing.
    const TokenStore::Handler none = [](const QString&) {
        return QtFuture::makeReadyFuture(TokenStore::Reply(QByteArray()));
    };
    m_pushToken = std::make_unique<TokenStore>(PushTokenStore::key, none, none, m_defaults);
    m_service = std::make_shared<FakeTokenService>();
    m_settingsOpened = 0;
    // Setting up the app state may already have recorded calls; dropping them lets scheduled()
    // count what the test itself causes.
    m_state->notification->calls.clear();
}

void TestSettingNotificationView::cleanup()
{
    // The page goes first because it works with the services released below. Those follow users
    // before used: the account service before its repository, and that before the network client.
    m_page.reset();
    m_pushToken.reset();
    m_account.reset();
    m_authentication.reset();
    m_client.reset();
    m_notifications.reset();
    m_time.reset();
    m_theme.reset();
    m_state.reset();
    // Undoes the locale weekdayTitles() sets. Here it also runs after a failed check has left the
    // test early.
    QLocale::setDefault(QLocale::c());
}

SettingNotificationView& TestSettingNotificationView::build()
{
    // The old page is destroyed before the new one is made, so two pages never follow the same
    // account or add to the same call list.
    m_page.reset();
    // The page receives a function that makes its push service, not a finished one. Whatever it
    // makes works over the same m_service, so the calls of successive services and pages add up in
    // one list.
    m_page = std::make_unique<SettingNotificationView>(
        SettingNotificationView::Services{m_time->animator, *m_theme->theme, appState(), *m_account,
                                          *m_notifications, *m_pushToken, m_state->clock,
                                          [this] { ++m_settingsOpened; }},
        [this] { return std::make_unique<PushNotificationService>(m_service); });
    m_page->resize(460, 900);
    m_page->show();
    settle();
    return *m_page;
}

// One event can post the next, such as an answer that rebuilds rows and leaves the old ones to
// deleteLater(), so three rounds are run. processEvents() does not deliver deferred deletions when
// no event loop runs around it, hence the separate call. Where the number of rounds is not known
// to be enough, tests wait with QTRY instead.
void TestSettingNotificationView::settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestSettingNotificationView::signIn()
{
    // Puts the account straight into the signed-in state, without a login; the two tokens are
    // plain fillers.
    m_account->setState(AuthMachine::loggedIn(LoggedInState{User::emptyUser(), u"access"_qs, u"refresh"_qs}));
    settle();
}

void TestSettingNotificationView::setStatus(Status status)
{
    // The centre has to hold the new status before the manager is told to ask again, or the
    // manager would read the old one.
    m_center->status = status;
    m_notifications->reinvalidate();
    settle();
}

void TestSettingNotificationView::click(QWidget* widget)
{
    // A control the page does not have is reported as a failure here instead of crashing in
    // rect().
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

// Picks the reminder registrations out of the recorded calls and keeps their order, so last() is
// the latest. The reminder is dereferenced for that kind of call alone.
QList<DailyReminder> TestSettingNotificationView::scheduled() const
{
    QList<DailyReminder> reminders;
    for (const RecordingAppNotification::Call& call : m_state->notification->calls)
        if (call.op == RecordingAppNotification::Call::Op::registerDailyReminder)
            reminders << *call.reminder;
    return reminders;
}

// The two counters are what one click on the permission row leads to: an undecided desktop is
// asked, while after a refusal the settings are opened instead. The last two rows show no
// permission group, so their counters stay unused.
void TestSettingNotificationView::permissionStatuses_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("permissionOnly");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("settingsOpened");
    QTest::newRow("not determined asks") << Status::notDetermined << true << 1 << 0;
    QTest::newRow("denied opens the settings") << Status::denied << true << 0 << 1;
    QTest::newRow("authorised") << Status::authorized << false << 0 << 0;
    // Provisional permission is enough for this page, although the sidebar's list still warns
    // about it.
    QTest::newRow("provisional") << Status::provisional << false << 0 << 0;
}

void TestSettingNotificationView::permissionStatuses()
{
    QFETCH(Status, status);
    QFETCH(bool, permissionOnly);
    QFETCH(int, requests);
    QFETCH(int, settingsOpened);
    setStatus(status);
    // Signed in from the start, so that the missing permission is the one thing keeping the device
    // group away.
    signIn();
    SettingNotificationView& page = build();
    QCOMPARE(shown(page.permissionGroup()), permissionOnly);
    QCOMPARE(shown(page.dailyReminderGroup()), !permissionOnly);
    QCOMPARE(shown(page.pushGroup()), !permissionOnly);
    // Without permission the device list must not be requested at all, not just kept hidden.
    QCOMPARE(m_service->calls, permissionOnly ? QStringList{} : QStringList{u"fetch"_qs});
    if (!permissionOnly)
        return;

    click(page.permissionRow());
    QCOMPARE(m_notifications->requests, requests);
    QCOMPARE(m_settingsOpened, settingsOpened);

    // Once the desktop allows notifications, the page follows.
    setStatus(Status::authorized);
    QVERIFY(!shown(page.permissionGroup()));
    QVERIFY(shown(page.dailyReminderGroup()));
    QVERIFY(shown(page.pushGroup()));
    // One fetch in total: it is sent when the group appears, and the time before it adds none.
    QCOMPARE(m_service->calls, QStringList{u"fetch"_qs});
}

// Only the plain signed-in state shows the devices. An account in transition or expired counts as
// signed out here, although it still carries a user.
void TestSettingNotificationView::accountStates_data()
{
    QTest::addColumn<AuthMachine>("account");
    QTest::addColumn<bool>("devicesShown");
    const LoggedInState signedIn{User::emptyUser(), u"access"_qs, u"refresh"_qs};
    QTest::newRow("signed out") << AuthMachine::loggedOut(LoggedOutMachine::idle()) << false;
    QTest::newRow("in transition") << AuthMachine::loggedInTransition(signedIn,
                                                                      LoggedInTransitionMachine::idle())
                                   << false;
    QTest::newRow("expired") << AuthMachine::loggedInExpired(signedIn.toExpiredState(),
                                                             LoggedOutMachine::idle())
                             << false;
    QTest::newRow("signed in") << AuthMachine::loggedIn(signedIn) << true;
}

void TestSettingNotificationView::accountStates()
{
    QFETCH(AuthMachine, account);
    QFETCH(bool, devicesShown);
    // The service has a device to offer in all four states, so an empty list comes from the
    // account's state and not from a lack of devices.
    m_service->devices = {device("Laptop", "a")};
    m_account->setState(account);
    SettingNotificationView& page = build();
    // Reminders do not depend on the account, so this group is expected in every state.
    QVERIFY(shown(page.dailyReminderGroup()));
    QCOMPARE(shown(page.pushGroup()), devicesShown);
    QCOMPARE(m_service->calls, devicesShown ? QStringList{u"fetch"_qs} : QStringList{});
    QCOMPARE(deviceRows(page), devicesShown ? QStringList{u"Laptop on"_qs} : QStringList{});
}

void TestSettingNotificationView::thisDevice_data()
{
    QTest::addColumn<QString>("pushToken");
    QTest::addColumn<QList<UserDeviceToken>>("devices");
    QTest::addColumn<QStringList>("rows");
    // Given as Phone, then Laptop, while the expected rows start with Laptop: the page sorts by
    // name and does not keep the service's order.
    const QList<UserDeviceToken> two{device("Phone", "tok-b", false), device("Laptop", "tok-a")};
    QTest::newRow("no token of this computer")
        << QString() << two << QStringList{u"Laptop on"_qs, u"Phone off"_qs};
    QTest::newRow("matching token") << u"tok-b"_qs << two
                                    << QStringList{u"Laptop on"_qs, u"Phone · this off"_qs};
    QTest::newRow("a device without a token")
        << QString() << (two + QList{device("Tablet", "")})
        << QStringList{u"Laptop on"_qs, u"Phone off"_qs, u"Tablet · this on"_qs};
    // A name is shown as written, never taken for a text key.
    QTest::newRow("name that looks like a key")
        << QString() << QList{device("$daily_reminder", "x")} << QStringList{u"$daily_reminder on"_qs};
}

void TestSettingNotificationView::thisDevice()
{
    QFETCH(QString, pushToken);
    QFETCH(QList<UserDeviceToken>, devices);
    QFETCH(QStringList, rows);
    // The store is given its token as a finished upload would report it, before the page is built,
    // so the first rows already carry the mark.
    if (!pushToken.isEmpty())
        m_pushToken->onTokenUploadSuccess(pushToken);
    m_service->devices = devices;
    signIn();
    QCOMPARE(deviceRows(build()), rows);
}

void TestSettingNotificationView::switchSendsNegation_data()
{
    QTest::addColumn<bool>("updateFails");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::newRow("update succeeds") << false << QStringList{u"Desk on"_qs, u"Laptop off"_qs};
    // The refetched list shows the server's state, and no message.
    QTest::newRow("update fails") << true << QStringList{u"Desk on"_qs, u"Laptop on"_qs};
}

// Follows one switch through its whole round trip: click, update, and the new fetch that decides
// what the rows show.
void TestSettingNotificationView::switchSendsNegation()
{
    QFETCH(bool, updateFails);
    QFETCH(QStringList, rowsAfter);
    m_service->devices = {device("Laptop", "a"), device("Desk", "b")};
    m_service->updateMode = updateFails ? FakeTokenService::Mode::fail : FakeTokenService::Mode::answer;
    signIn();
    SettingNotificationView& page = build();
    QCOMPARE(deviceRows(page), (QStringList{u"Desk on"_qs, u"Laptop on"_qs}));

    // Sorted by name the rows are Desk, Laptop, so index 1 is Laptop with token "a". It is on, so
    // the update has to send false.
    click(page.deviceToggles().at(1)->toggle());
    // The second fetch is expected whether the update succeeds or fails; the switch takes its
    // final state from that list.
    QTRY_COMPARE(m_service->calls, (QStringList{u"fetch"_qs, u"update a false"_qs, u"fetch"_qs}));
    // A fetch is noted when it is called, not when its answer has been handled, so the rows are
    // read after the model's tasks have ended.
    QTRY_VERIFY(page.model().tasks().isEmpty());
    settle();
    QCOMPARE(deviceRows(page), rowsAfter);
    QVERIFY(!page.errorRow());
}

void TestSettingNotificationView::fetchFailureShowsRefresh()
{
    m_service->devices = {device("Laptop", "a")};
    m_service->fetchMode = FakeTokenService::Mode::fail;
    signIn();
    SettingNotificationView& page = build();
    QTRY_VERIFY(shown(page.errorRow()));
    QVERIFY(shown(page.refreshButton()));
    // A failed fetch leaves the message and the button but no device rows.
    QVERIFY(page.deviceToggles().isEmpty());
    QCOMPARE(page.refreshButton()->buttonVariant(), SettingButton::Variant::Primary);

    // The service recovers before the click, so the same page has to get from the error to the
    // list by itself.
    m_service->fetchMode = FakeTokenService::Mode::answer;
    click(page.refreshButton());
    QTRY_COMPARE(deviceRows(page), QStringList{u"Laptop on"_qs});
    // Two fetches, one from opening the page and one from the button: nothing is retried in the
    // background.
    QCOMPARE(m_service->calls, (QStringList{u"fetch"_qs, u"fetch"_qs}));
    QVERIFY(!page.errorRow());
}

void TestSettingNotificationView::loadingGroupIsInert()
{
    m_service->devices = {device("Laptop", "a"), device("Desk", "b")};
    // In this mode the fake holds the fetch open until answerFetch(), which keeps the page in its
    // loading state for the checks.
    m_service->fetchMode = FakeTokenService::Mode::wait;
    signIn();
    SettingNotificationView& page = build();
    // The dimmed look and the disabled group are checked as a pair, since looking inactive would
    // not by itself stop a click.
    QCOMPARE(ui::layer(page.pushGroup())->state().opacity, 0.6);
    QVERIFY(!page.pushGroup()->isEnabled());
    m_service->answerFetch();
    settle();
    QCOMPARE(ui::layer(page.pushGroup())->state().opacity, 1.0);
    QVERIFY(page.pushGroup()->isEnabled());

    // A switch's update holds the list in loading: the other switch takes no click.
    m_service->updateMode = FakeTokenService::Mode::wait;
    // Index 0 is Desk, whose token is "b", so the recorded update reads "update b false".
    click(page.deviceToggles().at(0)->toggle());
    QCOMPARE(m_service->calls, (QStringList{u"fetch"_qs, u"update b false"_qs}));
    QCOMPARE(ui::layer(page.pushGroup())->state().opacity, 0.6);
    // The group is disabled as a whole, so this click must add no call; the list below is the same
    // as before it.
    click(page.deviceToggles().at(1)->toggle());
    QCOMPARE(m_service->calls, (QStringList{u"fetch"_qs, u"update b false"_qs}));
    // Desk still reads on although its switch was clicked: the rows keep the last fetched state
    // while the update is unanswered.
    QCOMPARE(deviceRows(page), (QStringList{u"Desk on"_qs, u"Laptop on"_qs}));
}

// The page is built once, so the returned reference stays valid throughout and the group has to
// come back on the same page.
void TestSettingNotificationView::signOutAndInOnOnePage()
{
    m_service->devices = {device("Laptop", "a")};
    signIn();
    SettingNotificationView& page = build();
    QCOMPARE(deviceRows(page), QStringList{u"Laptop on"_qs});

    m_account->setState(AuthMachine::loggedOut(LoggedOutMachine::idle()));
    settle();
    // The group is dropped on signing out, not hidden, so the accessor returns null.
    QVERIFY(!page.pushGroup());
    QVERIFY(shown(page.dailyReminderGroup()));

    // The service's list changes while the account is signed out, so the rows below can only come
    // from a new fetch, not from the list shown before.
    m_service->devices << device("Desk", "b");
    signIn();
    QTRY_COMPARE(deviceRows(page), (QStringList{u"Desk on"_qs, u"Laptop on"_qs}));
    QCOMPARE(m_service->calls, (QStringList{u"fetch"_qs, u"fetch"_qs}));
}

void TestSettingNotificationView::leavingDuringFetchDropsTheAnswer()
{
    m_service->devices = {device("Laptop", "a")};
    m_service->fetchMode = FakeTokenService::Mode::wait;
    signIn();
    SettingNotificationView& page = build();
    // Makes sure the fetch is really under way before the account leaves; otherwise the test would
    // pass without cancelling anything.
    QCOMPARE(m_service->pendingFetches(), 1);

    m_account->setState(AuthMachine::loggedOut(LoggedOutMachine::idle()));
    settle();
    // The model has to let go of its task before the held answer is released, so that the answer
    // comes after the cancellation and not together with it.
    QTRY_VERIFY(page.model().tasks().isEmpty());
    m_service->answerFetch();
    settle();
    // The late answer carried Laptop; an empty list shows that it was dropped.
    QVERIFY(page.model().viewState().data.isEmpty());

    // Back on the page, the group fetches again instead of waiting on the cancelled call.
    m_service->fetchMode = FakeTokenService::Mode::answer;
    signIn();
    QTRY_COMPARE(deviceRows(page), QStringList{u"Laptop on"_qs});
    QVERIFY(!page.errorRow());

    // A page that goes while its fetch runs leaves nothing behind to answer.
    m_service->fetchMode = FakeTokenService::Mode::wait;
    // Replaces the page, so the reference above must not be used from here on. The new page starts
    // a fetch that stays open.
    build();
    // Destroys the page with its fetch unanswered; the answer that follows must not reach the
    // destroyed objects.
    m_page.reset();
    m_service->answerFetch();
    settle();
}

void TestSettingNotificationView::remindAtEditor()
{
    // The stored moment is compared in local time, since that is what the editor shows.
    const QDateTime before = appState().dailyReminders().first().date.toLocalTime();
    SettingNotificationView& page = build();
    QTimeEdit* editor = page.remindAt();
    // The editor works in whole minutes, so the stored time is cut to hour and minute before
    // comparing.
    QCOMPARE(editor->time(), QTime(before.time().hour(), before.time().minute()));
    QVERIFY(!editor->displayFormat().contains(u's'));

    editor->setFocus();
    // The arrow key changes the section the cursor is in, so the hour is chosen explicitly to make
    // the step one hour.
    editor->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(editor, Qt::Key_Up);
    settle();
    const QDateTime after = appState().dailyReminders().first().date.toLocalTime();
    // The expected hour wraps at midnight: 14 gives 15, and 23 gives 0.
    QCOMPARE(after.time().hour(), (before.time().hour() + 1) % 24);
    QCOMPARE(after.time().minute(), before.time().minute());
    // Read back from the repository, so the change is known to be stored and not just held by the
    // app state.
    QCOMPARE(DailyReminderRepository::dailyReminderRepository()->get().first().date.toLocalTime().time(),
             after.time());
    // One key press must register the reminder once, with the time the app state now holds.
    QCOMPARE(scheduled().size(), 1);
    QCOMPARE(scheduled().last().date, appState().dailyReminders().first().date);

    // A time set elsewhere shows here.
    appState().setDailyRemindersDate(QDateTime(after.date(), QTime(6, 5)));
    settle();
    // The editor is the one fetched before the change, so it has to follow the app state without
    // the page being rebuilt.
    QCOMPARE(editor->time(), QTime(6, 5));
}

void TestSettingNotificationView::turnOffAllKeepsTime()
{
    // Two days are switched on first, so that turning all off has something to change.
    appState().toggleDailyReminderByWeekday(1, true);
    appState().toggleDailyReminderByWeekday(5, true);
    const QDateTime time = appState().dailyReminders().first().date;
    // The two toggles above may have registered reminders as well; clearing them leaves the
    // click's own call to be counted.
    m_state->notification->calls.clear();
    SettingNotificationView& page = build();
    QCOMPARE(page.turnOffAllReminders()->buttonVariant(), SettingButton::Variant::Secondary);

    click(page.turnOffAllReminders());
    const DailyReminder stored = DailyReminderRepository::dailyReminderRepository()->get().first();
    QCOMPARE(stored.weekdays, QList<bool>(7, false));
    // Only the weekdays are cleared. The time stays, so switching a day on again later brings back
    // the chosen hour.
    QCOMPARE(stored.date, time);
    // The reminder is registered once more with all seven days off, which passes the change on to
    // the notification side.
    QCOMPARE(scheduled().size(), 1);
    QCOMPARE(scheduled().last().weekdays, QList<bool>(7, false));
    for (SettingToggle* toggle : page.weekdayToggles())
        QVERIFY(!toggle->toggle()->isOn());
}

void TestSettingNotificationView::weekdaySwitches_data()
{
    QTest::addColumn<int>("day");
    // Days count from 0 to 6 and start at Sunday, as weekdayTitles() shows: 0 is Sunday and 6 is
    // Saturday.
    for (int day = 0; day < 7; ++day)
        QTest::addRow("day %d", day) << day;
}

void TestSettingNotificationView::weekdaySwitches()
{
    QFETCH(int, day);
    // Starts with every day off, so the one switched on below is the only difference.
    appState().turnOffAllDailyReminders();
    m_state->notification->calls.clear();
    SettingNotificationView& page = build();
    QCOMPARE(page.weekdayToggles().size(), 7);

    click(page.weekdayToggles().at(day)->toggle());
    // The switch at an index has to change the weekday at the same index and no other: for day 2
    // the list is false except at position 2, Tuesday.
    QList<bool> expected(7, false);
    expected[day] = true;
    QCOMPARE(DailyReminderRepository::dailyReminderRepository()->get().first().weekdays, expected);
    QCOMPARE(scheduled().size(), 1);
    QCOMPARE(scheduled().last().weekdays, expected);
    QVERIFY(page.weekdayToggles().at(day)->toggle()->isOn());

    click(page.weekdayToggles().at(day)->toggle());
    QCOMPARE(appState().dailyReminders().first().weekdays, QList<bool>(7, false));
    // One registration per click: the first with the day on, the second with it off again.
    QCOMPARE(scheduled().size(), 2);
}

void TestSettingNotificationView::weekdayTitles_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("English") << u"en_US"_qs
                             << QStringList{u"Sunday"_qs,   u"Monday"_qs, u"Tuesday"_qs, u"Wednesday"_qs,
                                            u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs};
    // Sunday first even where the week starts on Monday.
    QTest::newRow("German") << u"de_DE"_qs
                            << QStringList{u"Sonntag"_qs,    u"Montag"_qs,  u"Dienstag"_qs, u"Mittwoch"_qs,
                                           u"Donnerstag"_qs, u"Freitag"_qs, u"Samstag"_qs};
}

void TestSettingNotificationView::weekdayTitles()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, titles);
    // The default locale is set before build(), so the page is made under it; cleanup() sets it
    // back.
    QLocale::setDefault(QLocale(locale));
    QStringList shownTitles;
    for (const SettingToggle* toggle : build().weekdayToggles())
        shownTitles << toggle->toggle()->accessibleName();
    QCOMPARE(shownTitles, titles);
}

void TestSettingNotificationView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    // The page's height differs from state to state, so it is fitted to its preferred height
    // before the grab; the pixel check then rejects an empty picture.
    const auto shot = [&](const QString& state) {
        m_page->resize(460, m_page->sizeHint().height());
        settle();
        QVERIFY(coveredPixels(grabView(*m_page, appearance)) > 0);
        saveScreenshot(*m_page, state);
    };
    // A single page goes through the states in turn, so the order matters: each picture builds on
    // the status, account and fetch mode set before it.
    setStatus(Status::denied);
    build();
    shot(u"permission"_qs);

    setStatus(Status::authorized);
    appState().toggleDailyReminderByWeekday(1, true);
    shot(u"reminders-signed-out"_qs);

    m_service->devices = {device("Studio", "a"), device("Laptop", "b", false)};
    // Token "b" belongs to Laptop, so the device pictures show a row marked as this computer. It
    // is set before signing in, ahead of the first fetch.
    m_pushToken->onTokenUploadSuccess(u"b"_qs);
    m_service->fetchMode = FakeTokenService::Mode::wait;
    signIn();
    // signIn() has started a fetch that is still held open, so the picture catches the loading
    // look.
    shot(u"devices-loading"_qs);
    m_service->answerFetch();
    settle();
    shot(u"devices"_qs);

    m_service->fetchMode = FakeTokenService::Mode::fail;
    // The fetch is requested from the model directly, since the loaded list was fetched without an
    // error and a refresh click belongs to the failed state. The service now fails, which turns
    // the list into the error row.
    m_page->model().send(
        PushNotificationMachine::Command::input(PushNotificationMachine::Input::FETCH_REQUEST()));
    QTRY_VERIFY(m_page->errorRow());
    settle();
    shot(u"devices-error"_qs);
}

QTEST_MAIN(TestSettingNotificationView)
#include "test_settingnotificationview.moc"
