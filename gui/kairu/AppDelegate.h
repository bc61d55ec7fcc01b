#pragma once

#include "app/notify/types/UserNotificationCenter.h"
#include "app/shell/types/MenuCommandResponder.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace kairu {

class App;
class AppDelegateCommands;
class ApplicationDelegate;
class MacStatusBar;
class MainMenu;
class MainWindow;
class SessionWindowManager;
class SleepSource;
class StatusItemView;
class TimeZoneWatcher;
class WindowManager;
struct UserActivity;

// The application's delegate: builds the window and what hangs on it once the composition root exists,
// answers activation, hide, reopen and quit, the menus' commands, hears the notification centre and hands
// URLs and user activities on. Everything runs on the GUI thread; the menus' commands run after the current
// work, and not at all once the delegate is gone.
class AppDelegate final : public QObject, public UserNotificationCenterDelegate, public MenuCommandResponder
{
    Q_OBJECT

public:
    // Who asked to quit: a person (menu, tray, Ctrl+Q) may be asked to confirm; the system (a signal, the end
    // of the desktop session) cannot answer and is not asked.
    enum class QuitOrigin { person, system };
    enum class QuitState { running, asking, terminating, terminated };
    Q_ENUM(QuitState)

    // What the delegate takes from the desktop besides the composition root.
    struct Platform
    {
        std::shared_ptr<SleepSource> sleepSource;
        // None: time-zone changes are not watched.
        std::shared_ptr<TimeZoneWatcher> timeZoneWatcher;
        // Ends the process's event loop with the code.
        std::function<void(int code)> exit;
        // The tray's item; none: there is no tray.
        std::function<std::unique_ptr<StatusItemView>()> statusItem;

        // logind on the system bus, timedated and the local-time link, the application's event loop, the
        // desktop's tray.
        static Platform system();
    };

    // `app` outlives the delegate.
    AppDelegate(App& app, Platform platform, QObject* parent = nullptr);
    ~AppDelegate() override;

    // How the process was started: by the person, or by a bus call to an intent, which never opens the app.
    enum class Launch { withWindow, hidden };

    // The launch: tray item, sleep handler, root view, the window and its managers, then the sub-delegates.
    // A hidden launch builds the window without showing it.
    void applicationDidFinishLaunching(Launch launch = Launch::withWindow);
    // A second start, or the desktop asking to see the app: the window comes to the front. Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    void applicationDidBecomeActive();
    // The user puts the app away (Hide, or closing the window): the store is saved first.
    void applicationWillHide();
    void applicationWillTerminate();
    // The desktop session may be ending (its manager asks the app to keep its data): the store is saved.
    // The end itself arrives as a quit from the system.
    void commitData();
    // The one way to quit. Saves; asks a person when `askTwiceBeforeClosingApp` is on; clears the timer
    // notifications; lets the sub-delegates stop; ends the event loop with 0. A request while asking or
    // terminating changes nothing, except that the system's quit does not wait for the person's answer.
    void requestQuit(QuitOrigin origin);
    // URLs of the app's scheme handed to the app; only the first is opened.
    void applicationOpen(const QList<QUrl>& urls);
    // Brings the main window to the front.
    void showFocusTimer() override;
    // A user activity handed to the app; whether it was recognised and carried out.
    bool continueUserActivity(const UserActivity& activity);
    // Whether a tray item exists to bring the window back from: closing then hides the window instead of
    // minimising it, and the taskbar entry may go. The tray item says so itself as the tray comes and goes.
    void setHasTray(bool hasTray);
    // A new calendar day may have begun: the app state looks.
    void calendarDayDidChange();

    // MenuCommandResponder: the tray's menu and the main menu's additions.
    void startSession() override;
    void stopWorking() override;
    void repeatSession() override;
    void startBreak() override;
    void abandonSession() override;
    void togglePauseTimer() override;
    void incrementBy5() override;
    void decrementBy5() override;
    void magnifyDailyCalendar(Trigger trigger) override;
    void demagnifyDailyCalendar(Trigger trigger) override;
    void openPreferences() override;
    void openAnalytics() override;
    void quitFocusTimer() override;
    void macOpenURL(const QString& title) override;

    // UserNotificationCenterDelegate.
    NotificationPresentationOptions willPresent() override;
    QFuture<void> didReceive(const NotificationResponse& response) override;

    MainWindow* window() const { return m_window.get(); }
    MainMenu* mainMenu() const { return m_mainMenu; }
    // The tray item, from the launch on.
    MacStatusBar* statusBar() const { return m_statusItem.get(); }
    const std::shared_ptr<WindowManager>& windowManager() const { return m_windowManager; }
    const std::vector<std::unique_ptr<ApplicationDelegate>>& applicationDelegates() const
    {
        return m_applicationDelegates;
    }
    QuitState quitState() const { return m_quitState; }
    // The open "Are you sure you want to quit?" box, while asking.
    QMessageBox* quitConfirmation() const { return m_quitConfirmation; }

Q_SIGNALS:
    void quitStateChanged(kairu::AppDelegate::QuitState state);
    // The main window was shown for the first time.
    void firstWindowShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMainWindow(Launch launch);
    void saveContext();
    void askBeforeQuitting();
    void handleCloseWindow();
    void setQuitState(QuitState state);
    // Runs `command` after the current work, unless the delegate is gone by then.
    void runQueued(std::function<void()> command);
    // Activates the app: its window comes forward.
    void activateApp();

    App& m_app;
    Platform m_platform;
    std::unique_ptr<AppDelegateCommands> m_commands;
    std::unique_ptr<MacStatusBar> m_statusItem;
    std::vector<std::unique_ptr<ApplicationDelegate>> m_applicationDelegates;
    std::unique_ptr<MainWindow> m_window;
    MainMenu* m_mainMenu = nullptr; // owned by the window once it exists
    std::unique_ptr<MainMenu> m_menuBeforeWindow;
    std::shared_ptr<WindowManager> m_windowManager;
    std::shared_ptr<SessionWindowManager> m_sessionWindowManager;
    QuitState m_quitState = QuitState::running;
    QPointer<QMessageBox> m_quitConfirmation;
    bool m_windowShown = false;
};

} // namespace kairu
