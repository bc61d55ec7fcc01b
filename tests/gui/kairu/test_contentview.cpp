/*
 * Drives the app's root view with real mouse and key events and checks the result three ways: the
 * session machine's state, the flags in AppState, and the widgets found in the view. Most tests
 * call start() to set the onboarding flag and start the app, then build() to put the root view
 * into a window, and then act through click() and key(). Two kinds of waiting alternate: advancing
 * the fixture's scheduler moves virtual time, while the QTRY macros run the event loop until a
 * condition holds. ui::flush() follows an action so that pending view updates are applied before
 * widgets are looked up again.
 */
#include "AppFixture.h"
#include "DialPointer.h"
#include "RootViewWindow.h"
#include "SurveyWalk.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MainWindowObserver.h"
#include "app/notify/NotificationManager.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/store/ProjectService.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/MainButton.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/OverlayView.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/ToastView.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/XButton.h"
#include "gui/growth/OnboardingNotificationView.h"
#include "gui/growth/OnboardingReminderView.h"
#include "gui/growth/ShowiOSDownloadView.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/main/BreatheView.h"
#include "gui/main/ContentView.h"
#include "gui/main/DumbTimerView.h"
#include "gui/main/IdleView.h"
#include "gui/main/RestView.h"
#include "gui/main/SessionIndicator.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetPresenter.h"
#include "gui/main/TimerView.h"
#include "gui/main/WorkingView.h"
#include "gui/preferences/ProjectListItem.h"
#include "gui/preferences/ProjectListView.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/SessionWindowManager.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/ReflectionView.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// A null QPoint means the widget's centre. Since QPoint(0, 0) is also null, the exact top left
// corner cannot be asked for. A null widget fails the test, but QVERIFY returns only from this
// helper, so the caller runs on.
void click(QWidget* widget, QPoint at = {})
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    ui::flush();
}

// Searches the descendants of the layer and not the layer itself, so callers whose layer may be
// the wanted view also try qobject_cast. A null layer gives null. Being found says nothing about
// visibility.
template <class View> View* shown(QWidget* layer)
{
    return layer ? layer->findChild<View*>() : nullptr;
}

// Each call makes a separate repository, so two windows or two forms given their own call do not
// overwrite each other's frame.
std::shared_ptr<InMemoryRepository<CodableFrame>> frameRepository(CodableFrame stored = {})
{
    return std::make_shared<InMemoryRepository<CodableFrame>>(stored, CodableFrame{});
}

} // namespace

// The main window's root view over the real engine, store and timer service, on virtual time.
class TestContentView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The phone edition's card shows only in a build that names its address.
        qputenv("KAIRU_PHONE_APP_URL", "https://phone.example/kairu");
        initViewTests();
    }
    // Qt Test runs init() and cleanup() around each test function, and again for each data row, so
    // a row does not inherit the window or fixture of the row before.
    void init();
    void cleanup();

    void freshInstallRunsAFocusSessionEndToEnd();
    void undoToastRestoresAnAbandonedSession();
    void widthDecidesSidebarAndTabBar_data();
    void widthDecidesSidebarAndTabBar();
    void suggestionListClosesOnAnEmptyClick();
    void categoryChipOpensTheListAndAPickClosesIt_data();
    void categoryChipOpensTheListAndAPickClosesIt();
    void categorySheetReordersByDragAndDrop();
    void onboardingPagesCloseButtonEndsOnboarding_data();
    void onboardingPagesCloseButtonEndsOnboarding();
    void surveyShowsTheToast();
    void toastComesAndGoesAtOnceInAClosedWindow();
    void tutorialTipWaysOut_data();
    void tutorialTipWaysOut();
    void downloadPopupIsCheckedAfterThePageShows();
    void floatingFormShowsOnlyTheMiniPlayer();
    void screenshots_data();
    void screenshots();

private:
    // Valid only between init() and cleanup(), as it dereferences the fixture.
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    SessionState state() { return app().sessionMachine().state(); }
    void start(bool onboarded);
    void build(int width = 800);
    // The default modifiers are Ctrl+Shift, so key(Qt::Key_C) means Ctrl+Shift+C. A plain key
    // needs Qt::NoModifier passed explicitly.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier);
    void startSession();
    // Walks the survey to its end, expecting basic guidance (settings as they are); a notification alert it
    // raises is answered "No thanks".
    void finishSurvey();
    QWidget* mainScreen() const { return m_root->mainPage(); }

    std::unique_ptr<AppFixture> m_fixture;
    // Declared after the fixture so that it is also destroyed before it, in the same order as
    // cleanup() uses.
    std::unique_ptr<QWidget> m_window;
    // Not owned: the window that shows the view owns it. The pointer is set again by the next
    // build() and must not be used after cleanup().
    ContentView* m_root = nullptr;
};

// Only creates the fixture. The app is started later by start(), which leaves room to store the
// onboarding flag first.
void TestContentView::init()
{
    m_fixture = std::make_unique<AppFixture>();
}

// The window goes first because the root view inside it came from the app that the fixture holds.
void TestContentView::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

// The flag has to be stored before the fixture starts, because it decides the state the app starts
// in: false leads to onboarding, true to the idle screen.
void TestContentView::start(bool onboarded)
{
    DefaultsRepositories::onboardingRepository()->save(onboarded);
    m_fixture->start();
    m_fixture->settle();
}

// Ownership of the root view passes to the window through release(). The height is fixed at 700,
// and the default width of 800 lies above the 748 breakpoint, so tests that give no width run with
// two panes.
void TestContentView::build(int width)
{
    m_root = app().getContentView().release();
    QVERIFY(showInWindow(m_window, m_root, QSize(width, 700)));
}

// Sends the key to the window rather than to the focused child, which is how the tests reach the
// shortcuts even when no field has the focus.
void TestContentView::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
    ui::flush();
}

// Takes the short way into a running session, past the breathing screen. It needs start() but no
// window, so a test may call it before the view exists. The state is checked only after 200 ms of
// virtual time.
void TestContentView::startSession()
{
    StartSessionParams params;
    params.title = QStringLiteral("Write");
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(200ms);
    ui::flush();
    QVERIFY(state() == SessionState::session);
}

void TestContentView::freshInstallRunsAFocusSessionEndToEnd()
{
    start(false);
    // Without this setting the test could not expect the reflection when the session is finished
    // further down.
    appState().setShowReflectionOnTaskEnd(true);
    // Dial drags snap to five minutes, which lets the pointer below end slightly off the mark and
    // still give an exact 1800 seconds.
    appState().setSnapTimerMinuteOnDragChange(5);
    QVERIFY(state() == SessionState::onboarding);
    build();

    // Onboarding: the survey, then the notification page (nobody has decided on notifications yet).
    QVERIFY(!m_root->tabBar()->isVisible());
    finishSurvey();
    QVERIFY(state() == SessionState::onboarding_notification);
    saveScreenshot(*m_window, u"onboarding-notification"_qs);
    // Nobody has decided: the desktop is asked, and a refusal ends the onboarding.
    auto* notification = shown<OnboardingNotificationView>(m_root->layer(RootLayer::onboardingPages));
    QVERIFY(notification);
    click(notification->nextButton());
    QTRY_VERIFY(state() == SessionState::idle);
    // The phone edition's card comes once the page shows; closing it keeps it away.
    m_fixture->scheduler->advance(300ms);
    QTRY_VERIFY(m_window->findChild<ShowiOSDownloadView*>());
    m_fixture->scheduler->advance(1s);
    saveScreenshot(*m_window, u"phone-app-card"_qs);
    click(m_window->findChild<ShowiOSDownloadView*>()->closeButton());
    QVERIFY(!appState().showiOSDownloadPopup());
    m_fixture->scheduler->advance(1s);
    // The flag falls with the click, but the overlay gets a second of virtual time to leave. The
    // idle screen is used only once no overlay is reported.
    QTRY_VERIFY(!appState().anyOverlayViewisShown());

    // The idle screen: an intention, a category from the sheet, 30 minutes on the dial.
    auto* idle = shown<IdleView>(mainScreen());
    QVERIFY(idle);
    appState().setShowTaskSuggestionInput(true);
    ui::flush();
    auto* input = qobject_cast<TaskSuggestionInputView*>(idle->intentionInput());
    QVERIFY(input);
    // Typing starts only when the field has the focus, which arrives through the event loop after
    // the input opens.
    QTRY_VERIFY(input->field()->textField()->hasFocus());
    QTest::keyClicks(input->field()->textField(), u"Write the report"_qs);
    QCOMPARE(app().idleViewModel().taskName(), u"Write the report"_qs);
    appState().setShowTaskSuggestionInput(false);
    ui::flush();
    // Takes the focus back from the text field before the shortcuts below are sent to the window.
    m_window->activateWindow();
    m_window->setFocus();
    key(Qt::Key_C);
    QTRY_VERIFY(m_root->sheets()->sheetWindow());
    const Project chosen = app().projectService().activeProjects().last();
    // Calls the sheet's own action in place of a click on a row, so the test also clears the sheet
    // itself afterwards. Clicking a row is covered by the category chip test.
    appState().sheet()->payload<SheetType::ProjectList>()->action(chosen);
    ui::flush();
    QCOMPARE(app().projectService().activeProject(), chosen);
    appState().setSheet(std::nullopt);
    QTRY_VERIFY(!m_root->sheets()->sheetWindow());
    TimerView& face = *idle->dial()->timerView();
    // The point on the hand at 25 minutes, where the drag has to begin. 1500 of 3600 seconds is
    // 150 degrees clockwise from the top, so at radius 80 the point is about 40 pixels right of
    // the centre and 69 below it. The cosine is negated because y grows downwards.
    const QPoint hand = face.faceCentre().toPoint() + QPoint(int(80 * std::sin(2 * M_PI * 1500 / 3600)),
                                                             int(-80 * std::cos(2 * M_PI * 1500 / 3600)));
    QTest::mousePress(&face, Qt::LeftButton, {}, hand);
    // The drag goes through 160 degrees to 181, with time passing after each move. At 3600 seconds
    // a turn, 181 degrees is 1810 seconds, which snaps to 1800.
    QTest::mouseMove(&face, atBearing(face, 160));
    m_fixture->scheduler->advance(250ms);
    QTest::mouseMove(&face, atBearing(face, 181));
    m_fixture->scheduler->advance(250ms);
    QTest::mouseRelease(&face, Qt::LeftButton, {}, atBearing(face, 181));
    QCOMPARE(app().idleViewModel().totalSecond(), 1800);

    // Ctrl+Return starts through the breathing screen; Return skips it.
    QApplication::setActiveWindow(m_window.get());
    // Qt's window shortcuts fire only in the active window, so the activation is awaited before
    // Ctrl+Return.
    QTRY_VERIFY(m_window->isActiveWindow());
    key(Qt::Key_Return, Qt::ControlModifier);
    m_fixture->scheduler->advance(200ms);
    ui::flush();
    QVERIFY(state() == SessionState::breathe);
    QVERIFY(shown<BreatheView>(m_root->layer(RootLayer::breathing)));
    key(Qt::Key_Return, Qt::NoModifier);
    QVERIFY(state() == SessionState::session);
    // The main page may be the WorkingView itself or contain it, and shown() finds only the second
    // case. The same pair of checks is used for the other pages below.
    QVERIFY(shown<WorkingView>(mainScreen()) || qobject_cast<WorkingView*>(mainScreen()));
    QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), 1800.0);

    // Pause and resume, five more minutes.
    key(Qt::Key_P);
    QVERIFY(state() == SessionState::session_paused);
    m_fixture->scheduler->advance(30s);
    key(Qt::Key_P);
    QVERIFY(state() == SessionState::session);
    // Adds 300 seconds to the planned length: 1800 becomes 2100. The 30 seconds spent in the pause
    // have not changed it.
    key(Qt::Key_Period);
    QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), 2100.0);
    // 20 minutes are 1200 of the 2100 seconds, so the session is still running when the next key
    // finishes it early.
    m_fixture->scheduler->advance(20min);
    // Finished with a break: the reflection comes first.
    key(Qt::Key_B);
    QVERIFY(state() == SessionState::session_reflect);
    ui::flush();
    auto* reflection = shown<ReflectionView>(m_root->layer(RootLayer::reflection));
    QVERIFY(reflection || qobject_cast<ReflectionView*>(m_root->layer(RootLayer::reflection)));
    QVERIFY(!m_root->tabBar()->isVisible() || m_root->isDoublePane());
    QVERIFY(!m_root->miniPlayerStrip());

    // Ctrl+Return submits the reflection; the break follows.
    key(Qt::Key_Return, Qt::ControlModifier);
    m_fixture->scheduler->advance(200ms);
    ui::flush();
    QVERIFY2(state() == SessionState::rest, qPrintable(enumToString(state())));
    QVERIFY(qobject_cast<RestView*>(mainScreen()) || shown<RestView>(mainScreen()));

    // On another destination the strip shows the session.
    appState().navigateToActiveMenu(MainMenuSelector::Analytics());
    ui::flush();
    QVERIFY(m_root->miniPlayerStrip());
    QCOMPARE(m_root->miniPlayerStrip()->objectName(), u"MiniPlayer"_qs);
    appState().navigateToActiveMenu(MainMenuSelector::Main());
    ui::flush();
    QVERIFY(!m_root->miniPlayerStrip());

    // Ending the break goes back to the idle screen, where the stored session fills one dot.
    key(Qt::Key_X);
    QVERIFY2(state() == SessionState::idle, qPrintable(enumToString(state())));
    ui::flush();
    auto* idleAgain = shown<IdleView>(mainScreen());
    QVERIFY(idleAgain);
    // The count is awaited, since the stored session reaches the indicator after the idle screen
    // is built. The finished dot can then be read at once.
    QTRY_COMPARE(idleAgain->sessionIndicator()->totalSession(), 1);
    QCOMPARE(idleAgain->sessionIndicator()->indicator()->types().count(IndicatorType::done), 1);
}

// The session is started before the window is built and abandoned from it. The toast this raises
// carries the undo action, and clicking it must bring a session back.
void TestContentView::undoToastRestoresAnAbandonedSession()
{
    start(true);
    startSession();
    build();
    key(Qt::Key_X);
    QVERIFY(state() == SessionState::idle);
    QTRY_VERIFY(app().mainToastQueue().isShowing());
    m_fixture->scheduler->advance(1s);
    ui::flush();
    ToastView* toast = m_root->toast();
    // A toast slides in from above the top edge, so a negative y means it is still on its way. The
    // click waits until it is in place.
    QTRY_VERIFY(toast->isVisible() && toast->y() >= 0);
    QVERIFY(toast->item().action);
    // Aims at the card inside the toast rather than at the centre of the whole widget, which
    // click() would use by default.
    click(toast, toast->cardRect().center().toPoint());
    m_fixture->scheduler->advance(200ms);
    ui::flush();
    QVERIFY2(isSession(state()), qPrintable(enumToString(state())));
}

void TestContentView::widthDecidesSidebarAndTabBar_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("twoPanes");
    // 748 is the smallest width with two panes, and the row before it is one pixel short of that.
    QTest::newRow("747") << 747 << false;
    QTest::newRow("748") << 748 << true;
}

// Checks that the view and the main window observer agree on the layout, both when first built and
// after a resize.
void TestContentView::widthDecidesSidebarAndTabBar()
{
    QFETCH(int, width);
    QFETCH(bool, twoPanes);
    start(true);
    build(width);
    QCOMPARE(m_root->width(), width);
    QCOMPARE(m_root->isDoublePane(), twoPanes);
    QCOMPARE(m_root->sidebar() != nullptr, twoPanes);
    QCOMPARE(m_root->tabBar()->isVisible(), !twoPanes);
    QCOMPARE(m_root->syncIndicator()->pos(), twoPanes ? QPoint(5, 16) : QPoint(0, 14));
    QCOMPARE(app().mainWindowObserver().isDoublePaneMode(), twoPanes);
    // Crossing the breakpoint builds the other layout.
    m_window->resize(twoPanes ? 600 : 900, 700);
    ui::flush();
    QCOMPARE(m_root->sidebar() != nullptr, !twoPanes);
    QCOMPARE(app().mainWindowObserver().isDoublePaneMode(), !twoPanes);
}

void TestContentView::suggestionListClosesOnAnEmptyClick()
{
    start(true);
    build();
    appState().setShowTaskSuggestionInput(true);
    ui::flush();
    QWidget* page = m_root->page();
    // Five pixels above the bottom edge, halfway across, where the page has nothing that would
    // take the click for itself.
    click(page, QPoint(page->width() / 2, page->height() - 5));
    QVERIFY(!appState().showTaskSuggestionInput());
}

void TestContentView::categoryChipOpensTheListAndAPickClosesIt_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("chip clicked") << false;
    QTest::newRow("Ctrl+Shift+C") << true;
}

void TestContentView::categoryChipOpensTheListAndAPickClosesIt()
{
    QFETCH(bool, byShortcut);
    start(true);
    app().projectService().setActiveProjects(
        {Project{u"w"_qs, u"Writing"_qs, 0, ProjectStatus::active, ColorHash::two},
         Project{u"r"_qs, u"Reading"_qs, 4096, ProjectStatus::active, ColorHash::four}});
    // Gives the store time to take in the projects before the view is built from them.
    m_fixture->scheduler->advance(100ms);
    build();
    auto* idle = shown<IdleView>(mainScreen());
    QVERIFY(idle);
    if (byShortcut) {
        m_window->activateWindow();
        m_window->setFocus();
        key(Qt::Key_C);
    } else {
        click(idle->projectTag());
    }
    QTRY_VERIFY(m_root->sheets()->sheetWindow());
    // Read only after the wait above, since the sheet's window is opened through the event loop
    // and the pointer is null until then.
    SheetDialog* sheet = m_root->sheets()->sheetWindow();
    auto* list = sheet->findChild<ProjectListView*>();
    QVERIFY(list);
    // The sheet is as tall as the 700 pixel window that build() makes, so a change to that height
    // changes this value too.
    QCOMPARE(sheet->size(), QSize(450, 700));
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QStringList titles;
    for (ProjectListItem* row : list->rows())
        titles << row->props().project.title;
    QCOMPARE(titles, (QStringList{u"Writing"_qs, u"Reading"_qs}));
    // The pick takes effect at once on the active project and on the sheet state. Only the sheet's
    // window needs waiting for.
    click(list->rows().last());
    QCOMPARE(app().projectService().activeProject().id, u"r"_qs);
    QVERIFY(!appState().sheet());
    QTRY_VERIFY(!m_root->sheets()->sheetWindow());
}

// Sends the drag events straight to the rows, because a real drag would run its own event loop and
// depend on the desktop.
void TestContentView::categorySheetReordersByDragAndDrop()
{
    start(true);
    app().projectService().setProjects(
        {Project{u"w"_qs, u"Writing"_qs, 0, ProjectStatus::active, ColorHash::two},
         Project{u"r"_qs, u"Reading"_qs, 4096, ProjectStatus::active, ColorHash::four},
         Project{u"c"_qs, u"Coding"_qs, 8192, ProjectStatus::active, ColorHash::five}});
    m_fixture->scheduler->advance(100ms);
    build();
    auto* idle = shown<IdleView>(mainScreen());
    QVERIFY(idle);
    click(idle->projectTag());
    QTRY_VERIFY(m_root->sheets()->sheetWindow());
    auto* list = m_root->sheets()->sheetWindow()->findChild<ProjectListView*>();
    QVERIFY(list);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    // Coding dragged onto Writing: the drag events the desktop would send to the rows.
    std::unique_ptr<QMimeData> data = list->dragData(list->rows()[2]);
    // The position is relative to the row that receives the event. Entering must already show
    // where the row would land, before anything is dropped.
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list->rows()[0], &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(list->rows()[0]->dropIndicator().visible());
    // Dropped on row 0, Coding goes in front of it: Writing, Reading, Coding becomes Coding,
    // Writing, Reading. The list and the project service must both show the new order.
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list->rows()[0], &drop);
    QVERIFY(drop.isAccepted());
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QStringList titles;
    for (ProjectListItem* row : list->rows())
        titles << row->props().project.title;
    QCOMPARE(titles, (QStringList{u"Coding"_qs, u"Writing"_qs, u"Reading"_qs}));
    QCOMPARE(app().projectService().activeProjects().first().id, u"c"_qs);
    // A reorder picks nothing: the sheet stays.
    QVERIFY(m_root->sheets()->sheetWindow());
}

void TestContentView::onboardingPagesCloseButtonEndsOnboarding_data()
{
    QTest::addColumn<bool>("decidedBefore");
    QTest::addColumn<bool>("allowedOnThePage");
    QTest::addColumn<bool>("close");
    QTest::addColumn<SessionState>("after");
    // The middle two values have no effect in this row, because the test returns right after the
    // survey when the decision was made before.
    QTest::newRow("decided before: no notification page") << true << true << false << SessionState::idle;
    QTest::newRow("allowed: on to the reminder")
        << false << true << false << SessionState::onboarding_reminder;
    QTest::newRow("allowed, closed: done") << false << true << true << SessionState::idle;
    QTest::newRow("not allowed: done") << false << false << false << SessionState::idle;
}

// Follows the onboarding from the survey to its end under different notification decisions. The
// status is set twice: before the view is built, to decide whether the notification page comes at
// all, and again on that page, to decide where its button leads.
void TestContentView::onboardingPagesCloseButtonEndsOnboarding()
{
    QFETCH(bool, decidedBefore);
    QFETCH(bool, allowedOnThePage);
    QFETCH(bool, close);
    QFETCH(SessionState, after);
    start(false);
    // Changing the centre's status is not enough: the manager is told to read it again, and the
    // change is awaited. A failed wait returns from the lambda only.
    const auto setStatus = [this](NotificationAuthorizationStatus status) {
        m_fixture->center->status = status;
        app().notificationManager().reinvalidate();
        QTRY_COMPARE(app().notificationManager().authorizationStatus(), status);
    };
    setStatus(decidedBefore ? NotificationAuthorizationStatus::denied
                            : NotificationAuthorizationStatus::notDetermined);
    build();
    finishSurvey();
    if (decidedBefore) {
        QVERIFY2(state() == after, qPrintable(enumToString(state())));
        return;
    }
    QVERIFY(state() == SessionState::onboarding_notification);
    setStatus(allowedOnThePage ? NotificationAuthorizationStatus::authorized
                               : NotificationAuthorizationStatus::denied);
    QWidget* pages = m_root->layer(RootLayer::onboardingPages);
    auto* notification = shown<OnboardingNotificationView>(pages);
    QVERIFY(notification);
    if (close) {
        click(shown<XButton>(pages));
    } else {
        click(notification->nextButton());
        // Refused before: the step offers the settings; "No thanks" moves on.
        if (!allowedOnThePage) {
            QVERIFY(appState().alert());
            // Compares the source text of the label, so the check does not depend on the language
            // that is installed.
            QCOMPARE(appState().alert()->cancelLabel().source(), u"No thanks"_qs);
            appState().alert()->cancelAction()();
        }
    }
    QVERIFY2(state() == after, qPrintable(enumToString(state())));
    if (after == SessionState::onboarding_reminder) {
        ui::flush();
        auto* reminder = shown<OnboardingReminderView>(m_root->layer(RootLayer::onboardingPages));
        QVERIFY(reminder);
        QCOMPARE(reminder->primaryButton()->caption(), u"Finish"_qs);
        m_fixture->scheduler->advance(1s); // the page fades in
        ui::flush();
        saveScreenshot(*m_window, u"onboarding-reminder"_qs);
        // Both ways out of the reminder page end onboarding.
        click(shown<XButton>(m_root->layer(RootLayer::onboardingPages)));
        QVERIFY(state() == SessionState::idle);
    }
}

// Needs the survey layer, so build() comes first. What follows depends on the notification status:
// the notification page if nothing is decided, otherwise the idle screen.
void TestContentView::finishSurvey()
{
    // The slides are returned in the order they were visited, so the last one shows that the walk
    // got to the end. click() is wrapped in a lambda because a default argument is lost when a
    // function is passed on.
    const QList<SurveyModel::Slide> seen =
        walkSurvey(m_root->layer(RootLayer::onboardingSurvey), *m_fixture->scheduler,
                   [](QWidget* widget) { click(widget); },
                   {.afterNotificationNext =
                        [this] {
                            // The alert is raised only in some notification states, so its absence
                            // is not a failure.
                            if (appState().alert())
                                appState().alert()->cancelAction()();
                        },
                    .expectation = u"default"_qs});
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), SurveyModel::Slide::profileSummary);
}

void TestContentView::surveyShowsTheToast()
{
    start(false);
    build();
    app().mainToastQueue().add(ToastMessage{std::nullopt, DisplayText(u"Saved"_qs), {}});
    m_fixture->scheduler->advance(1s);
    ui::flush();
    // Looked up inside the survey layer and not through the root view's toast(), since the toast
    // has to appear on top of the survey.
    auto* toast = shown<ToastView>(m_root->layer(RootLayer::onboardingSurvey));
    QVERIFY(toast);
    QTRY_VERIFY(toast->isVisible() && toast->y() >= 0);
    // The survey under the toast's band still takes clicks.
    finishSurvey();
    QVERIFY(state() == SessionState::onboarding_notification);
}

// In a hidden window the toast must go to its end position without animation, so nothing here
// advances the time until the window is shown again.
void TestContentView::toastComesAndGoesAtOnceInAClosedWindow()
{
    start(true);
    build();
    m_window->hide();
    ToastQueue& queue = app().mainToastQueue();
    ToastView* toast = m_root->toast();
    queue.add(ToastMessage{std::nullopt, DisplayText(u"Saved"_qs), {}});
    QVERIFY(queue.isShowing());
    // isVisible() would be false for any child of a hidden window. isHidden() tells whether the
    // toast itself was hidden.
    QVERIFY(!toast->isHidden());
    QCOMPARE(toast->y(), 0);
    queue.remove();
    QVERIFY(toast->isHidden());
    // Shown again, the next toast slides in as ever.
    QVERIFY(showActive(*m_window));
    m_fixture->scheduler->advance(1s);
    queue.add(ToastMessage{std::nullopt, DisplayText(u"Saved again"_qs), {}});
    // Checked before any time passes: the toast starts above the top edge, unlike the toast in the
    // hidden window, which was at 0 at once.
    QVERIFY(toast->y() < 0);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QTRY_VERIFY(toast->isVisible() && toast->y() >= 0);
}

void TestContentView::tutorialTipWaysOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("OK") << "ok";
    QTest::newRow("skip") << "skip";
}

void TestContentView::tutorialTipWaysOut()
{
    QFETCH(QString, way);
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/i18n/kairu_en.qm")));
    QCoreApplication::installTranslator(&english);
    // Removes the translator on each way out, including a failed QVERIFY, so later tests do not
    // run with it. The guard is declared after the translator and therefore runs before it is
    // destroyed.
    const auto uninstall = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    start(true);
    build();
    appState().navigateToActiveMenu(MainMenuSelector::Calendar());
    appState().setShownTutorialItem(TutorialItemKey::stopWorking);
    ui::flush();
    MainButton* ok = nullptr;
    // The condition is evaluated again until both lookups succeed, and the assignment inside it
    // leaves the button in ok for the click below.
    QTRY_VERIFY(m_window->findChild<OverlayView*>() &&
                (ok = m_window->findChild<OverlayView*>()->findChild<MainButton*>()));
    // The tip speaks the user's language, never its translation keys.
    QStringList texts;
    for (const auto* text : m_window->findChild<OverlayView*>()->findChildren<ui::Text*>())
        texts << text->text();
    // At least two texts are required because none_of is also true for an empty list, which would
    // let a tip without any text pass.
    QVERIFY2(texts.size() >= 2 && std::none_of(texts.cbegin(), texts.cend(),
                                               [](const QString& t) { return t.startsWith(u'$'); }),
             qPrintable(texts.join(u" | ")));
    m_fixture->scheduler->advance(1s);
    if (way == u"ok") {
        click(ok);
        QVERIFY(appState().tutorialItem().value(TutorialItemKey::stopWorking));
        // OK marks this one tip and leaves the user on the calendar. Skipping marks eleven entries
        // in one go and returns to the main page.
        QCOMPARE(appState().tutorialItem().values().count(true), 1);
        QVERIFY(appState().activeMenu() == MainMenuSelector::Calendar());
    } else {
        click(m_window->findChild<OverlayView*>()->findChild<SecondaryButton*>());
        QCOMPARE(appState().tutorialItem().values().count(true), 11);
        QVERIFY(appState().activeMenu() == MainMenuSelector::Main());
    }
    QVERIFY(!appState().shownTutorialItem());
}

void TestContentView::downloadPopupIsCheckedAfterThePageShows()
{
    start(false);
    build();
    // The onboarding is still open here, so the flag has to be down before the survey starts.
    QVERIFY(!appState().showiOSDownloadPopup());
    finishSurvey();
    click(shown<OnboardingNotificationView>(m_root->layer(RootLayer::onboardingPages))->nextButton());
    QTRY_VERIFY(state() == SessionState::idle);
    // Not during onboarding: 0.3 s after the page area first shows.
    m_fixture->scheduler->advance(299ms);
    QVERIFY(!appState().showiOSDownloadPopup());
    // 299 ms and then 1 ms more make 300, so both sides of the delay are pinned. A longer or a
    // shorter delay fails one of the two checks.
    m_fixture->scheduler->advance(1ms);
    QVERIFY(appState().showiOSDownloadPopup());
}

void TestContentView::floatingFormShowsOnlyTheMiniPlayer()
{
    start(true);
    startSession();
    // Uses a real MainWindow in place of build(), because the session window manager works on one.
    // The root view passes to this window.
    MainWindow window(frameRepository());
    m_root = app().getContentView().release();
    window.setRootView(m_root);
    const auto form = std::make_shared<InMemoryRepository<SessionWindowState>>(SessionWindowState::standard,
                                                                               SessionWindowState::standard);
    // The two forms get separate frame repositories, and only the last one starts with a stored
    // frame.
    auto manager = std::make_shared<SessionWindowManager>(
        window, SessionWindowManager::Repositories{form, frameRepository(),
                                                   frameRepository(CodableFrame{100, 60, 420, 80})});
    appState().setSessionWindowManager(manager);
    // The manager is installed after the root view was made, so the test connects the two. Without
    // this the view would not be told to choose its body again when the form changes.
    connect(manager.get(), &SessionWindowManager::formChanged, m_root, &ContentView::invalidate);
    window.show();
    ui::flush();
    QCOMPARE(m_root->body(), RootBody::layers);
    // A change of form takes three calls: the state is saved, then the window's style and frame
    // are set. The body is compared after the flush, and the way back repeats the same order.
    manager->saveSessionWindowState(SessionWindowState::minimized);
    manager->setMinimizedWindowStyle();
    manager->setMinimizedWindowFrame();
    ui::flush();
    QCOMPARE(m_root->body(), RootBody::miniPlayer);
    QVERIFY(m_root->miniPlayer() && m_root->miniPlayer()->isVisible());
    QVERIFY(!m_root->layersView()->isVisible());
    saveScreenshot(window, u"floating"_qs);
    manager->saveSessionWindowState(SessionWindowState::standard);
    manager->setStandardWindowStyle();
    manager->setStandardWindowFrame();
    ui::flush();
    QCOMPARE(m_root->body(), RootBody::layers);
    QVERIFY(!m_root->miniPlayer());
    // The manager refers to the local window, while AppState lives on until cleanup(). Putting in
    // the null manager makes AppState let go before the window is destroyed.
    appState().setSessionWindowManager(std::make_shared<NullSessionWindowManager>());
}

void TestContentView::screenshots_data()
{
    QTest::addColumn<int>("width");
    // The widths lie on either side of the 748 breakpoint.
    QTest::newRow("one pane") << 747;
    QTest::newRow("two panes") << 749;
}

// Walks one session through its screens and saves a picture at each, with the width in the name,
// such as idle-747. A second of virtual time before most pictures lets a change of page finish.
void TestContentView::screenshots()
{
    QFETCH(int, width);
    start(true);
    build(width);
    const QString suffix = u'-' + QString::number(width);
    // Out of the way: the phone edition's card raised on the first launch.
    m_fixture->scheduler->advance(300ms);
    appState().setShowiOSDownloadPopup(false);
    m_fixture->scheduler->advance(1s);
    QTRY_VERIFY(!appState().anyOverlayViewisShown());
    saveScreenshot(*m_window, u"idle"_qs + suffix);
    // skipBreathe is left alone, unlike in startSession(), because the breathing screen is one of
    // the pictures.
    StartSessionParams params;
    params.title = QStringLiteral("Write");
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(200ms);
    ui::flush();
    QVERIFY(state() == SessionState::breathe);
    m_fixture->scheduler->advance(2s);
    saveScreenshot(*m_window, u"breathe"_qs + suffix);
    key(Qt::Key_Return, Qt::NoModifier);
    m_fixture->scheduler->advance(1s);
    QVERIFY(state() == SessionState::session);
    saveScreenshot(*m_window, u"session"_qs + suffix);
    // Has to be set before the session is finished, or there would be no reflection to save.
    appState().setShowReflectionOnTaskEnd(true);
    key(Qt::Key_B);
    m_fixture->scheduler->advance(1s);
    saveScreenshot(*m_window, u"reflection"_qs + suffix);
    key(Qt::Key_Return, Qt::ControlModifier);
    m_fixture->scheduler->advance(1s);
    QVERIFY(state() == SessionState::rest);
    saveScreenshot(*m_window, u"break"_qs + suffix);
    appState().navigateToActiveMenu(MainMenuSelector::Settings());
    m_fixture->scheduler->advance(1s);
    saveScreenshot(*m_window, u"break-settings"_qs + suffix);
}

// The screens are set up before the application object, since Qt chooses its platform when that is
// created. The returned value is the number of failures, so zero means success.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestContentView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_contentview.moc"
