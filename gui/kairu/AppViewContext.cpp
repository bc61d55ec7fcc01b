// The views' side of the composition root: the context every view is given, over the services the root
// holds, and the main window's root view.
#include "app/account/AuthMachineService.h"
#include "app/account/KairuNetworkManager.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/automation/AutomationToggle.h"
#include "app/automation/types/AppleScriptHook.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ProjectedTodoModel.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/AppTheme.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/ExperimentManager.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/TutorialManager.h"
#include "app/growth/TutorialViewModel.h"
#include "app/main/ActivityMenu.h"
#include "app/main/BreatheManager.h"
#include "app/main/DatePickerModel.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MainWindowObserver.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/types/AppNotification.h"
#include "app/preferences/CalendarSettingsModel.h"
#include "app/preferences/SessionExporter.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/GlobalShortcutSettings.h"
#include "app/shell/UpdateAvailableClick.h"
#include "app/shell/UpdateManager.h"
#include "app/shell/types/CursorManagable.h"
#include "app/shell/types/UpdateManagable.h"
#include "app/shell/types/iOSDistractionBlockerManagable.h"
#include "app/store/DataController.h"
#include "app/store/LegacySessionTaskRepository.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/Reachable.h"
#include "app/sync/WebsocketManager.h"
#include "app/todo/ReflectionViewModel.h"
#include "gui/kairu/App.h"
#include "gui/main/ContentView.h"
#include "gui/shell/CursorManager.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/SystemAppearance.h"
#include "platform/ui/Theme.h"

namespace kairu {

// Makes a new ContentView on each call and hands its ownership to the caller. The context, the
// models and the alert services stay members of App and are dereferenced here without a check, so
// they must be built before this is called. The time of the last update check is the exception:
// the first call creates it from the defaults, and later calls use the same object.
std::unique_ptr<ContentView> App::getContentView()
{
    // The result is dropped. The call stands here so that it has run before the ContentView below
    // is constructed.
    DatePickerModel::shared();
    if (!m_lastCheckedUpdateTime)
        m_lastCheckedUpdateTime = UpdateManager::lastCheckedUpdateTimeRepository(m_defaults);
    // C++ leaves open whether viewContext() or the RootModels argument is evaluated first, so
    // neither may count on the other. That is why m_lastCheckedUpdateTime is filled in a statement
    // of its own above: by the time it is dereferenced here it exists in either order.
    // onUpdateAvailableClick is passed as a plain function address, so it carries no state of App
    // with it.
    return std::make_unique<ContentView>(
        viewContext(), RootModels{*m_mainWindowObserver, *m_activityMenu, *m_reflectionViewModel,
                                  AlertServices{*m_instr, *m_authMachineService, *m_calendarManager,
                                                *m_appState, *m_notificationManager, *m_mainToastQueue,
                                                &onUpdateAvailableClick, *m_lastCheckedUpdateTime, m_clock}});
}

// Builds the context on the first call and returns the same object from then on. The first call
// dereferences the service pointers in the list below, so it must come after the root has created
// them. A service member that is replaced later does not reach the context, since later calls
// return before the list is read again.
const ViewContext& App::viewContext()
{
    // With this early return two calls of getContentView() give two views over one context.
    // Without it the second call would replace m_uiTheme and m_viewContext, and so destroy the
    // objects that the first view was given.
    if (m_viewContext)
        return *m_viewContext;
    // The theme comes before the context because *m_uiTheme is dereferenced in the constructor
    // call below. The platform's systemAppearance function may be unset; calling it then would
    // fail, so the theme gets a null appearance instead. It is asked once, when the context is
    // first built.
    m_uiTheme =
        std::make_unique<ui::Theme>(m_platform.systemAppearance ? m_platform.systemAppearance() : nullptr);
    // Designated initialisers must follow the order in which ViewServices declares its fields, so
    // a new service goes in the same place in both lists. Two entries are not plain members:
    // managedObjectContext is whatever the data controller returns at this first call, and
    // localDataRebuilder and appDataResetter are both this App. The context therefore depends on
    // the App that owns it and must not be used after the App is gone.
    m_viewContext =
        std::make_unique<ViewContext>(*m_viewBuilders,
                                      ViewServices{
                                          .idleViewModel = *m_idleViewModel,
                                          .analyticsMenu = *m_analyticsMenu,
                                          .projectService = *m_projectService,
                                          .eventController = *m_eventController,
                                          .appState = *m_appState,
                                          .sessionMachine = *m_sessionMachine,
                                          .appTheme = *m_appTheme,
                                          .toastQueue = *m_mainToastQueue,
                                          .popUpToastQueue = *m_popUpToastQueue,
                                          .authMachineService = *m_authMachineService,
                                          .calendarManager = *m_calendarManager,
                                          .calendarStateManager = *m_calendarStateManager,
                                          .reachable = *m_reachable,
                                          .tutorialManager = *m_tutorialManager,
                                          .websocketManager = *m_websocketManager,
                                          .settingModelContainer = *m_settingModelContainer,
                                          .automationSettings = *m_automationSettings,
                                          .notificationManager = *m_notificationManager,
                                          .accountSettingManager = *m_accountSettingManager,
                                          .breatheManager = *m_breatheManager,
                                          .miniPlayerViewModel = *m_miniPlayerViewModel,
                                          .projectedTodoModel = *m_projectedTodoModel,
                                          .scrollOffsetCalendarViewModel = *m_scrollOffsetCalendarViewModel,
                                          .countdownTimer = *m_countdownTimer,
                                          .managedObjectContext = m_dataController->context(),
                                          .mainWindowObserver = *m_mainWindowObserver,
                                          .activityMenu = *m_activityMenu,
                                          .tutorialViewModel = *m_tutorialViewModel,
                                          .calendarSettingsModel = *m_calendarSettingsModel,
                                          .instr = *m_instr,
                                          .settingModelCommandHandler = *m_settingModelCommandHandler,
                                          .applescriptHook = *m_appleScriptHook,
                                          .legacySessionTaskRepository = *m_legacySessionTaskRepository,
                                          .dataController = *m_dataController,
                                          .eventControllerRepository = *m_eventControllerRepository,
                                          .experimentManager = *m_experimentManager,
                                          .sessionRunningStateManager = *m_sessionRunningStateManager,
                                          .cursorManager = *m_cursorManager,
                                          .sessionTimerService = *m_sessionTimerService,
                                          .sessionExporter = *m_sessionExporter,
                                          .iOSDistractionBlockerManager = *m_iosDistractionBlockerManager,
                                          .featureFlagManager = *m_featureFlagManager,
                                          .sessionTaskCommandService = *m_sessionTaskCommandService,
                                          .sessionTaskQueryService = *m_sessionTaskQueryService,
                                          .appNotification = *m_appNotification,
                                          .updateManager = *m_updateManager,
                                          .projectCommandService = *m_projectCommandService,
                                          .kairuNetworkManager = *m_networkManager,
                                          .loginItem = *m_loginItem,
                                          .globalShortcutSettings = *m_globalShortcutSettings,
                                          .localDataRebuilder = *this,
                                          .appDataResetter = *this,
                                      },
                                      *m_uiTheme, m_clock, m_scheduler);
    // App keeps the ownership. The reference stays good as long as m_viewContext is not reset, so
    // a caller may hold it for as long as the App lives but must not delete what it refers to.
    return *m_viewContext;
}

// Stores the pointer as given, without a null check. A window set before is neither closed nor
// deleted here; its owner has to see to that. Passing null is how a stored window is forgotten.
void App::setMainWindow(MainWindow* window)
{
    m_mainWindow = window;
}

// Gives back what setMainWindow() stored last. That can be null, so check it before use.
MainWindow* App::mainWindow() const
{
    return m_mainWindow;
}

} // namespace kairu
