#pragma once

namespace kairu {

class AccountSettingManager;
class ActivityMenu;
class AnalyticsMenu;
class AppDataResettable;
class AppNotification;
class AppState;
class AppTheme;
class AppleScriptHook;
class AuthMachineService;
class AutomationToggle;
class BreatheManager;
class CalendarManager;
class CalendarSettingsModel;
class CalendarStateManager;
class Context;
class CountdownTimer;
class CursorManagable;
class DataController;
class EventController;
class EventControllerRepository;
class GlobalShortcutSettings;
class ExperimentProvider;
class FeatureFlagManagable;
class IdleViewModel;
class Instrumentable;
class KairuNetworkManager;
class LegacySessionTaskRepository;
class LocalDataRebuildable;
class LoginItem;
class MainWindowObserver;
class MiniPlayerViewModel;
class NotificationManager;
class ProjectCommandServiceable;
class ProjectService;
class ProjectedTodoModel;
class ScrollOffsetCalendarViewModel;
class Reachable;
class SessionExportable;
class SessionMachineService;
class SessionRunningStateManager;
class SessionTaskCommandServiceable;
class SessionTaskQueryServiceable;
class SessionTimerServicable;
class SettingModelContainer;
class ToastQueue;
class TutorialManager;
class TutorialViewModel;
class UpdateManagable;
class UpdateSettingModelHandler;
class WebsocketManager;
class iOSDistractionBlockerManagable;

// The composition root's services as every view sees them: the same instances the root holds, never copies.
// The composition root fills it once, when it builds the main window's root view.
struct ViewServices
{
    // Observed: a view that shows one of them follows its changes.
    IdleViewModel& idleViewModel;
    AnalyticsMenu& analyticsMenu;
    ProjectService& projectService;
    EventController& eventController;
    AppState& appState;
    SessionMachineService& sessionMachine;
    AppTheme& appTheme;
    ToastQueue& toastQueue;
    // The toasts shown over sheets' forms.
    ToastQueue& popUpToastQueue;
    AuthMachineService& authMachineService;
    CalendarManager& calendarManager;
    CalendarStateManager& calendarStateManager;
    Reachable& reachable;
    TutorialManager& tutorialManager;
    WebsocketManager& websocketManager;
    SettingModelContainer& settingModelContainer;
    AutomationToggle& automationSettings;
    NotificationManager& notificationManager;
    AccountSettingManager& accountSettingManager;
    BreatheManager& breatheManager;
    MiniPlayerViewModel& miniPlayerViewModel;
    // Also what views call for the projected todo blocks.
    ProjectedTodoModel& projectedTodoModel;
    // The day calendar writes its scroll position, the minimap follows it.
    ScrollOffsetCalendarViewModel& scrollOffsetCalendarViewModel;
    CountdownTimer& countdownTimer;
    // The store's main context, on the GUI thread.
    Context& managedObjectContext;

    // Made once for the life of the window, shared by the pages that show them: the window's width and
    // panes, the session page's choice, the checklist's steps, the Calendar page's state and tasks.
    MainWindowObserver& mainWindowObserver;
    ActivityMenu& activityMenu;
    TutorialViewModel& tutorialViewModel;
    CalendarSettingsModel& calendarSettingsModel;

    // Called only.
    Instrumentable& instr;
    UpdateSettingModelHandler& settingModelCommandHandler;
    AppleScriptHook& applescriptHook;
    LegacySessionTaskRepository& legacySessionTaskRepository;
    DataController& dataController;
    EventControllerRepository& eventControllerRepository;
    ExperimentProvider& experimentManager;
    SessionRunningStateManager& sessionRunningStateManager;
    CursorManagable& cursorManager;
    SessionTimerServicable& sessionTimerService;
    SessionExportable& sessionExporter;
    iOSDistractionBlockerManagable& iOSDistractionBlockerManager;
    FeatureFlagManagable& featureFlagManager;
    SessionTaskCommandServiceable& sessionTaskCommandService;
    SessionTaskQueryServiceable& sessionTaskQueryService;
    AppNotification& appNotification;
    UpdateManagable& updateManager;
    ProjectCommandServiceable& projectCommandService;
    // The app's one server client.
    KairuNetworkManager& kairuNetworkManager;
    // Whether the app starts with the desktop session.
    LoginItem& loginItem;
    // The system-wide shortcuts as the keyboard-shortcuts page records them.
    GlobalShortcutSettings& globalShortcutSettings;
    // The developer page's maintenance: the rebuild from the event log and the erase of all data.
    LocalDataRebuildable& localDataRebuilder;
    AppDataResettable& appDataResetter;
};

} // namespace kairu
