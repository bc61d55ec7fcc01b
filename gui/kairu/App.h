#pragma once

#include "app/automation/AppIntentServices.h"
#include "app/shell/types/AppSettingApplicable.h"
#include "app/store/AppDataResettable.h"
#include "app/store/MigrationOperations.h"
#include "gui/kairu/AppPlatform.h"

#include <QByteArray>
#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace kairu {

class AccountSettingManager;
template <typename T> class Repository;
class ActiveSessionRepresentable;
class AnalyticsMenu;
class AppMigration;
class AppNotification;
class AppState;
class AsyncSessionTimerServicable;
class AuthMachineService;
class AutomationToggle;
class BackgroundNoiseController;
class BackgroundSessionTaskCoreDataRepository;
class ActivityMenu;
class BreatheManager;
class CalendarManager;
class CalendarSettingsModel;
class CalendarStateManager;
class ContentView;
class CursorManager;
class CountdownTimer;
class CrashReportable;
class CursorManagable;
class DataController;
class IntentionPromptWindow;
class IntentionPromptable;
class KairuAppShortcutsProvider;
class EventController;
class EventControllerAndSessionMediator;
class EventControllerRepository;
class ExperimentManager;
class FeatureFlagManager;
class GlobalManager;
class GlobalShortcutSettings;
class IdleViewModel;
class IdleViewProfileChangeModel;
class Instrumentable;
class KairuNetworkManager;
class KairuAuthenticationAPIRepository;
class KairuSyncable;
class KairuSyncServicable;
class LegacySessionTaskRepository;
class LoginItem;
class LiveActivityManagable;
class MacKeyboardShortcutManager;
class MainActorResettable;
class MainActorSessionTaskCoreDataRepository;
class MainWindow;
class MainWindowObserver;
class MiniPlayerViewModel;
class NotificationManager;
class OverflowTimer;
class PresenceSoundLoopable;
class ProjectCommandService;
class ProjectService;
class ProjectedTodoModel;
class OverrideCursorStack;
class PushTokenStore;
class LiveActivityStartTokenStore;
class LiveActivityUpdateTokenStore;
class Reachable;
class ScrollOffsetCalendarViewModel;
class SessionExporter;
class SavePanelPresentable;
class SessionMachineService;
class SessionNotificationManageable;
class SessionRunningStateManager;
class SessionTaskCommandService;
class SessionTaskQueryService;
class SessionTimerService;
class SessionTimerServiceWithRESTApi;
class SettingModelContainer;
class SettingModelContainerOverflowSettings;
class AppTheme;
class StoreReviewManagable;
class ReflectionViewModel;
class TodoMemory;
class TodoRepositable;
class TodoSortableList;
class ToastQueue;
class TutorialManager;
class TutorialViewModel;
class KairuSlackService;
class SlackAuthCompletion;
class URLSchemeHandlers;
class UpdateManagable;
class UpdateSettingModelHandler;
class UserActivityHandler;
class UserActivityPaginator;
class UserActivityStore;
class UserDefaults;
class UserNotificationCenterDelegate;
class ViewContext;
struct ViewBuilders;
class WebsiteBlockable;
class WebsiteBlocker;
class WebsocketManager;
class WindowManagable;
class WindowTracker;
class iOSDistractionBlockerManagable;
class AppleScriptHook;
class ProcessHookLauncher;
class ExperimentProvider;
class SessionExportable;

namespace ui {
class Theme;
}

// The composition root: the one place that knows every concrete class. It builds every long-lived service
// once, in a fixed order, on the GUI thread, wires them, runs the start-up steps and owns it all for the life
// of the process; the app-wide maintenance operations live here too. A service this desktop has nothing to
// back it with (live activities, the store review prompt, the phone blocker) is a null implementation,
// built in its place in the order.
class App final : public AppSettingApplicable, public LocalDataRebuildable, public AppDataResettable
{
public:
    // Builds everything and runs the start-up steps; three of them (clearing stale notifications, the data
    // migration, the notification permission) run queued, after the current GUI-thread work.
    explicit App(AppPlatform platform);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The process's instance over the system's platform, made on first use; for the program's start and
    // the few callers that cannot be handed the instance.
    static App& shared();

    // The main window's root view, given the views' context (made on the first call, with the kit's theme
    // over the desktop's appearance); also makes the shared date-picker model. The caller owns the view.
    std::unique_ptr<ContentView> getContentView();
    // What every view is given; made by the first getContentView().
    const ViewContext& viewContext();
    // How every view is built; each feature's register<Feature>Views filled it when the app was built.
    ViewBuilders& viewBuilders() { return *m_viewBuilders; }
    // The main window, once it exists: the undo registry works on its history. It outlives the app's use
    // of it or is destroyed first (the app then forgets it).
    void setMainWindow(MainWindow* window);
    MainWindow* mainWindow() const;
    // Runs once the main window exists: applies the window preferences.
    void initializeAfterWindowIsCreated();
    // Who hears the notification centre (the user's answers, notifications arriving in front).
    void setNotificationDelegateTo(UserNotificationCenterDelegate* delegate);
    // Each time the app becomes active.
    void onScreenFocus();
    // Builds the system-wide shortcuts' manager over the main window's manager once the desktop's shortcut
    // backend is known; until then, and on a desktop without one, no shortcut acts.
    void startKeyboardShortcuts(std::shared_ptr<WindowManagable> windowManager);

    // First-run defaults: on the first run records "FirstInstall" and writes the defaults; always sets
    // "initialized".
    void maybeInitializeDefaultPreferences();
    // Writes the default of every first-run preference into the standard domain.
    static void resetUserPreferences(const Clock& clock);
    // The reset after a logout: store, account, preferences, categories, event identity, profiles,
    // app-group suite, sync count, theme, main page, onboarding. Ends when all of it has run, with a failure
    // when the store could not be emptied.
    QFuture<MaintenanceOutcome> resetAppData() override;
    // Rebuild the categories, or every session, category and profile, from the event log; the app state
    // says `rebuildingData` for the whole rebuild.
    QFuture<void> rebuildProject() override;
    QFuture<MaintenanceOutcome> rebuildAllData() override;
    // Hands a push device token to the push-token store as lowercase hexadecimal text.
    void maybePostDeviceToken(const QByteArray& deviceToken);
    static QString deviceTokenText(const QByteArray& deviceToken);
    // The build number; stops the process when the build has none.
    static QString getCurrentVersion();
    // Starts the crash and usage reports; no secret and no address of the user are handed over.
    static void connectCrashReporter(CrashReportable& crashReporter);
    // The versioned data migration; ends when it has run.
    QFuture<void> startMigration();

    // AppSettingApplicable.
    AppState* appState() override;
    EventControllerRepositable* eventControllerRepository() override;

    // The services, for the program, the views and the tests.
    const AppPlatform& platform() const { return m_platform; }
    const std::shared_ptr<UserDefaults>& defaults() const { return m_defaults; }
    TodoSortableList& todoSortableList() const { return *m_todoSortableList; }
    // A repository over the process's todos, one for each todo page built.
    std::shared_ptr<TodoRepositable> makeTodoRepository() const;
    // The main window's toasts, and those of the forms shown above it.
    ToastQueue& mainToastQueue() const { return *m_mainToastQueue; }
    ToastQueue& popUpToastQueue() const { return *m_popUpToastQueue; }
    NotificationManager& notificationManager() const { return *m_notificationManager; }
    AutomationToggle& automationSettings() const { return *m_automationSettings; }
    UserActivityStore& userActivityStore() const { return *m_userActivityStore; }
    UserActivityPaginator& userActivityPaginator() const { return *m_userActivityPaginator; }
    GlobalManager& globalManager() const { return *m_globalManager; }
    ProjectService& projectService() const { return *m_projectService; }
    AppNotification& appNotification() const { return *m_appNotification; }
    // Browser website blocking through the desktop's proxy settings; the website page shows its status line.
    WebsiteBlocker& websiteBlocker() const { return *m_websiteBlocker; }
    Instrumentable& instr() const { return *m_instr; }
    ExperimentProvider& experimentManager() const;
    IdleViewModel& idleViewModel() const { return *m_idleViewModel; }
    SettingModelContainer& settingModelContainer() const { return *m_settingModelContainer; }
    CursorManager& cursorManager() const { return *m_cursorManager; }
    FeatureFlagManager& featureFlagManager() const { return *m_featureFlagManager; }
    UpdateManagable& updateManager() const { return *m_updateManager; }
    LoginItem& loginItem() const { return *m_loginItem; }
    KairuNetworkManager& networkManager() const { return *m_networkManager; }
    PushTokenStore& pushTokenStore() const { return *m_pushTokenStore; }
    LiveActivityUpdateTokenStore& liveActivityUpdateTokenStore() const
    {
        return *m_liveActivityUpdateTokenStore;
    }
    LiveActivityStartTokenStore& liveActivityStartTokenStore() const
    {
        return *m_liveActivityStartTokenStore;
    }
    AuthMachineService& authMachineService() const { return *m_authMachineService; }
    DataController& dataController() const { return *m_dataController; }
    MainActorSessionTaskCoreDataRepository& mainActorSessionTaskRepository() const
    {
        return *m_mainActorSessionTaskRepository;
    }
    LiveActivityManagable& liveActivitiesManager() const { return *m_liveActivitiesManager; }
    UpdateSettingModelHandler& settingModelCommandHandler() const { return *m_settingModelCommandHandler; }
    TutorialManager& tutorialManager() const { return *m_tutorialManager; }
    TutorialViewModel& tutorialViewModel() const { return *m_tutorialViewModel; }
    CalendarManager& calendarManager() const { return *m_calendarManager; }
    LegacySessionTaskRepository& legacySessionTaskRepository() const
    {
        return *m_legacySessionTaskRepository;
    }
    EventController& eventController() const { return *m_eventController; }
    AccountSettingManager& accountSettingManager() const { return *m_accountSettingManager; }
    SessionTaskCommandService& sessionTaskCommandService() const { return *m_sessionTaskCommandService; }
    ProjectCommandService& projectCommandService() const { return *m_projectCommandService; }
    SessionTaskQueryService& sessionTaskQueryService() const { return *m_sessionTaskQueryService; }
    CountdownTimer& countdownTimer() const { return *m_countdownTimer; }
    SessionMachineService& sessionMachine() const { return *m_sessionMachine; }
    AppTheme& appTheme() const { return *m_appTheme; }
    AppleScriptHook& appleScriptHook() const { return *m_appleScriptHook; }
    iOSDistractionBlockerManagable& iosDistractionBlockerManager() const
    {
        return *m_iosDistractionBlockerManager;
    }
    SessionExportable& sessionExporter() const;
    BreatheManager& breatheManager() const { return *m_breatheManager; }
    CalendarStateManager& calendarStateManager() const { return *m_calendarStateManager; }
    ProjectedTodoModel& projectedTodoModel() const { return *m_projectedTodoModel; }
    ScrollOffsetCalendarViewModel& scrollOffsetCalendarViewModel() const
    {
        return *m_scrollOffsetCalendarViewModel;
    }
    SessionRunningStateManager& sessionRunningStateManager() const { return *m_sessionRunningStateManager; }
    WebsocketManager& websocketManager() const { return *m_websocketManager; }
    Reachable& reachable() const { return *m_reachable; }
    KairuSyncable& kairuSync() const { return *m_kairuSync; }
    SessionTimerService& sessionTimerService() const { return *m_sessionTimerService; }
    AsyncSessionTimerServicable& asyncSessionTimerService() const { return *m_asyncSessionTimerService; }
    SessionTimerServiceWithRESTApi& sessionTimerServiceWithRESTApi() const
    {
        return *m_sessionTimerServiceWithRESTApi;
    }
    URLSchemeHandlers& urlSchemeHandlers() const { return *m_urlSchemeHandlers; }
    UserActivityHandler& userActivityHandler() const { return *m_userActivityHandler; }
    SessionNotificationManageable& sessionNotificationManager() const
    {
        return *m_sessionNotificationManager;
    }
    BackgroundNoiseController& backgroundNoiseController() const { return *m_backgroundNoiseController; }
    ReflectionViewModel& reflectionViewModel() const { return *m_reflectionViewModel; }
    MiniPlayerViewModel& miniPlayerViewModel() const { return *m_miniPlayerViewModel; }
    MainWindowObserver& mainWindowObserver() const { return *m_mainWindowObserver; }
    ActivityMenu& activityMenu() const { return *m_activityMenu; }
    StoreReviewManagable& storeReviewManager() const { return *m_storeReviewManager; }
    // What the intents reach, as they are now.
    AppIntentServices intentServices() const;
    // Tells the intents' callers of each refresh of the category list.
    const KairuAppShortcutsProvider& appShortcutsProvider() const { return *m_appShortcutsProvider; }
    // None until startKeyboardShortcuts has found the desktop's backend.
    MacKeyboardShortcutManager* keyboardShortcutManager() const { return m_keyboardShortcutManager.get(); }

private:
    IntentionPromptable& intentionPrompt() const;
    std::shared_ptr<ActiveSessionRepresentable> initialActiveSession() const;
    void subscribeToTodoList();
    void subscribeToSessionState();
    void setupBackgroundNoiseController();
    void clearTimerNotifications();
    void subscribeToLoggedInState();
    void startMigrationThenConnect();
    // The sync channel follows the account: connected with its token while signed in, not authorised else.
    void subscribeWebsocketToLoggedInState();
    void subscribeToDayChange();
    void refreshNotificationPermission();
    // Runs `task` on the GUI thread after the current work, unless this object is gone by then.
    void runQueued(std::function<void()> task) const;

    AppPlatform m_platform;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    // Before every service, since services post toasts from their first moment.
    std::shared_ptr<ToastQueue> m_mainToastQueue;
    std::shared_ptr<ToastQueue> m_popUpToastQueue;

    // Fields in the order they are built, so that each goes before what it uses.
    std::shared_ptr<UserDefaults> m_defaults;
    std::vector<QMetaObject::Connection> m_cancellables;
    std::shared_ptr<TodoMemory> m_todoMemory;
    std::shared_ptr<TodoSortableList> m_todoSortableList;
    std::shared_ptr<NotificationManager> m_notificationManager;
    std::shared_ptr<AutomationToggle> m_automationSettings;
    std::shared_ptr<UserActivityStore> m_userActivityStore;
    std::shared_ptr<UserActivityPaginator> m_userActivityPaginator;
    std::shared_ptr<GlobalManager> m_globalManager;
    std::shared_ptr<KairuAppShortcutsProvider> m_appShortcutsProvider;
    std::shared_ptr<ProjectService> m_projectService;
    std::shared_ptr<AppNotification> m_appNotification;
    std::shared_ptr<Instrumentable> m_instr;
    std::shared_ptr<ExperimentManager> m_experimentManager;
    std::shared_ptr<IdleViewModel> m_idleViewModel;
    std::shared_ptr<SettingModelContainer> m_settingModelContainer;
    std::shared_ptr<CursorManager> m_cursorManager;
    std::shared_ptr<FeatureFlagManager> m_featureFlagManager;
    std::shared_ptr<AppState> m_appState;
    std::shared_ptr<AnalyticsMenu> m_analyticsMenu;
    std::unique_ptr<QNetworkAccessManager> m_updateNetwork;
    std::shared_ptr<UpdateManagable> m_updateManager;
    std::shared_ptr<LoginItem> m_loginItem;
    std::shared_ptr<KairuNetworkManager> m_networkManager;
    std::shared_ptr<KairuAuthenticationAPIRepository> m_authenticationRepository;
    std::shared_ptr<PushTokenStore> m_pushTokenStore;
    std::shared_ptr<LiveActivityUpdateTokenStore> m_liveActivityUpdateTokenStore;
    std::shared_ptr<LiveActivityStartTokenStore> m_liveActivityStartTokenStore;
    std::shared_ptr<AuthMachineService> m_authMachineService;
    DataController* m_dataController = nullptr; // the process's store, never released
    mutable std::unique_ptr<IntentionPromptWindow> m_intentionPrompt;
    std::shared_ptr<MainActorSessionTaskCoreDataRepository> m_mainActorSessionTaskRepository;
    std::shared_ptr<BackgroundSessionTaskCoreDataRepository> m_asyncSessionTaskRepository;
    std::shared_ptr<LiveActivityManagable> m_liveActivitiesManager;
    std::shared_ptr<UpdateSettingModelHandler> m_settingModelCommandHandler;
    std::shared_ptr<TutorialManager> m_tutorialManager;
    std::shared_ptr<CalendarManager> m_calendarManager;
    // The Calendar page's state and tasks, which outlive one showing of the page.
    std::unique_ptr<CalendarSettingsModel> m_calendarSettingsModel;
    std::shared_ptr<LegacySessionTaskRepository> m_legacySessionTaskRepository;
    std::shared_ptr<EventController> m_eventController;
    std::shared_ptr<AccountSettingManager> m_accountSettingManager;
    std::shared_ptr<EventControllerRepository> m_eventControllerRepository;
    std::shared_ptr<SessionTaskCommandService> m_sessionTaskCommandService;
    std::shared_ptr<ProjectCommandService> m_projectCommandService;
    std::shared_ptr<SessionTaskQueryService> m_sessionTaskQueryService;
    std::shared_ptr<ProcessHookLauncher> m_hookLauncher;
    std::shared_ptr<AppleScriptHook> m_appleScriptHook;
    std::shared_ptr<CountdownTimer> m_countdownTimer;
    // What the session machine drives besides the services above.
    std::shared_ptr<PresenceSoundLoopable> m_presenceTimer;
    std::shared_ptr<SettingModelContainerOverflowSettings> m_overflowSettings;
    std::shared_ptr<OverflowTimer> m_overflowTimer;
    std::shared_ptr<WebsiteBlocker> m_websiteBlocker;
    std::shared_ptr<StoreReviewManagable> m_storeReviewManager;
    std::shared_ptr<SessionMachineService> m_sessionMachine;
    std::shared_ptr<AppTheme> m_appTheme;
    // The calendar's drags push their cursors here; it outlives the calendar state.
    std::unique_ptr<OverrideCursorStack> m_calendarCursorStack;
    std::shared_ptr<CalendarStateManager> m_calendarStateManager;
    std::shared_ptr<ProjectedTodoModel> m_projectedTodoModel;
    // The day calendar's scroll position, shared by the calendar and its minimap.
    std::shared_ptr<ScrollOffsetCalendarViewModel> m_scrollOffsetCalendarViewModel;
    // The widgets' snapshot in the app group, written by the running-state manager and read by the intents.
    std::shared_ptr<Repository<RunningSessionModel>> m_runningSessionModelRepository;
    std::shared_ptr<SessionRunningStateManager> m_sessionRunningStateManager;
    std::shared_ptr<iOSDistractionBlockerManagable> m_iosDistractionBlockerManager;
    std::shared_ptr<EventControllerAndSessionMediator> m_syncMediator;
    std::shared_ptr<Repository<QString>> m_accessTokenRepository;
    std::shared_ptr<WebsocketManager> m_websocketManager;
    std::shared_ptr<Reachable> m_reachable;
    std::shared_ptr<IdleViewProfileChangeModel> m_idleViewProfileChangeModel;
    std::shared_ptr<KairuSyncServicable> m_kairuSyncService;
    std::shared_ptr<KairuSyncable> m_kairuSync;
    std::shared_ptr<SessionTimerService> m_sessionTimerService;
    std::shared_ptr<SessionTimerServiceWithRESTApi> m_sessionTimerServiceWithRESTApi;
    AsyncSessionTimerServicable* m_asyncSessionTimerService = nullptr; // the timer service's own
    std::shared_ptr<UserActivityHandler> m_userActivityHandler;
    std::shared_ptr<SavePanelPresentable> m_savePanel;
    std::shared_ptr<SessionExporter> m_sessionExporter;
    std::shared_ptr<WindowTracker> m_windowTracker;
    std::shared_ptr<KairuSlackService> m_slackService;
    std::shared_ptr<SlackAuthCompletion> m_slackCallback;
    std::shared_ptr<URLSchemeHandlers> m_urlSchemeHandlers;
    std::shared_ptr<BackgroundNoiseController> m_backgroundNoiseController;
    std::shared_ptr<SessionNotificationManageable> m_sessionNotificationManager;
    std::shared_ptr<BreatheManager> m_breatheManager;
    std::shared_ptr<ReflectionViewModel> m_reflectionViewModel;
    std::shared_ptr<MiniPlayerViewModel> m_miniPlayerViewModel;
    std::shared_ptr<MainWindowObserver> m_mainWindowObserver;
    std::shared_ptr<ActivityMenu> m_activityMenu;
    std::shared_ptr<TutorialViewModel> m_tutorialViewModel;
    std::unique_ptr<AppMigration> m_migration;
    // The views' side, made with the first root view; the context goes before the theme it sets.
    std::unique_ptr<ViewBuilders> m_viewBuilders;
    // What the main window's alerts store when the user postpones an update.
    std::shared_ptr<Repository<double>> m_lastCheckedUpdateTime;
    std::unique_ptr<ui::Theme> m_uiTheme;
    std::unique_ptr<ViewContext> m_viewContext;
    QPointer<MainWindow> m_mainWindow;
    // What the keyboard-shortcuts page sees of the manager, from the start.
    std::unique_ptr<GlobalShortcutSettings> m_globalShortcutSettings;
    std::unique_ptr<MacKeyboardShortcutManager> m_keyboardShortcutManager;

    // Receives the subscriptions and the queued work; it goes first, so nothing runs on a half-gone root.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

} // namespace kairu
