/*
 * Runs the application from launch to exit: it puts together the tray item, the menus, the main
 * window and the window managers, and hands them to the services held by `m_app`. Launch is a
 * fixed chain of steps, since later ones use objects made by earlier ones. User commands are
 * posted to the event loop before they reach `m_commands` or the quit logic. Quitting is a small
 * state machine in `m_quitState`, which decides whether to ask, ignore or go on, and then finishes
 * its asynchronous work before the process exits. The destructor undoes the hand-overs, because
 * the services live longer than the delegate's objects.
 */
#include "gui/kairu/AppDelegate.h"

#include "Environment/AppConstant.h"
#include "app/automation/URLSchemeHandlers.h"
#include "app/automation/UserActivityHandler.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/engine/services/SessionTimerServiceWithRESTApi.h"
#include "app/growth/types/UsageAnalyticsClient.h"
#include "app/guards/WebsiteBlocker.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/model/LinkOpener.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SessionNotificationManageable.h"
#include "app/preferences/SupportStruct.h"
#include "app/settings/WindowPlacementRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/AppDelegateCommands.h"
#include "app/shell/MacOSOnSleepHandler.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/shell/types/UpdateManagable.h"
#include "app/shell/types/WindowManagable.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "app/store/DataController.h"
#include "app/store/LegacySessionTaskRepository.h"
#include "app/store/ProjectService.h"
#include "gui/kairu/App.h"
#include "gui/main/ContentView.h"
#include "gui/shell/GlobalManager.h"
#include "gui/shell/MacStatusBar.h"
#include "gui/shell/MainMenu.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/SessionWindowManager.h"
#include "gui/shell/StatusNotifierItem.h"
#include "gui/shell/SwitchingStatusItem.h"
#include "gui/shell/SystemTrayStatusItem.h"
#include "gui/shell/TaskbarDockPresence.h"
#include "gui/shell/WindowManager.h"
#include "platform/time/WhenFinished.h"
#include "platform/workspace/LogindSleepSource.h"
#include "platform/workspace/TimeZoneWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <cstdio>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcStartup, "kairu.startup")
Q_LOGGING_CATEGORY(lcDelegate, "kairu.delegate")

// Our own item, which shows the title beside the icon, while the desktop has a StatusNotifier watcher; Qt's
// tray icon (which also serves X11 trays without one) otherwise.
std::unique_ptr<StatusItemView> trayStatusItem()
{
    // Kept as a callable, so that Qt's tray icon is built only when it is asked for.
    auto fallback = [] { return std::unique_ptr<StatusItemView>(SystemTrayStatusItem::forThisDesktop()); };
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no StatusNotifier watcher to find, so the choice is made here
    // once and no switching item is needed.
    if (!bus.isConnected())
        return fallback();
    return std::make_unique<SwitchingStatusItem>(
        std::make_unique<StatusNotifierItem>(bus, AppConstant::bundleIdentifier(),
                                             SystemTrayStatusItem::clientPlacesMenusHere()),
        fallback);
}
} // namespace

// The sleep and time zone sources use the system bus, while the tray item uses the session bus.
// The tray item is given as a factory, so it is not built until `applicationDidFinishLaunching`
// calls it.
AppDelegate::Platform AppDelegate::Platform::system()
{
    return {std::make_shared<LogindSleepSource>(QDBusConnection::systemBus()),
            std::make_shared<TimeZoneWatcher>(QDBusConnection::systemBus()),
            [](int code) { QCoreApplication::exit(code); }, [] { return trayStatusItem(); }};
}

// `app` must already have its state object, since `appState()` is dereferenced here. No window,
// menu or tray item exists after construction; they come with `applicationDidFinishLaunching`.
AppDelegate::AppDelegate(App& app, Platform platform, QObject* parent)
    : QObject(parent), m_app(app), m_platform(std::move(platform)),
      m_commands(std::make_unique<AppDelegateCommands>(
          AppDelegateCommands::Services{app.sessionTimerService(), app.instr(), app.sessionMachine(),
                                        app.idleViewModel(), app.calendarStateManager(), *app.appState(),
                                        supportItems(), [](const QString& url) { openURL(url); }}))
{
}

AppDelegate::~AppDelegate()
{
    // The services outlive the window: they go back to acting on no window, once the window and its views are
    // gone. Told first, views still on screen would follow (the floating mini player turns back into the
    // strip) and build into a window being torn down.
    if (m_window) {
        m_window.reset();
        auto none = std::make_shared<NullWindowManager>();
        m_app.appState()->setWindowManager(none);
        m_app.appState()->setSessionWindowManager(std::make_shared<NullSessionWindowManager>());
        m_app.urlSchemeHandlers().setWindowManager(none);
        m_app.sessionTimerService().setWindowManager(none);
        m_app.miniPlayerViewModel().setWindowManager(none);
        m_app.setMainWindow(nullptr);
    }
    // The session machine was given a plain pointer to the status item, so it has to drop it
    // before the item is destroyed with the other members.
    if (m_statusItem)
        m_app.sessionMachine().setMenubar(nullptr);
    m_app.setNotificationDelegateTo(nullptr);
    // The handlers were built on references to the sleep source and to services of `m_app`.
    // Clearing them here ends them while all of those still exist, whatever the order of the
    // members.
    m_applicationDelegates.clear();
}

void AppDelegate::applicationDidFinishLaunching(Launch launch)
{
    // 1: the composition root is `m_app`, made before the delegate.
    // 2: the tray item, which also fills the main menu (the window takes the menu when it is made).
    m_menuBeforeWindow = std::make_unique<MainMenu>();
    // Stays valid after `buildMainWindow` releases the menu to the window: ownership moves, the
    // object does not. `m_menuBeforeWindow` is null from then on.
    m_mainMenu = m_menuBeforeWindow.get();
    // An empty factory gives a null view, so the code below can use `m_statusItem` without
    // checking for a tray.
    std::unique_ptr<StatusItemView> view =
        m_platform.statusItem ? m_platform.statusItem() : std::make_unique<NullStatusItemView>();
    m_statusItem = std::make_unique<MacStatusBar>(*this, *m_app.appState(), m_app.projectService(),
                                                  m_app.legacySessionTaskRepository(), m_app.countdownTimer(),
                                                  std::move(view), *m_mainMenu, supportItems());
    m_app.sessionMachine().setMenubar(m_statusItem.get());
    // Connected before there is a window. `setHasTray` copes with that, and `buildMainWindow`
    // reads the current availability once the window is made.
    connect(&m_statusItem->statusItem(), &StatusItemView::availabilityChanged, this,
            &AppDelegate::setHasTray);
    // 3
    m_applicationDelegates.push_back(std::make_unique<MacOSOnSleepHandler>(
        *m_app.appState(), m_app.sessionMachine(), m_app.sessionTimerServiceWithRESTApi(),
        m_app.websocketManager(), m_app.instr(), *m_platform.sleepSource, *m_app.platform().workspaceEvents));
    // 4
    std::unique_ptr<ContentView> root = m_app.getContentView();
    // 5
    m_app.setNotificationDelegateTo(this);
    // 6
    buildMainWindow(launch);
    // 7
    m_windowManager = std::make_shared<WindowManager>(*m_window);
    // 8: applies the stored form's style; AppState keeps the manager.
    auto sessionWindowManager = std::make_shared<SessionWindowManager>(
        *m_window, SessionWindowManager::Repositories{
                       WindowPlacementRepositories::sessionWindowStateRepository(),
                       WindowPlacementRepositories::standardWindowFrameRepository(),
                       WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()});
    // 9
    m_app.appState()->setWindowManager(m_windowManager);
    m_app.appState()->setSessionWindowManager(sessionWindowManager);
    // The root view reads the window's form; it is told when the form changes.
    connect(sessionWindowManager.get(), &SessionWindowManager::formChanged, root.get(),
            &ContentView::invalidate);
    // The stored form was applied while the manager was being constructed, before the connection
    // above existed, so the root view is told once by hand.
    root->invalidate();
    m_app.urlSchemeHandlers().setWindowManager(m_windowManager);
    m_app.sessionTimerService().setWindowManager(m_windowManager);
    m_app.miniPlayerViewModel().setWindowManager(m_windowManager);
    // 10
    m_window->setRootView(root.release());
    // 11
    m_app.initializeAfterWindowIsCreated();
    // 12
    m_app.startKeyboardShortcuts(m_windowManager);
    // 13: the sleep handler starts watching here.
    for (const auto& delegate : m_applicationDelegates)
        delegate->applicationDidFinishLaunching();
    // 14: a new day also begins when the time zone changes.
    if (m_platform.timeZoneWatcher) {
        connect(m_platform.timeZoneWatcher.get(), &TimeZoneWatcher::timeZoneChanged,
                m_app.platform().workspaceEvents.get(), &WorkspaceEvents::timeZoneChanged);
        // Started after connecting, so that a change reported from the start onwards has a
        // receiver.
        m_platform.timeZoneWatcher->start();
    }
}

// Needs the menu and the status item from the earlier launch steps, as it takes actions from both.
// The window is fully wired before it is shown, and a hidden launch differs only in leaving out
// the last three calls.
void AppDelegate::buildMainWindow(Launch launch)
{
    m_window = std::make_unique<MainWindow>(WindowPlacementRepositories::mainWindowFrameRepository());
    m_app.setMainWindow(m_window.get());
    QMenu* edit = m_mainMenu->editMenu();
    // Undo and redo join the menu before `edit->actions()` is read below. That call returns a list
    // as it is at the time, so an action added to the menu later would not reach the window.
    edit->addAction(m_app.globalManager().createUndoAction(edit));
    edit->addAction(m_app.globalManager().createRedoAction(edit));
    m_window->setMainMenu(m_menuBeforeWindow.release());
    // The keys also work while the floating form hides the menu bar.
    m_window->addActions({m_mainMenu->hideAction(), m_mainMenu->quitAction()});
    m_window->addActions(edit->actions());
    m_window->addActions(m_statusItem->shortcutActions());
    // The signal reports changes only, so the starting value has to be passed on here.
    setHasTray(m_statusItem->statusItem().isAvailable());
    connect(m_mainMenu->hideAction(), &QAction::triggered, m_window.get(), &MainWindow::putAway);
    connect(m_mainMenu->quitAction(), &QAction::triggered, this, [this] { requestQuit(QuitOrigin::person); });
    connect(m_window.get(), &MainWindow::willPutAway, this, &AppDelegate::applicationWillHide);
    if (const auto& taskbar = m_app.platform().taskbar)
        taskbar->watch(*m_window);
    // Installed before `show()`, otherwise the first Show event, and with it the first exposure,
    // would be missed.
    m_window->installEventFilter(this);
    if (launch == Launch::hidden)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Watches two objects in turn: the widget, to learn when it has a native window, and then that
// native window, to see it exposed. It only observes, and leaves the decision to filter to the
// base class.
bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The first exposure of the window's surface, which Qt may re-create when the window's form changes.
    if (!m_windowShown && m_window) {
        if (watched == m_window.get() &&
            (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
            // A widget has no `QWindow` until its native window is created, hence the check.
            // Installing the same filter again on one object does not make it run twice, so Show
            // followed by WinIdChange does no harm.
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose &&
                   m_window->windowHandle()->isExposed()) {
            // Set before the signal goes out, so that events handled inside a slot cannot emit it
            // a second time. After a hidden launch this waits until the window is first shown.
            m_windowShown = true;
            qCInfo(lcStartup) << "first window shown";
            Q_EMIT firstWindowShown();
        }
    }
    return QObject::eventFilter(watched, event);
}

// The argument is ignored: the window is brought forward whether or not one is visible.
bool AppDelegate::applicationShouldHandleReopen(bool)
{
    showFocusTimer();
    return true;
}

void AppDelegate::showFocusTimer()
{
    activateApp();
}

void AppDelegate::activateApp()
{
    // There is no manager until step 7 of the launch, and an earlier request does nothing.
    if (m_windowManager)
        m_windowManager->activateWindow();
}

// Returns before the command has run. Commands run on the delegate's thread in the order they were
// posted, so a menu or tray handler has returned to the event loop before the command changes
// anything under it.
void AppDelegate::runQueued(std::function<void()> command)
{
    // The delegate is the call's context: a call still queued when it goes is dropped.
    QMetaObject::invokeMethod(this, std::move(command), Qt::QueuedConnection);
}

void AppDelegate::startSession()
{
    runQueued([this] { m_commands->startSession(); });
}

void AppDelegate::stopWorking()
{
    runQueued([this] { m_commands->stopWorking(); });
}

void AppDelegate::repeatSession()
{
    runQueued([this] { m_commands->repeatSession(); });
}

void AppDelegate::startBreak()
{
    runQueued([this] { m_commands->startBreak(); });
}

void AppDelegate::abandonSession()
{
    runQueued([this] { m_commands->abandonSession(); });
}

void AppDelegate::togglePauseTimer()
{
    runQueued([this] { m_commands->togglePauseTimer(); });
}

void AppDelegate::incrementBy5()
{
    runQueued([this] { m_commands->incrementBy5(); });
}

void AppDelegate::decrementBy5()
{
    runQueued([this] { m_commands->decrementBy5(); });
}

void AppDelegate::magnifyDailyCalendar(Trigger trigger)
{
    runQueued([this, trigger] { m_commands->magnifyDailyCalendar(trigger); });
}

void AppDelegate::demagnifyDailyCalendar(Trigger trigger)
{
    runQueued([this, trigger] { m_commands->demagnifyDailyCalendar(trigger); });
}

void AppDelegate::openPreferences()
{
    // Both steps are in one queued call, so no other queued command can come between them.
    runQueued([this] {
        m_commands->openPreferences();
        activateApp();
    });
}

void AppDelegate::openAnalytics()
{
    runQueued([this] {
        activateApp();
        m_commands->openAnalytics();
    });
}

void AppDelegate::quitFocusTimer()
{
    runQueued([this] { requestQuit(QuitOrigin::person); });
}

void AppDelegate::macOpenURL(const QString& title)
{
    // `title` is captured by value, because the caller's string may be gone when the call runs.
    runQueued([this, title] { m_commands->macOpenURL(title); });
}

void AppDelegate::calendarDayDidChange()
{
    runQueued([this] { m_app.appState()->checkIfDayChanged(); });
}

void AppDelegate::applicationDidBecomeActive()
{
    m_app.onScreenFocus();
    // Its own step after the focus work; a failed check is only logged, the next activation tries again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            whenFinished(m_app.updateManager().maybeCheckForMinorMajorVersionUpdate(), this,
                         [](const QFuture<UpdateCheckResult>& check) {
                             // A future can finish without a result, for example when it is
                             // cancelled, and `result()` may be read only when there is one. Hence
                             // the count is tested first.
                             if (check.resultCount() > 0 && !check.result())
                                 qCWarning(lcStartup) << "update check failed:"
                                                      << check.result().error().localizedDescription();
                         });
        },
        Qt::QueuedConnection);
}

void AppDelegate::applicationWillHide()
{
    saveContext();
}

void AppDelegate::commitData()
{
    saveContext();
}

// A failure is reported but not returned, so callers carry on: a quit is not held up by a save
// that fails.
void AppDelegate::saveContext()
{
    const auto saved = m_app.dataController().saveContext();
    if (saved)
        return;
    std::fputs("saving on exit failed\n", stdout);
    // Standard output is usually buffered in full when it goes to a pipe or a file, so the line is
    // pushed out at once for whoever reads it.
    std::fflush(stdout);
    qCWarning(lcDelegate).noquote() << saved.error().localizedDescription();
}

void AppDelegate::applicationWillTerminate()
{
    for (const auto& delegate : m_applicationDelegates)
        delegate->applicationWillTerminate();
}

// What happens depends on the state and on who asks. Say a person chooses Quit with the
// confirmation turned on: the state goes from running to asking. A second Quit by the person is
// then ignored, but one from the system closes the box and moves on to terminating. From there
// every further request is dropped, so the shutdown chain is started once.
void AppDelegate::requestQuit(QuitOrigin origin)
{
    switch (m_quitState) {
    case QuitState::terminating:
    case QuitState::terminated:
        return;
    case QuitState::asking:
        if (origin == QuitOrigin::person)
            return;
        // Nobody would be there to answer: the box goes, the quit goes on.
        if (m_quitConfirmation) {
            // Closing the box emits `finished`, whose handler would take the missing Quit click
            // for a cancel and set the state back to running. The connection therefore has to go
            // first.
            m_quitConfirmation->disconnect(this);
            m_quitConfirmation->close();
        }
        // Saved again, since data may have changed while the question was on screen.
        saveContext();
        handleCloseWindow();
        return;
    case QuitState::running:
        break;
    }
    // Comes before the question, so the data is saved even when the person then cancels.
    saveContext();
    if (origin == QuitOrigin::system || !m_app.appState()->askTwiceBeforeClosingApp()) {
        handleCloseWindow();
        return;
    }
    askBeforeQuitting();
}

void AppDelegate::askBeforeQuitting()
{
    // Shown over the window, which comes forward for it.
    showFocusTimer();
    auto* box =
        new QMessageBox(QMessageBox::Warning, QString(), QStringLiteral("Are you sure you want to quit?"),
                        QMessageBox::NoButton, m_window.get());
    // The box deletes itself once closed, whichever way it ends.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(QStringLiteral("Pressing Quit will close the application."));
    QPushButton* quit = box->addButton(QStringLiteral("Quit"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(quit);
    // Anything but a click on Quit counts as a cancel, including Escape or closing the box, and
    // makes a new quit request possible.
    connect(box, &QMessageBox::finished, this, [this, box, quit] {
        if (box->clickedButton() == quit)
            handleCloseWindow();
        else
            setQuitState(QuitState::running);
    });
    m_quitConfirmation = box;
    setQuitState(QuitState::asking);
    // `open()` does not block: the answer arrives later through `finished`, and the event loop
    // keeps running. That is how a system quit can reach `requestQuit` while the state is asking.
    box->open();
}

// Each step starts when the one before it has finished: timer notifications, usage calls, website
// blocker, then the handlers and the exit. The state changes first, so that `requestQuit` and
// `didReceive` turn away whatever arrives during the wait.
void AppDelegate::handleCloseWindow()
{
    setQuitState(QuitState::terminating);
    whenFinished(m_app.appNotification().clearTimerNotifications(), this, [this] {
        // The usage calls still waiting go out first; the client gives up after a short while.
        whenFinished(m_app.platform().usageClient->flushAtQuit(), this, [this] {
            // A blocking phase ends: the desktop's proxy settings are the user's again.
            whenFinished(m_app.websiteBlocker().endAtQuit(), this, [this] {
                applicationWillTerminate();
                setQuitState(QuitState::terminated);
                m_platform.exit(0);
            });
        });
    });
}

void AppDelegate::setQuitState(QuitState state)
{
    if (m_quitState == state)
        return;
    // Stored before the signal, so that a slot calling back into the delegate meets the new state.
    // Setting the same state again emits nothing.
    m_quitState = state;
    Q_EMIT quitStateChanged(state);
}

void AppDelegate::applicationOpen(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    // Only the first URL is handled: of three opened together, the other two are dropped. It is
    // copied into the queued call, as the list belongs to the caller.
    QMetaObject::invokeMethod(
        this, [this, url = urls.first()] { m_app.urlSchemeHandlers().resolveAndHandleCallback(url); },
        Qt::QueuedConnection);
}

bool AppDelegate::continueUserActivity(const UserActivity& activity)
{
    // Runs at once rather than queued, because the caller gets the handler's answer as the return
    // value.
    return m_app.userActivityHandler().handleUserActivityInteraction(activity);
}

// Called once while the window is built and again on each change of availability. The window and
// the taskbar are told separately, as either may be absent.
void AppDelegate::setHasTray(bool hasTray)
{
    if (m_window)
        m_window->setHasTray(hasTray);
    if (const auto& taskbar = m_app.platform().taskbar)
        taskbar->setHasTray(hasTray);
}

NotificationPresentationOptions AppDelegate::willPresent()
{
    using O = NotificationPresentationOption;
    return O::banner | O::list | O::sound | O::badge;
}

// During shutdown the response is dropped with a future that is already finished, so a caller
// waiting on it is not held up. While the quit question is still open, responses are handled as
// usual, since the person may yet cancel.
QFuture<void> AppDelegate::didReceive(const NotificationResponse& response)
{
    // Once the quit is under way the timer notifications are being cleared; a command now would bring
    // them back.
    if (m_quitState == QuitState::terminating || m_quitState == QuitState::terminated)
        return QtFuture::makeReadyFuture();
    return m_app.sessionNotificationManager().handleUserNotificationCenter(response);
}

} // namespace kairu
