#pragma once

#include "app/notify/types/UserNotificationCenter.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace kairu {

class App;
class ApplicationDelegate;
class MacStatusBarUpdatable;
class MainMenu;
class MainWindow;
class SessionWindowManager;
class SleepSource;
class TimeZoneWatcher;
class WindowManager;
struct UserActivity;

// The application's delegate: builds the window and what hangs on it once the composition root exists,
// answers activation, hide, reopen and quit, hears the notification centre and hands URLs and user
// activities on. Everything runs on the GUI thread.
class AppDelegate final : public QObject, public UserNotificationCenterDelegate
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

        // logind on the system bus, timedated and the local-time link, the application's event loop.
        static Platform system();
    };

    // `app` outlives the delegate.
    AppDelegate(App& app, Platform platform, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch: tray item, sleep handler, root view, the window and its managers, then the sub-delegates.
    void applicationDidFinishLaunching();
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
    void showFocusTimer();
    // A user activity handed to the app; true, whatever became of it.
    bool continueUserActivity(const UserActivity& activity);
    // Whether a tray item exists to bring the window back from: closing then hides the window instead of
    // minimising it, and the taskbar entry may go.
    void setHasTray(bool hasTray);

    // UserNotificationCenterDelegate.
    NotificationPresentationOptions willPresent() override;
    QFuture<void> didReceive(const NotificationResponse& response) override;

    MainWindow* window() const { return m_window.get(); }
    MainMenu* mainMenu() const { return m_mainMenu; }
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
    void buildMainWindow();
    void saveContext();
    void askBeforeQuitting();
    void handleCloseWindow();
    void setQuitState(QuitState state);

    App& m_app;
    Platform m_platform;
    std::unique_ptr<MacStatusBarUpdatable> m_statusItem;
    std::vector<std::unique_ptr<ApplicationDelegate>> m_applicationDelegates;
    std::unique_ptr<MainWindow> m_window;
    MainMenu* m_mainMenu = nullptr; // owned by the window
    std::shared_ptr<WindowManager> m_windowManager;
    std::shared_ptr<SessionWindowManager> m_sessionWindowManager;
    QuitState m_quitState = QuitState::running;
    QPointer<QMessageBox> m_quitConfirmation;
    bool m_windowShown = false;
};

} // namespace kairu
