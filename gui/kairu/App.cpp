/*
 * Assembles the application: one constructor makes the long-lived services, joins them by
 * reference or shared pointer and then runs the start-up calls. A service is made after the ones
 * it dereferences, so statement order is dependency order, and moving a step up can dereference a
 * pointer that is still empty. What has to come from later objects, such as the main window, is
 * wrapped in a lambda that looks it up when called. AppPlatform brings the system-facing parts,
 * some of them optional with a fallback chosen here. The remaining methods hand out services that
 * App goes on owning.
 */
#include "gui/kairu/App.h"
#include "app/automation/KairuAppShortcutsProvider.h"
#include "app/guards/WebsiteBlocker.h"
#include "gui/automation/IntentionPromptWindow.h"
#include "platform/autostart/XdgAutostartLoginItem.h"

#include "Environment/AppConstant.h"
#include "app/account/AccountSettingManager.h"
#include "app/account/AuthMachineService.h"
#include "app/account/KairuAuthenticationAPIRepository.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/RefreshTokenActor.h"
#include "app/account/TokenStore.h"
#include "app/account/types/LiveActivityManagable.h"
#include "app/account/types/StoredAccount.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/automation/AutomationToggle.h"
#include "app/automation/ProcessAppleScriptHook.h"
#include "app/automation/ProcessHookLauncher.h"
#include "app/automation/URLSchemeHandlers.h"
#include "app/automation/UserActivityHandler.h"
#include "app/automation/UserActivityStore.h"
#include "app/automation/types/UserActivityPaginator.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ProjectedTodoModel.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/AppTheme.h"
#include "app/design/TodoSortableList.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/OverflowTimer.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/engine/SettingModelContainerOverflowSettings.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/engine/services/SessionTimerServiceWithRESTApi.h"
#include "app/growth/ExperimentManager.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/TutorialManager.h"
#include "app/growth/TutorialViewModel.h"
#include "app/growth/UsageInstrumentation.h"
#include "app/guards/KairuSlackService.h"
#include "app/guards/SlackAuthCompletion.h"
#include "app/guards/WindowTracker.h"
#include "app/guards/types/SlackLoadListener.h"
#include "app/main/ActivityMenu.h"
#include "app/main/BreatheManager.h"
#include "app/main/IdleViewModel.h"
#include "app/main/IdleViewProfileChangeModel.h"
#include "app/main/MainWindowObserver.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/notify/AppNotificationService.h"
#include "app/notify/BackgroundNoiseController.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/PresenceSoundLoopAndNotification.h"
#include "app/notify/SessionNotificationManager.h"
#include "app/preferences/CalendarSettingsModel.h"
#include "app/preferences/SessionExporter.h"
#include "app/settings/Defaults.h"
#include "app/settings/SessionNotification.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/GlobalShortcutSettings.h"
#include "app/shell/MacDirectVersionProvider.h"
#include "app/shell/MacKeyboardShortcutManager.h"
#include "app/shell/StoreReviewManager.h"
#include "app/shell/UpdateManager.h"
#include "app/shell/VersionChecker.h"
#include "app/shell/types/CrashReportable.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/shell/types/WindowManagable.h"
#include "app/shell/types/iOSDistractionBlockerManagable.h"
#include "app/store/ActiveProjectIdRepository.h"
#include "app/store/AppGroup.h"
#include "app/store/AppMigration.h"
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/LegacySessionTaskRepository.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectListDiskStorage.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskManager.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/EventControllerAndSessionMediator.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/KairuSync.h"
#include "app/sync/MakeEventController.h"
#include "app/sync/Reachable.h"
#include "app/sync/WebsocketManager.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "app/todo/InMemoryTodoRepository.h"
#include "app/todo/ReflectionViewModel.h"
#include "app/todo/TodoMemory.h"
#include "gui/account/AccountViews.h"
#include "gui/analytics/AnalyticsViews.h"
#include "gui/automation/AutomationViews.h"
#include "gui/calendar/CalendarViews.h"
#include "gui/calendar/DesktopFolderChooser.h"
#include "gui/calendar/OverrideCursorStack.h"
#include "gui/growth/GrowthViews.h"
#include "gui/guards/GuardsViews.h"
#include "gui/input/InputViews.h"
#include "gui/main/MainViews.h"
#include "gui/notify/NotifyViews.h"
#include "gui/preferences/FileDialogSavePanel.h"
#include "gui/preferences/PortalSavePanel.h"
#include "gui/preferences/PreferencesViews.h"
#include "gui/settings/SettingsViews.h"
#include "gui/shell/CursorManager.h"
#include "gui/shell/GlobalManager.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/sync/SyncViews.h"
#include "gui/todo/TodoViews.h"
#include "platform/defaults/DiskValueStorage.h"
#include "platform/files/PrivateFile.h"
#include "platform/files/XdgDirectories.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/network/QtWebsocketTransport.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Theme.h"
#include "platform/webfilter/DesktopProxySettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace kairu {

namespace {

// The folder of the category file; the app cannot go on without it.
QString makeCategoryStorageFolder()
{
    // The path is derived from the bundle identifier. qFatal does not return, so the caller in
    // step 6 receives a path only after makeFolder has reported success.
    const QString folder = diskstorage::defaultFolder(AppConstant::bundleIdentifier());
    if (!privatefile::makeFolder(folder))
        qFatal("Cannot create the category storage in %s", qPrintable(folder));
    return folder;
}

} // namespace

App::App(AppPlatform platform)
    : m_platform(std::move(platform)), m_clock(*m_platform.clock), m_scheduler(*m_platform.scheduler),
      m_mainToastQueue(std::make_shared<ToastQueue>(m_scheduler)),
      m_popUpToastQueue(std::make_shared<ToastQueue>(m_scheduler)),
      m_globalShortcutSettings(std::make_unique<GlobalShortcutSettings>())
{
    // Each number is one of the 48 steps that build every service on the GUI thread, in order; step 20, the
    // calendar gateway, is built within step 12, right after the app state.
    // 1
    m_defaults = Defaults::standard();
    // 2
    // The todos live in this memory only; the todo page installs the drop's writer when it loads.
    m_todoMemory = m_platform.todoMemory ? m_platform.todoMemory : std::make_shared<TodoMemory>();
    m_todoSortableList = std::make_shared<TodoSortableList>(TodoSortableList::SuggestionBoxModelParams{},
                                                            [](int, int, const QList<UpdateOrder>&) {});
    // 3
    m_notificationManager = std::make_shared<NotificationManager>(m_platform.notificationCenter);
    // 4
    m_automationSettings =
        std::make_shared<AutomationToggle>(m_defaults, AppGroup::hasShortcutEnabledRepository());
    // 5: the undo registry finds the main window's history at each call; before the window there is none.
    m_userActivityStore = std::make_shared<UserActivityStore>();
    m_userActivityPaginator = std::make_shared<UserActivityPaginator>(m_userActivityStore);
    m_globalManager = std::make_shared<GlobalManager>(
        [this]() -> QUndoStack* { return m_mainWindow ? &m_mainWindow->undoStack() : nullptr; },
        [this](ToastMessage message) { m_mainToastQueue->add(std::move(message)); });
    // 6: the category file first, then the suite's copy; each refresh of the list is announced to callers.
    m_appShortcutsProvider = std::make_shared<KairuAppShortcutsProvider>();
    auto categoryStorage = std::make_shared<ProjectListDiskStorage>(makeCategoryStorageFolder());
    // The shortcuts provider is passed in here, which is why it is made first. The toast queue
    // goes in as a plain pointer that shares no ownership; it exists already, as the initialiser
    // list made it.
    m_projectService = std::make_shared<ProjectService>(
        std::make_shared<ProjectRepository>(std::move(categoryStorage)), AppGroup::projectsRepository(),
        activeProjectIdRepository(), m_scheduler, m_defaults, m_platform.widgetCenter, m_appShortcutsProvider,
        m_mainToastQueue.get());
    // 7
    m_appNotification =
        m_platform.appNotification
            ? m_platform.appNotification
            : std::make_shared<AppNotificationService>(m_platform.desktopNotifications, *m_projectService);
    // 8
    m_instr = std::make_shared<UsageInstrumentation::Sink>(m_platform.usageClient, m_platform.usageToken);
    // 9
    m_experimentManager =
        std::make_shared<ExperimentManager>(ExperimentManager::experimentRepository(), *m_instr);
    // 10
    m_idleViewModel = std::make_shared<IdleViewModel>(m_scheduler);
    // Made ahead of step 12 because the app state takes the container in its constructor.
    m_settingModelContainer = std::make_shared<SettingModelContainer>(m_defaults, m_mainToastQueue.get());
    m_cursorManager = std::make_shared<CursorManager>();
    // 11
    m_featureFlagManager = std::make_shared<FeatureFlagManager>(FeatureFlagManager::featureFlagRepository());
    // 12
    m_appState = std::make_shared<AppState>(m_settingModelContainer, m_globalManager, m_userActivityPaginator,
                                            std::make_shared<NullWindowManager>(),
                                            std::make_shared<NullSessionWindowManager>(), m_appNotification,
                                            m_clock, m_scheduler, m_platform.dock);
    // The one holder of the calendar store; the folder is chosen over the main window once there is one.
    m_calendarManager = std::make_shared<StoreCalendarManager>(
        *m_appState, m_defaults, m_clock, m_scheduler,
        m_platform.calendarFolderChooser
            ? m_platform.calendarFolderChooser
            : std::make_shared<DesktopFolderChooser>(QDBusConnection::sessionBus(),
                                                     [this]() -> QWidget* { return m_mainWindow.data(); }),
        *m_globalManager, *m_mainToastQueue);
    // 13: with no feed in the build, or one the app does not read, update checks are off.
    m_updateNetwork = std::make_unique<QNetworkAccessManager>();
    // Stays an empty std::function when the bundle yields no feed. That emptiness is what tells
    // the update manager that there is nothing to check.
    UpdateManager::ProviderFactory makeVersionProvider;
    if (auto feed = MacDirectVersionProvider::feedFromBundle())
        makeVersionProvider = [network = m_updateNetwork.get(), feed = std::move(*feed)] {
            // The feed lives in the closure and is constant there, so the factory can be called
            // repeatedly and gives each provider the same feed. The network manager is captured as
            // a plain pointer and therefore kept in a member of its own.
            return std::make_unique<MacDirectVersionProvider>(feed, *network);
        };
    // A test hands in its own answers.
    m_updateManager = m_platform.updateManager;
    // A manager handed in by the platform replaces the whole object: the factory prepared above is
    // then dropped with the local variable, and no repositories or alert are wired up.
    if (!m_updateManager)
        m_updateManager = std::make_shared<UpdateManager>(UpdateManager::Dependencies{
            *m_appState, UpdateManager::lastCheckedUpdateTimeRepository(m_defaults),
            UpdateManager::lastCheckedUpdateAppVersionRepository(m_defaults), m_clock,
            std::move(makeVersionProvider), &VersionChecker::bundleShortVersion,
            [appState = m_appState.get()] { showNewUpdateAlert(*appState); }});
    m_loginItem = m_platform.loginItem;
    // The default entry is made from the path of the running executable, so it names the program
    // as it is installed now.
    if (!m_loginItem)
        m_loginItem = std::make_shared<XdgAutostartLoginItem>(AppConstant::bundleIdentifier(),
                                                              QCoreApplication::applicationFilePath());
    // 14: the HTTP client and the push-token store are made with the account service, their first user.
    if (m_platform.accountSecrets)
        setAccountSecretStore(m_platform.accountSecrets);
    // A secret store handed in by the platform is set just before this, so that it is in place
    // when the token repositories are asked for further down. The server address is optional;
    // without one the manager's other constructor is used.
    m_networkManager = m_platform.serverAddress
                           ? std::make_shared<KairuNetworkManager>(*m_platform.serverAddress, m_scheduler)
                           : std::make_shared<KairuNetworkManager>(m_scheduler);
    // Nothing on this desktop offers the stores a token yet; they exist because every sync request reads
    // them.
    m_pushTokenStore = std::make_shared<PushTokenStore>(*m_networkManager, m_defaults);
    m_liveActivityUpdateTokenStore =
        std::make_shared<LiveActivityUpdateTokenStore>(*m_networkManager, m_defaults);
    m_liveActivityStartTokenStore =
        std::make_shared<LiveActivityStartTokenStore>(*m_networkManager, m_defaults);
    m_authenticationRepository = std::make_shared<KairuAuthenticationAPIRepository>(*m_networkManager);
    // The app state fills two of the three presenter roles and the main toast queue the third. The
    // user goes to two repositories, the app's defaults and the app group's.
    m_authMachineService = std::make_shared<AuthMachineService>(
        *m_authenticationRepository, AccountPresenters{*m_appState, *m_appState, *m_mainToastQueue}, *m_instr,
        AccountRepositories{defaultsUserRepository(m_defaults), AppGroup::userRepository(),
                            accessTokenRepository(), refreshTokenRepository()},
        m_clock, m_defaults);
    {
        // The actor needs the authentication repository, which needs the network manager, while
        // the network manager and the account service both need the actor. The circle is broken by
        // making the actor last and setting it on both. Its callbacks do not own the service: the
        // service is given the actor in turn, and a strong pointer here could make the two keep
        // each other alive. The failure callback does nothing once the service is gone.
        auto refreshTokenActor =
            makeRefreshTokenActor(*m_authenticationRepository, refreshTokenRepository(),
                                  {[service = m_authMachineService.get()](const QString& token) {
                                       service->accessTokenRefreshed(token);
                                   },
                                   [service = std::weak_ptr<AuthMachineService>(m_authMachineService)] {
                                       if (const auto alive = service.lock())
                                           alive->accessTokenRefreshFailed();
                                   }});
        // Both receive the same actor, so token refreshes from either side go through one object.
        // The move comes second because it empties the local variable.
        m_networkManager->setRefreshTokenActor(refreshTokenActor);
        m_authMachineService->setRefreshTokenActor(std::move(refreshTokenActor));
    }
    // 15
    connectCrashReporter(*m_platform.crashReporter);
    // 16: a store that cannot be opened is reported as a usage event before the process stops.
    DataController::setLoadFailureReporter(
        [instr = std::weak_ptr<Instrumentable>(m_instr)](const QString& name, const QVariantMap& properties) {
            // A name that matches no known event is dropped. The sink is held weakly because the
            // reporter is installed on the class, not on an object of this App, and must not keep
            // the sink alive.
            const auto event = UsageInstrumentation::EventNameFromString(name);
            if (const auto sink = instr.lock(); sink && event)
                sink->track(*event, properties);
        });
    // First use of the shared controller in this constructor. It comes after the reporter is
    // installed and the crash reporter started, so a failure to open the store finds both ready.
    m_dataController = &DataController::shared();
    // 17
    m_mainActorSessionTaskRepository = std::make_shared<MainActorSessionTaskCoreDataRepository>(
        m_dataController->context(), m_clock, std::make_shared<SessionNameIndex>(*m_dataController));
    // Unlike the repository before it, this one works on the controller's background context. The
    // two contexts belong to the same store but must not be swapped, since each repository is
    // meant for its own side.
    m_asyncSessionTaskRepository = std::make_shared<BackgroundSessionTaskCoreDataRepository>(
        m_dataController->backgroundContext(), m_clock);
    // Kept apart from the calendar manager of step 12 because it also needs the background
    // repository, which exists only from here on.
    m_calendarSettingsModel = std::make_unique<CalendarSettingsModel>(CalendarSettingsModel::Services{
        *m_calendarManager, *m_appState, *m_asyncSessionTaskRepository, *m_projectService, *m_instr});
    // 18
    m_liveActivitiesManager = std::make_shared<NullLiveActivityManager>();
    m_settingModelCommandHandler = std::make_shared<UpdateSettingModelHandler>(*m_settingModelContainer);
    // 19
    m_tutorialManager = std::make_shared<TutorialManager>(*m_instr, *m_appState);
    // 20: the calendar gateway comes right after the app state.
    // 21
    m_legacySessionTaskRepository =
        std::make_shared<LegacySessionTaskRepository>(*m_dataController, m_projectService, m_clock);
    // 22
    m_eventController = makeEventController(*m_dataController, m_clock);
    // 23
    m_accountSettingManager = std::make_shared<AccountSettingManager>(accountSettingRepository(m_defaults));
    // 24
    m_eventControllerRepository = std::make_shared<EventControllerRepository>(
        *m_eventController, *m_dataController, *m_mainActorSessionTaskRepository,
        *m_asyncSessionTaskRepository, *m_projectService, *m_settingModelContainer, *m_accountSettingManager,
        *m_calendarManager, *m_appState, m_platform.widgetCenter);
    // 25
    m_sessionTaskCommandService =
        std::make_shared<SessionTaskCommandService>(*m_eventControllerRepository, *m_eventController);
    m_projectCommandService = std::make_shared<ProjectCommandService>(*m_eventControllerRepository);
    m_sessionTaskQueryService = std::make_shared<SessionTaskQueryService>(
        *m_mainActorSessionTaskRepository, *m_projectService, m_dataController->context());
    // 26
    m_hookLauncher = std::make_shared<ProcessHookLauncher>(
        m_scheduler, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    // The launcher is taken by reference, so it is made first and held in its own member for as
    // long as the hook may use it.
    m_appleScriptHook =
        std::make_shared<ProcessAppleScriptHook>(*m_automationSettings, m_scheduler, *m_hookLauncher);
    // 27
    const auto activeSession = initialActiveSession();
    m_countdownTimer = std::make_shared<CountdownTimer>(m_clock, m_scheduler);
    // 28
    m_presenceTimer =
        std::make_shared<PresenceSoundLoopAndNotification>(*m_appState, *m_platform.soundPlayer, m_scheduler);
    // An adapter that shows the settings container to the overflow timer. The timer takes it by
    // reference, so it has to be a member and not a temporary.
    m_overflowSettings = std::make_shared<SettingModelContainerOverflowSettings>(*m_settingModelContainer);
    m_overflowTimer = std::make_shared<OverflowTimer>(*m_overflowSettings, *m_appNotification,
                                                      *m_platform.soundPlayer, m_scheduler);
    // The first argument is a factory: the fallback makes a NullProxySettings at each call instead
    // of sharing one. The state folder is the XDG one with /kairu appended, so a home of /home/u
    // and no XDG_STATE_HOME give /home/u/.local/state/kairu. The blocker is started before the
    // session machine below receives it, so what a killed run left is dealt with before a new
    // session can block anything.
    m_websiteBlocker = std::make_shared<WebsiteBlocker>(
        m_platform.proxySettings
            ? m_platform.proxySettings
            : [] { return std::make_unique<NullProxySettings>(QStringLiteral("This build sets no proxy.")); },
        xdg::baseDirectory("XDG_STATE_HOME", QDir::homePath() + u"/.local/state"_qs) + u"/kairu"_qs,
        m_scheduler);
    // A run killed in a blocking phase left the desktop's proxy pointed at its file: put it back.
    m_websiteBlocker->start();
    m_storeReviewManager =
        std::make_shared<StoreReviewManager>(m_defaults, StoreReviewManager::bundleAppVersion(),
                                             std::make_shared<NullReviewRequester>(), m_clock, m_scheduler);
    // This is where the order of the earlier steps pays off: the machine takes references to
    // timers, repositories, settings, sound and blocker at once, and later services in turn take
    // the machine. A new collaborator must be made above this line; if it needs the machine
    // itself, it has to be connected afterwards or through a lambda.
    m_sessionMachine = std::make_shared<SessionMachineService>(
        SessionMachineService::Collaborators{*m_countdownTimer,
                                             *m_legacySessionTaskRepository,
                                             *m_appState,
                                             *m_eventController,
                                             *m_eventControllerRepository,
                                             *m_projectService,
                                             *m_settingModelContainer,
                                             *m_settingModelCommandHandler,
                                             *m_appleScriptHook,
                                             *m_idleViewModel,
                                             *m_instr,
                                             *m_featureFlagManager,
                                             *m_appNotification,
                                             *m_presenceTimer,
                                             *m_overflowTimer,
                                             *m_websiteBlocker,
                                             *m_platform.workspace,
                                             *m_storeReviewManager,
                                             *m_platform.soundPlayer,
                                             *m_mainToastQueue,
                                             DataControllerPublisher::shared(),
                                             m_clock,
                                             m_scheduler},
        activeSession);
    // 29
    m_appTheme = std::make_shared<AppTheme>(*m_sessionMachine, *m_projectService, m_defaults);
    // 30, 31: the session manager has no other user than the calendar state, which keeps it.
    m_calendarCursorStack = std::make_unique<OverrideCursorStack>();
    // The cursor stack is passed by reference and made just before. The session task manager, by
    // contrast, is moved in as a unique pointer, so this object alone owns it. The app state
    // appears twice in that manager's arguments because it fills two roles.
    m_calendarStateManager = std::make_shared<CalendarStateManager>(CalendarStateManager::Collaborators{
        *m_projectService, *m_appTheme, *m_appState, *m_settingModelContainer,
        std::make_unique<SessionTaskManager>(*m_eventControllerRepository, *m_appState, *m_instr,
                                             *m_projectService, *m_appState),
        *m_calendarManager, *m_eventControllerRepository, *m_globalManager, *m_sessionTaskQueryService,
        m_defaults, *m_calendarCursorStack, m_clock, m_scheduler, *m_mainToastQueue});
    // 32
    m_projectedTodoModel = std::make_shared<ProjectedTodoModel>(*m_todoSortableList, *m_sessionMachine,
                                                                *m_projectService, m_clock, m_scheduler);
    m_scrollOffsetCalendarViewModel = std::make_shared<ScrollOffsetCalendarViewModel>();
    // 33
    m_runningSessionModelRepository = runningSessionModelRepository(m_clock);
    // Shares the running-session repository with App, which keeps its own pointer to it for
    // intentServices().
    m_sessionRunningStateManager = std::make_shared<SessionRunningStateManager>(
        m_runningSessionModelRepository, *m_appState, *m_sessionMachine, *m_projectService,
        m_platform.widgetCenter, m_scheduler);
    // 34
    m_iosDistractionBlockerManager = std::make_shared<NulliOSDistractionBlockerManager>();
    // 35
    m_kairuSyncService = std::make_shared<KairuSyncService>(*m_networkManager);
    // The session machine is passed twice, once for each of two roles. The token stores from step
    // 14 are handed over here.
    m_syncMediator = std::make_shared<EventControllerAndSessionMediator>(
        *m_sessionMachine, *m_sessionMachine, *m_eventControllerRepository, *m_settingModelContainer,
        *m_kairuSyncService,
        EventControllerAndSessionMediator::Sources{*m_overflowTimer, *m_pushTokenStore,
                                                   *m_liveActivityUpdateTokenStore,
                                                   *m_liveActivityStartTokenStore, m_defaults});
    m_accessTokenRepository = accessTokenRepository();
    // The lambda makes a new transport at each call and gives it away as a unique pointer, so no
    // socket is carried over from one call to the next. The mediator is taken by reference and
    // therefore made first.
    m_websocketManager = std::make_shared<WebsocketManager>(
        *m_syncMediator, WebsocketManager::Collaborators{
                             m_accessTokenRepository, [] { return std::make_unique<QtWebsocketTransport>(); },
                             m_platform.websocketAddress, m_clock, m_scheduler});
    m_websocketManager->initDebouncedSyncPublisher();
    // 36
    m_reachable = std::make_shared<Reachable>(Reachable::Collaborators{
        *m_eventController, *m_websocketManager, *m_dataController,
        m_platform.networkMonitor ? m_platform.networkMonitor : std::make_shared<NullNetworkMonitor>(),
        m_defaults, m_clock, m_scheduler});
    // 37: the model subscribes to the profile change as it is made.
    m_idleViewProfileChangeModel = std::make_shared<IdleViewProfileChangeModel>(
        *m_sessionMachine, *m_idleViewModel, *m_projectService, *m_settingModelCommandHandler);
    // 38
    m_kairuSync = std::make_shared<KairuSync>(*m_syncMediator, *m_sessionRunningStateManager,
                                              *m_authMachineService, *m_kairuSyncService);
    // 39
    m_sessionTimerService = std::make_shared<SessionTimerService>(
        m_sessionMachine, m_projectService, m_mainActorSessionTaskRepository, m_todoSortableList,
        m_featureFlagManager, m_settingModelContainer, m_appState, std::make_shared<NullWindowManager>(),
        m_scheduler);
    // 40
    m_sessionTimerServiceWithRESTApi = std::make_shared<SessionTimerServiceWithRESTApi>(
        m_sessionTimerService, m_sessionRunningStateManager, m_kairuSync);
    // A plain pointer to an object reached through the timer service, so it is valid only as long
    // as that service. App's own shared pointer keeps it alive.
    m_asyncSessionTimerService = &m_sessionTimerService->async();
    // 41
    m_userActivityHandler = std::make_shared<UserActivityHandler>(
        *m_appState, *m_userActivityPaginator, *m_sessionTimerService, *m_instr, *m_sessionMachine);
    // 42
    m_savePanel = m_platform.savePanel;
    if (!m_savePanel) {
        // Reads m_mainWindow at each call, as there is no window yet while the panels are made.
        // Both the portal panel and the file dialog panel receive a copy, so they find the same
        // parent window. Before the window exists the answer is null.
        const auto mainWindow = [this]() -> QWidget* { return m_mainWindow; };
        m_savePanel = std::make_shared<PortalSavePanel>(
            QDBusConnection::sessionBus(), std::make_shared<FileDialogSavePanel>(mainWindow), mainWindow);
    }
    // The filter is fetched by a lambda because m_analyticsMenu is made only near the end of this
    // constructor. An export asked for before that would dereference an empty pointer.
    m_sessionExporter = std::make_shared<SessionExporter>(SessionExporter::Services{
        *m_asyncSessionTaskRepository, *m_projectService, [this] { return m_analyticsMenu->filter(); },
        *m_savePanel, *m_mainToastQueue});
    // 43
    m_windowTracker = std::make_shared<WindowTracker>(*m_sessionMachine, *m_appState, *m_appNotification,
                                                      *m_platform.workspace, *m_platform.scheduler);
    m_windowTracker->setup();
    // 44
    // A Slack callback is awaited only after the Slack page sent the user to the registration address.
    m_slackService = std::make_shared<KairuSlackService>(*m_networkManager);
    // Made ahead of the URL handlers, which take it by reference, and used again when the guards'
    // views are registered, so both work with the same pending sign-in.
    m_slackCallback =
        std::make_shared<SlackAuthCompletion>(*m_slackService, SlackLoadListener::shared(), m_clock);
    m_urlSchemeHandlers = std::make_shared<URLSchemeHandlers>(
        URLSchemeHandlers::Services{*m_slackCallback, *m_authMachineService, *m_appState, *m_appState,
                                    *m_mainToastQueue, *m_instr, *m_sessionTimerService, *m_sessionMachine},
        std::make_shared<NullWindowManager>(), URLSchemeRules::fromBuildSettings());
    // 45
    m_backgroundNoiseController =
        std::make_shared<BackgroundNoiseController>(*m_appState, *m_sessionMachine, *m_platform.soundSystem);
    // 46
    m_sessionNotificationManager = std::make_shared<SessionNotificationManager>(
        *m_sessionTimerServiceWithRESTApi, *m_instr, *m_sessionMachine);
    // 47
    m_breatheManager = std::make_shared<BreatheManager>(BreatheManager::Collaborators{
        *m_settingModelContainer, *m_sessionMachine, *m_sessionMachine, m_clock, m_scheduler});
    // 48
    m_reflectionViewModel =
        std::make_shared<ReflectionViewModel>(m_clock, m_scheduler, *m_sessionMachine, *m_eventController);
    // A dialog of ours with the input (the calendar folder chooser, say) means the user is here, busy: the
    // reflection's countdown holds until it closes.
    m_reflectionViewModel->setInputHeldElsewhere([] { return QApplication::activeModalWidget() != nullptr; });
    // Stands after the numbered steps because it takes the reflection model of step 48 along with
    // the timer service, theme and countdown from earlier ones.
    m_miniPlayerViewModel = std::make_shared<MiniPlayerViewModel>(
        MiniPlayerViewModel::Collaborators{*m_sessionTimerService, *m_instr, *m_appState, *m_projectService,
                                           *m_sessionMachine, *m_appTheme, *m_todoSortableList,
                                           *m_featureFlagManager, *m_idleViewModel, *m_countdownTimer,
                                           *m_reflectionViewModel, m_scheduler},
        std::make_shared<NullWindowManager>());
    // The views' shared window observer and session-page choice, made once. There is no main window yet, so
    // the observer starts double-pane until the window reports its width.
    m_mainWindowObserver = std::make_shared<MainWindowObserver>(std::nullopt);
    m_activityMenu = std::make_shared<ActivityMenu>();
    // The checklist's steps and ways out, made once so its delayed alert outlives the page.
    m_tutorialViewModel = std::make_shared<TutorialViewModel>(*m_appState, *m_authMachineService, *m_instr,
                                                              *m_sessionTaskQueryService, m_scheduler);
    // Each feature registers how its views are built.
    m_viewBuilders = std::make_unique<ViewBuilders>();
    registerAccountViews(*m_viewBuilders);
    registerAnalyticsViews(*m_viewBuilders);
    registerAutomationViews(*m_viewBuilders);
    registerCalendarViews(*m_viewBuilders);
    registerGrowthViews(*m_viewBuilders);
    registerGuardsViews(*m_viewBuilders, {m_platform.workspace, m_platform.applicationCatalog,
                                          *m_websiteBlocker, *m_slackService, *m_slackCallback});
    registerInputViews(*m_viewBuilders);
    registerMainViews(*m_viewBuilders);
    registerNotifyViews(*m_viewBuilders, m_platform.soundSystem);
    // The views get questions to ask, not values, since the window comes later. With no window the
    // tray question answers false, and a request to follow its changes connects nothing. Once
    // connected, the receiver is the context object, so Qt drops the connection when the receiver
    // is destroyed.
    registerPreferencesViews(*m_viewBuilders,
                             {*m_pushTokenStore, [this] { return m_mainWindow && m_mainWindow->hasTray(); },
                              [this](QObject* receiver, std::function<void(bool)> changed) {
                                  if (m_mainWindow)
                                      QObject::connect(m_mainWindow, &MainWindow::hasTrayChanged, receiver,
                                                       std::move(changed));
                              }});
    registerSettingsViews(*m_viewBuilders);
    registerSyncViews(*m_viewBuilders);
    registerTodoViews(*m_viewBuilders, {*m_todoSortableList, [this] { return makeTodoRepository(); }});

    // Start-up.
    subscribeToTodoList();
    subscribeToSessionState();
    setupBackgroundNoiseController();
    clearTimerNotifications();
    subscribeToLoggedInState();
    maybeInitializeDefaultPreferences();
    // The menu reads its stored pane and period once, so it comes after the first-run defaults.
    m_analyticsMenu = std::make_shared<AnalyticsMenu>(m_defaults, m_clock, SessionNotification::shared());
    // The class-wide pointer is a plain one and does not keep the menu alive; the member does.
    // From here on the exporter's filter lambda above has a menu to read.
    AnalyticsMenu::setShared(m_analyticsMenu.get());
    m_appState->setAnalyticsDateSelector(m_analyticsMenu);
    m_appState->scheduleDailyReminders();
    startMigrationThenConnect();
    m_authMachineService->invalidateUser();
    m_authMachineService->invalidateAccessToken();
    subscribeToDayChange();
    refreshNotificationPermission();
    // The hook returns a QFuture<void>, so the account service can tell when the reset has
    // finished but receives no value from it.
    m_authMachineService->setAppResetHook([this] { return QFuture<void>(resetAppData()); });
}

// Defaulted here and not in the header because destroying a unique pointer needs the complete
// type, which the includes above provide. Members go in the reverse of their declaration order, so
// that order also decides which service outlives which.
App::~App() = default;

// A function-local static is initialised once, even with several threads calling. It holds a
// pointer that is not deleted, so no service destructor runs during static teardown, when the
// QApplication may be gone. Nothing that runs inside the constructor may call shared(): entering
// the same initialisation again is undefined behaviour. Code there uses `this` instead. A test can
// construct its own App from another AppPlatform without touching this one.
App& App::shared()
{
    // Built on first use and kept until the process ends, like the services it owns.
    static App* const app = new App(AppPlatform::system());
    return *app;
}

std::shared_ptr<ActiveSessionRepresentable> App::initialActiveSession() const
{
    const auto& todos = m_todoMemory->todos();
    // The emptiness check has to stay in front of first(), which may not be called on an empty
    // list.
    if (m_featureFlagManager->isTodoEnabled() && !todos.isEmpty())
        return std::make_shared<TodoActiveSession>(todos.first().toTodoStruct(*m_projectService));
    return std::make_shared<FreeActiveSession>(QString(), m_projectService->activeProject());
}

std::shared_ptr<TodoRepositable> App::makeTodoRepository() const
{
    return std::make_shared<InMemoryTodoRepository>(m_todoMemory);
}

// Puts the task in the event queue of the thread m_context lives in, so it runs after the current
// code has returned to the event loop, even when called from that same thread. Qt discards queued
// calls whose context object has been destroyed, so a task capturing `this` is dropped together
// with m_context.
void App::runQueued(std::function<void()> task) const
{
    QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
}

QString App::getCurrentVersion()
{
    return AppMigration::getCurrentVersion();
}

// Called in step 15, ahead of opening the data store, so both kinds of report are switched on
// before the first step that can stop the process over its data.
void App::connectCrashReporter(CrashReportable& crashReporter)
{
    crashReporter.start({CrashReportable::Service::usageReports, CrashReportable::Service::crashReports});
}

// Not null once the constructor has passed step 12. The pointer stays App's: callers neither
// delete it nor keep it beyond App.
AppState* App::appState()
{
    return m_appState.get();
}

EventControllerRepositable* App::eventControllerRepository()
{
    return m_eventControllerRepository.get();
}

ExperimentProvider& App::experimentManager() const
{
    return *m_experimentManager;
}

SessionExportable& App::sessionExporter() const
{
    return *m_sessionExporter;
}

AppIntentServices App::intentServices() const
{
    // Filling the bundle calls intentionPrompt(), so the first call of this method already makes
    // the prompt object and needs the application object to exist. The other entries are services
    // made in the constructor, so the bundle is usable from the end of construction and for as
    // long as App lives.
    return AppIntentServices{*m_asyncSessionTimerService,
                             *m_instr,
                             *m_sessionMachine,
                             *m_projectService,
                             *m_sessionTaskQueryService,
                             *m_kairuSync,
                             *m_runningSessionModelRepository,
                             intentionPrompt(),
                             m_scheduler,
                             m_clock,
                             *m_dataController};
}

// Const for its callers although the first call fills the member. The check and the making take no
// lock, so calls belong on one thread, the GUI thread like the rest. Later calls return the same
// object, and the reference stays valid while App lives.
IntentionPromptable& App::intentionPrompt() const
{
    // Made at the first question, once the application object exists.
    if (!m_intentionPrompt)
        m_intentionPrompt = std::make_unique<IntentionPromptWindow>(m_scheduler);
    return *m_intentionPrompt;
}

} // namespace kairu
