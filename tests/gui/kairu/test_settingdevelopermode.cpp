// The developer settings page in the window the app and its delegate build, reached from the sidebar, over
// the real app on virtual time: the hidden flag editor and its five clicks (which turn on the todo page),
// clearing stuck notifications, restarting the onboarding, the rebuild's loading state, the erase behind its
// alert and only while signed out; the model's outcomes over recording stand-ins of the rebuild and erase.
#include "SettingPageDriver.h"
#include "app/account/AuthMachineService.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/preferences/SettingDeveloperModeModel.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/AppDataResettable.h"
#include "app/store/MigrationOperations.h"
#include "gui/design/ViewFixtures.h"
#include "gui/growth/FeatureFlagManagerView.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/settings/SettingDeveloperModeView.h"
#include "gui/todo/TodoListView.h"
#include "platform/defaults/UserDefaults.h"
#include "viewtest/ViewTest.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kairu;
using namespace kairu::test;

// Lets QTest carry an AuthState through the data column of eraseGroupByAccount(). The macro has to
// stand outside any namespace, hence its place above the anonymous one.
Q_DECLARE_METATYPE(kairu::AuthState)

namespace {

// The rebuild and the erase as the page starts them: each call is noted and ends when the test says.
class RecordingMaintenance final : public LocalDataRebuildable, public AppDataResettable
{
public:
    // Ends at once and is not noted in calls, so that list holds nothing but the two operations
    // the tests follow.
    QFuture<void> rebuildProject() override { return QtFuture::makeReadyFuture(); }
    QFuture<MaintenanceOutcome> rebuildAllData() override { return started(u"rebuild"_qs); }
    QFuture<MaintenanceOutcome> resetAppData() override { return started(u"erase"_qs); }

    // Ends the operation begun last. It needs one to be running: pending is null before the first
    // call and again after each finish, so two finishes in a row would dereference null.
    void finish(const MaintenanceOutcome& outcome)
    {
        // The result goes in before finish(), because a promise that has finished ignores later
        // results and the caller would see a future without an outcome.
        pending->addResult(outcome);
        pending->finish();
        // The promise may go now: it has finished, so destroying it does not cancel the future the
        // model holds.
        pending.reset();
    }

    QStringList calls;
    // Null while nothing runs. Starting a second operation before finishing the first replaces the
    // promise, and a QPromise destroyed unfinished cancels its future.
    std::shared_ptr<QPromise<MaintenanceOutcome>> pending;

private:
    // Shared by rebuild and erase: notes the name, then hands out a future that is running but has
    // no result, so whatever waits on it stays waiting until finish().
    QFuture<MaintenanceOutcome> started(const QString& call)
    {
        calls << call;
        pending = std::make_shared<QPromise<MaintenanceOutcome>>();
        pending->start();
        return pending->future();
    }
};

// The texts in queue order. Tests compare the whole list, so a toast too many or in the wrong
// order fails as surely as a missing one.
QStringList toastTexts(const ToastQueue& queue)
{
    QStringList texts;
    for (const ToastMessage& toast : queue.messages())
        texts << toast.message.text();
    return texts;
}

// One string for the whole alert state: "(none)" without an alert, the title alone, or title and
// description joined as in "Something went wrong / The log is gone."
QString alertText(const AppState& appState)
{
    const auto& alert = appState.alert();
    if (!alert)
        return u"(none)"_qs;
    QString text = alert->title().text();
    if (alert->description())
        text += u" / "_qs + alert->description()->text();
    return text;
}

} // namespace

// Each test starts with launch(), which builds a new app and sets m_driver and m_page; the other
// helpers dereference these and cannot be used before it.
class TestSettingDeveloperMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // QTest runs this after each test and each data row, so no app state passes from one row to
    // the next. m_page is not cleared and must not be touched until launch() sets it again.
    void cleanup() { m_driver.reset(); }

    void flagEditorTurnsOnTheTodoPage();
    void fiveClicks_data();
    void fiveClicks();
    void leavingHidesTheEditor();
    void clearStuckNotifications();
    void resetOnboarding();
    void rebuildIgnoresPressesWhileLoading();
    void outcomes_data();
    void outcomes();
    void eraseGroupByAccount_data();
    void eraseGroupByAccount();
    void eraseThroughItsAlert();

private:
    // Returns the page, or null when it did not open, so callers wrap the call in QVERIFY and stop
    // there.
    SettingDeveloperModeView* launch(const std::function<void(AppFixture&)>& prepare = {});
    // A click on the data group's title, where no button is.
    void clickDataGroup() const
    {
        // Half the width across and 4 pixels down lands on the title line. A failing QVERIFY
        // leaves only this helper; the calling test runs on with the failure recorded.
        QVERIFY(m_driver->click(m_page->dataGroup(), QPoint(m_page->dataGroup()->width() / 2, 4)));
    }
    AppState& appState() const { return *m_driver->app().appState(); }
    AppFixture& fixture() const { return m_driver->d->f; }

    std::unique_ptr<SettingPageDriver> m_driver;
    // Points into the window that m_driver keeps. It has to be looked up again after the page was
    // left and reopened, as leavingHidesTheEditor() does.
    SettingDeveloperModeView* m_page = nullptr;
};

SettingDeveloperModeView* TestSettingDeveloperMode::launch(const std::function<void(AppFixture&)>& prepare)
{
    m_driver = std::make_unique<SettingPageDriver>(prepare);
    QWidget* frame = m_driver->open(PreferenceMenu::DeveloperMode);
    // With no frame the page pointer becomes null too, rather than keeping the one from an earlier
    // launch.
    m_page = frame ? frame->findChild<SettingDeveloperModeView*>() : nullptr;
    return m_page;
}

// The one way to the todo page: five clicks show the editor, which stores the flag; the main page then
// shows the todos.
void TestSettingDeveloperMode::flagEditorTurnsOnTheTodoPage()
{
    QVERIFY(launch());
    QVERIFY(!m_page->featureFlagGroup());
    // The clock is not advanced between these clicks, so they count as quick ones however slowly
    // the test runs.
    for (int i = 0; i < 5; ++i)
        clickDataGroup();
    QVERIFY(m_page->featureFlagGroup());
    QCOMPARE(toastTexts(m_driver->app().mainToastQueue()), QStringList{u"Feature Flag Manager Shown"_qs});
    auto* editor = m_page->featureFlagGroup()->findChild<FeatureFlagManagerView*>();
    QVERIFY(editor);
    saveScreenshots(m_driver->window(), u"settings-DeveloperMode-flags"_qs);
    // The flag's value is the string "true", not a JSON boolean, and comes back as a string below.
    // Setting the text stores nothing yet; the save button does that.
    editor->textArea()->setPlainText(u"{\"intention_list\": \"true\"}"_qs);
    QVERIFY(m_driver->click(editor->saveButton()));
    QCOMPARE(editor->statusLine()->text(),
             u"Feature flags saved successfully. Restart the app to refresh the features."_qs);
    // Read from the repository, not from the editor, so this shows the flag was stored and not
    // merely accepted.
    QCOMPARE(FeatureFlagManager::featureFlagRepository()->get(),
             (FeatureFlagManager::Flags{{u"intention_list"_qs, u"true"_qs}}));
    appState().navigateToActiveMenu(MainMenuSelector::Main());
    SettingPageDriver::settle();
    QTRY_VERIFY(m_driver->window().findChild<TodoListView*>());
}

void TestSettingDeveloperMode::fiveClicks_data()
{
    // Milliseconds before each click, the first counted from the page's making.
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("toasts");
    const QString shownToast = u"Feature Flag Manager Shown"_qs;
    QTest::newRow("four quick clicks") << QList<int>{0, 100, 100, 100} << false << QStringList();
    QTest::newRow("five quick clicks")
        << QList<int>{0, 100, 100, 100, 100} << true << QStringList{shownToast};
    // Exactly 2000 ms is still inside the limit, and the row after this one uses 2001 ms to step
    // just past it.
    QTest::newRow("2 s apart still counts")
        << QList<int>{2000, 2000, 2000, 2000, 2000} << true << QStringList{shownToast};
    // The click after 2001 ms becomes the first of a new run, and three more bring it to four, one
    // short, although eight clicks were made in all.
    QTest::newRow("a gap over 2 s starts again")
        << QList<int>{0, 100, 100, 100, 2001, 100, 100, 100} << false << QStringList();
    // The same gaps with one more click: the new run reaches five and the editor shows.
    QTest::newRow("the count starts again after the gap")
        << QList<int>{0, 100, 100, 100, 2001, 100, 100, 100, 100} << true << QStringList{shownToast};
    // The wait before the first click has no earlier click to be measured from, so 2500 ms does no
    // harm.
    QTest::newRow("a slow first click after the page opened")
        << QList<int>{2500, 100, 100, 100, 100} << true << QStringList{shownToast};
    // Ten clicks make two full runs: the fifth shows the editor, the tenth hides it, and each
    // leaves its own toast.
    QTest::newRow("five more hide it") << QList<int>{0, 100, 100, 100, 100, 100, 100, 100, 100, 100} << false
                                       << QStringList{shownToast, u"Feature Flag Manager Hidden"_qs};
}

void TestSettingDeveloperMode::fiveClicks()
{
    QFETCH(QList<int>, gaps);
    QFETCH(bool, shown);
    QFETCH(QStringList, toasts);
    QVERIFY(launch());
    for (int gap : gaps) {
        // The time passes before the click, so each gap lies between the previous click and this
        // one.
        fixture().clock->advance(gap);
        clickDataGroup();
    }
    // The view and its model are both checked, since the group is built from the model's flag and
    // could fall out of step with it.
    QCOMPARE(m_page->featureFlagGroup() != nullptr, shown);
    QCOMPARE(m_page->model().isFeatureFlagManagerShown(), shown);
    QCOMPARE(toastTexts(m_driver->app().mainToastQueue()), toasts);
}

// The count and the editor live with the page: another page and back shows it hidden, counting from zero.
void TestSettingDeveloperMode::leavingHidesTheEditor()
{
    QVERIFY(launch());
    for (int i = 0; i < 5; ++i)
        clickDataGroup();
    QVERIFY(m_page->featureFlagGroup());
    QVERIFY(m_driver->open(PreferenceMenu::KeyboardShortcut));
    QWidget* frame = m_driver->open(PreferenceMenu::DeveloperMode);
    QVERIFY(frame);
    // The frame is searched anew, as the page object from before the detour is not the one now
    // shown.
    m_page = frame->findChild<SettingDeveloperModeView*>();
    QVERIFY(m_page && !m_page->featureFlagGroup());
    // Four clicks are one short of a full run, so the editor has to stay hidden.
    for (int i = 0; i < 4; ++i)
        clickDataGroup();
    QVERIFY(!m_page->featureFlagGroup());
}

// The message is up at once, even while the clearing has not ended.
void TestSettingDeveloperMode::clearStuckNotifications()
{
    QVERIFY(launch([](AppFixture& f) { f.appNotification->holdClearing = true; }));
    // Drops what was traced during the launch, so the count of 1 below belongs to the press alone.
    fixture().trace.calls.clear();
    QVERIFY(m_driver->click(m_page->clearNotificationsButton()));
    QCOMPARE(fixture().trace.count(u"notification:clearTimers"_qs), 1);
    QCOMPARE(alertText(appState()), u"All stuck notifications are cleared"_qs);
    QCOMPARE(appState().alert()->kind(), AlertType::Kind::genericMessage);
    // The held clearing ends only after the alert was checked, which is what shows that the alert
    // does not wait for it.
    fixture().appNotification->finishClearing();
}

void TestSettingDeveloperMode::resetOnboarding()
{
    QVERIFY(launch());
    QVERIFY(m_driver->click(m_page->resetOnboardingButton()));
    QVERIFY(m_driver->app().sessionMachine().state() == SessionState::onboarding);
    QVERIFY(appState().activeMenu() == MainMenuSelector::Main());
    QCOMPARE(alertText(appState()), u"(none)"_qs);
}

// While a rebuild runs the button shows it and a press starts nothing; afterwards a press rebuilds and
// "$success" follows the rebuild's end.
void TestSettingDeveloperMode::rebuildIgnoresPressesWhileLoading()
{
    QVERIFY(launch());
    // Set by hand, with no rebuild behind it, so the loading state lasts until the test takes it
    // away.
    appState().setRebuildingData(true);
    QVERIFY(m_page->rebuildButton()->isLoading());
    QVERIFY(m_driver->click(m_page->rebuildButton()));
    QVERIFY(appState().rebuildingData());
    QCOMPARE(alertText(appState()), u"(none)"_qs);
    appState().setRebuildingData(false);
    QVERIFY(!m_page->rebuildButton()->isLoading());
    // The spy is made after the two changes by hand, so its count of 2 is the real rebuild's own:
    // the flag going up and coming down.
    QSignalSpy rebuilding(&appState(), &AppState::rebuildingDataChanged);
    QVERIFY(m_driver->click(m_page->rebuildButton()));
    // This is the app's real rebuild, ending in its own time, hence the long timeout.
    QTRY_COMPARE_WITH_TIMEOUT(alertText(appState()), u"Done"_qs, 20'000);
    QCOMPARE(rebuilding.count(), 2);
    saveScreenshots(m_driver->window(), u"settings-DeveloperMode"_qs);
}

void TestSettingDeveloperMode::outcomes_data()
{
    QTest::addColumn<bool>("erase");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("onMain");
    // Only a successful erase goes to the main page, and it does so without an alert. A successful
    // rebuild says "Done" and stays, and either failure shows the reason and stays.
    QTest::newRow("rebuild") << false << true << u"Done"_qs << false;
    QTest::newRow("failed rebuild") << false << false << u"Something went wrong / The log is gone."_qs
                                    << false;
    QTest::newRow("erase") << true << true << u"(none)"_qs << true;
    QTest::newRow("failed erase") << true << false << u"Something went wrong / The log is gone."_qs << false;
}

// Nothing is said or shown before the operation ends; then success and failure each get their own answer.
void TestSettingDeveloperMode::outcomes()
{
    QFETCH(bool, erase);
    QFETCH(bool, succeeds);
    QFETCH(QString, alert);
    QFETCH(bool, onMain);
    QVERIFY(launch());
    App& app = m_driver->app();
    RecordingMaintenance maintenance;
    // A model of the test's own over the launched app's state. The recorder is passed twice, as
    // the rebuild and as the erase, and is declared first so that it outlives the model.
    SettingDeveloperModeModel model({appState(), app.sessionMachine(), app.authMachineService(),
                                     app.appNotification(), app.mainToastQueue(), maintenance, maintenance,
                                     *fixture().clock});
    if (erase) {
        model.requestEraseAllData();
        QCOMPARE(appState().alert()->kind(), AlertType::Kind::genericDestructiveErrorWithAction);
        QCOMPARE(alertText(appState()), u"Are you sure you want to erase all data?"_qs);
        // The action is copied before the alert is dismissed, because dismissing clears the alert
        // it is read from. Dismissing first also lets the checks below begin from "(none)".
        const AlertType::Action confirm = appState().alert()->destructiveAction();
        appState().displayAlert(std::nullopt);
        confirm();
    } else {
        model.rebuildData();
    }
    QCOMPARE(maintenance.calls, QStringList{erase ? u"erase"_qs : u"rebuild"_qs});
    // Gives an answer that came too early the chance to appear, so that the two checks after it
    // can catch it.
    SettingPageDriver::settle();
    QCOMPARE(alertText(appState()), u"(none)"_qs);
    QVERIFY(appState().activeMenu() != MainMenuSelector::Main());
    // A default outcome is success; the unexpected one carries the reason that the alert shows as
    // its description.
    maintenance.finish(succeeds ? MaintenanceOutcome() : tl::unexpected(u"The log is gone."_qs));
    QTRY_COMPARE(alertText(appState()), alert);
    QCOMPARE(appState().activeMenu() == MainMenuSelector::Main(), onMain);
}

void TestSettingDeveloperMode::eraseGroupByAccount_data()
{
    QTest::addColumn<AuthState>("state");
    QTest::addColumn<bool>("shown");
    // Only loggedIn hides the group: a sign-in still under way and an expired one both count as
    // nobody being signed in.
    QTest::newRow("signed out") << AuthState::loggedOut << true;
    QTest::newRow("signing in") << AuthState::loggedInTransition << true;
    QTest::newRow("sign-in expired") << AuthState::loggedInExpired << true;
    QTest::newRow("signed in") << AuthState::loggedIn << false;
}

// The erase is offered whenever nobody is signed in, and follows the account while the page shows.
void TestSettingDeveloperMode::eraseGroupByAccount()
{
    QFETCH(AuthState, state);
    QFETCH(bool, shown);
    QVERIFY(launch());
    QVERIFY(m_page->eraseGroup()->isVisible());
    // Sets the machine's state directly, with no real sign-in, while the page stays open; the
    // group has to react without being reopened.
    m_driver->app().authMachineService().setState(accountIn(state));
    SettingPageDriver::settle();
    QCOMPARE(m_page->eraseGroup()->isVisible(), shown);
    m_driver->app().authMachineService().setState(accountIn(AuthState::loggedOut));
    SettingPageDriver::settle();
    QVERIFY(m_page->eraseGroup()->isVisible());
}

// Cancelling the question changes nothing; confirming erases through the app and ends on the main page.
void TestSettingDeveloperMode::eraseThroughItsAlert()
{
    QVERIFY(launch());
    // A marker in the stored defaults: it must still be there after the question was cancelled.
    Defaults::standard()->setString(u"someone's note"_qs, u"kept until the erase"_qs);
    QVERIFY(m_driver->click(m_page->eraseButton()));
    QCOMPARE(appState().alert()->kind(), AlertType::Kind::genericDestructiveErrorWithAction);
    appState().displayAlert(std::nullopt); // cancelled
    SettingPageDriver::settle();
    QVERIFY(Defaults::standard()->object(u"someone's note"_qs).isValid());
    // The question is asked anew, as the cancelled alert took its action with it.
    QVERIFY(m_driver->click(m_page->eraseButton()));
    const AlertType::Action confirm = appState().alert()->destructiveAction();
    appState().displayAlert(std::nullopt);
    confirm();
    QTRY_VERIFY_WITH_TIMEOUT(appState().activeMenu() == MainMenuSelector::Main(), 20'000);
    QCOMPARE(alertText(appState()), u"(none)"_qs);
}

int main(int argc, char** argv)
{
    // The screen is described before the application object is made, since Qt sets up its screens
    // along with the application.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingDeveloperMode test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingdevelopermode.moc"
