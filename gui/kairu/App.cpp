#include "gui/kairu/App.h"
#include "app/automation/KairuAppShortcutsProvider.h"
#include "app/guards/WebsiteBlocker.h"
#include "gui/analytics/AnalyticsFilterPopUp.h"
#include "gui/analytics/AnalyticsView.h"
#include "gui/analytics/IntentionChart.h"
#include "gui/analytics/OverviewPill.h"
#include "gui/analytics/ProgressChartDistribution.h"
#include "gui/analytics/TotalFocusPill.h"
#include "gui/automation/IntentionPromptWindow.h"
#include "gui/preferences/ProjectListView.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "gui/todo/ReflectionView.h"
#include "platform/autostart/XdgAutostartLoginItem.h"
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/webfilter/DesktopProxySettings.h"

#include "Environment/AppConstant.h"
#include "app/account/AccountSettingManager.h"
#include "app/account/AuthMachineService.h"
#include "app/account/KairuAuthenticationAPIRepository.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/KairuTokenService.h"
#include "app/account/RefreshTokenActor.h"
#include "app/account/TokenStore.h"
#include "app/account/types/LiveActivityManagable.h"
#include "app/account/types/StoredAccount.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/automation/AutomationToggle.h"
#include "app/automation/ProcessAppleScriptHook.h"
#include "app/automation/ProcessHookLauncher.h"
#include "app/automation/SettingAutomationModel.h"
#include "app/automation/URLSchemeHandlers.h"
#include "app/automation/UserActivityHandler.h"
#include "app/automation/UserActivityStore.h"
#include "app/automation/types/AppShortcutsUpdatable.h"
#include "app/automation/types/AppleScriptHook.h"
#include "app/automation/types/UserActivityPaginator.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ProjectedTodoModel.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/calendar/types/CalendarManager.h"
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
#include "app/growth/DebugFlagManager.h"
#include "app/growth/ExperimentManager.h"
#include "app/growth/ExperimentManagerViewModel.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/FeatureFlagManagerViewModel.h"
#include "app/growth/TutorialManager.h"
#include "app/growth/TutorialViewModel.h"
#include "app/growth/UsageInstrumentation.h"
#include "app/guards/KairuSlackService.h"
#include "app/guards/SettingSlackBlockerViewModel.h"
#include "app/guards/SettingWindowTrackerModel.h"
#include "app/guards/SlackAuthCompletion.h"
#include "app/guards/WindowTracker.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/guards/types/SlackLoadListener.h"
#include "app/guards/types/WebsiteBlockable.h"
#include "app/main/ActivityMenu.h"
#include "app/main/BreatheManager.h"
#include "app/main/DatePickerModel.h"
#include "app/main/IdleViewModel.h"
#include "app/main/IdleViewProfileChangeModel.h"
#include "app/main/MainWindowObserver.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/model/LinkOpener.h"
#include "app/notify/AppNotificationService.h"
#include "app/notify/BackgroundNoiseController.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/PresenceSoundLoopAndNotification.h"
#include "app/notify/SessionNotificationManager.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/notify/types/PresenceSoundLoopable.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/preferences/CalendarSettingsModel.h"
#include "app/preferences/LanguageContributor.h"
#include "app/preferences/ProfileListModel.h"
#include "app/preferences/PushNotificationService.h"
#include "app/preferences/SessionExporter.h"
#include "app/preferences/SupportStruct.h"
#include "app/settings/DefaultPreferences.h"
#include "app/settings/Defaults.h"
#include "app/settings/SessionNotification.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/GlobalShortcutSettings.h"
#include "app/shell/MacDirectVersionProvider.h"
#include "app/shell/MacKeyboardShortcutManager.h"
#include "app/shell/StoreReviewManager.h"
#include "app/shell/UpdateAvailableClick.h"
#include "app/shell/UpdateManager.h"
#include "app/shell/VersionChecker.h"
#include "app/shell/types/CrashReportable.h"
#include "app/shell/types/CursorManagable.h"
#include "app/shell/types/MainActorResettable.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/shell/types/StoreReviewManagable.h"
#include "app/shell/types/UpdateManagable.h"
#include "app/shell/types/WindowManagable.h"
#include "app/shell/types/WorkspaceEvents.h"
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
#include "app/store/SessionPauseTotalFill.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskManager.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerAndSessionMediator.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/KairuSync.h"
#include "app/sync/MakeEventController.h"
#include "app/sync/Reachable.h"
#include "app/sync/WebsocketManager.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "app/sync/types/KairuSyncable.h"
#include "app/todo/InMemoryTodoRepository.h"
#include "app/todo/ReflectionViewModel.h"
#include "app/todo/TodoMemory.h"
#include "gui/account/LoginViewContainer.h"
#include "gui/automation/RevealFolder.h"
#include "gui/automation/SettingAutomationView.h"
#include "gui/calendar/AddOrEditCalendar.h"
#include "gui/calendar/DesktopFolderChooser.h"
#include "gui/calendar/NewCalendarContextMenu.h"
#include "gui/calendar/NewSessionContextMenu.h"
#include "gui/calendar/OverrideCursorStack.h"
#include "gui/calendar/PickerItem.h"
#include "gui/calendar/SettingCalendarView.h"
#include "gui/calendar/TempCalDay.h"
#include "gui/growth/ExperimentManagerView.h"
#include "gui/growth/FeatureFlagManagerView.h"
#include "gui/growth/OnboardingNotificationView.h"
#include "gui/growth/OnboardingReminderView.h"
#include "gui/growth/OnboardingViewContainer.h"
#include "gui/growth/ShowiOSDownloadView.h"
#include "gui/growth/TutorialView.h"
#include "gui/growth/UserView.h"
#include "gui/guards/SessionAppBlockerView.h"
#include "gui/guards/SettingSlackBlockerView.h"
#include "gui/guards/SettingWebBlockerView.h"
#include "gui/guards/SettingWindowTracker.h"
#include "gui/input/ActivityTaskProvider.h"
#include "gui/input/MiniPlayerProjectTypeahead.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/main/AddSessionForm.h"
#include "gui/main/ContentView.h"
#include "gui/main/DurationModal.h"
#include "gui/main/EditSessionForm.h"
#include "gui/main/ExportDataMenu.h"
#include "gui/main/FloatingAddContext.h"
#include "gui/main/StartDatePicker.h"
#include "gui/main/WorkingViewQuickSetting.h"
#include "gui/notify/AudioList.h"
#include "gui/notify/BackgroundAudioControl.h"
#include "gui/notify/DeadlinePill.h"
#include "gui/notify/SettingBackgroundAudioView.h"
#include "gui/preferences/FileDialogSavePanel.h"
#include "gui/preferences/PortalSavePanel.h"
#include "gui/preferences/ProjectTagItemWithKeyboardShortcut.h"
#include "gui/preferences/SettingDisplayView.h"
#include "gui/preferences/SettingGeneralView.h"
#include "gui/preferences/SettingLanguageView.h"
#include "gui/preferences/SettingNotificationView.h"
#include "gui/preferences/SettingProfileView.h"
#include "gui/preferences/SettingWindow.h"
#include "gui/preferences/SettingsMenubarView.h"
#include "gui/preferences/SupportListView.h"
#include "gui/settings/SettingDeveloperModeView.h"
#include "gui/settings/SettingKeyboardShortcutView.h"
#include "gui/settings/SettingProfileDetailView.h"
#include "gui/settings/SettingView.h"
#include "gui/shell/CursorManager.h"
#include "gui/shell/GlobalManager.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/sync/SyncIndicator.h"
#include "gui/todo/ScratchpadMiniViewContainer.h"
#include "gui/todo/ScratchpadView.h"
#include "gui/todo/TodoActiveSessionView.h"
#include "gui/todo/TodoListView.h"
#include "platform/defaults/DiskValueStorage.h"
#include "platform/files/PrivateFile.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/network/QtWebsocketTransport.h"
#include "platform/shortcuts/GlobalShortcutBackend.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/WhenFinished.h"
#include "platform/ui/Sync.h"
#include "platform/ui/SystemAppearance.h"
#include "platform/ui/Theme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcApp, "kairu.app")

namespace kairu {

namespace {

// The folder of the category file; the app cannot go on without it.
QString makeCategoryStorageFolder()
{
    const QString folder = diskstorage::defaultFolder(AppConstant::bundleIdentifier());
    if (!privatefile::makeFolder(folder))
        qFatal("Cannot create the category storage in %s", qPrintable(folder));
    return folder;
}

using Done = std::shared_ptr<QPromise<void>>;

Done startedPromise()
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    return done;
}

} // namespace

App::App(AppPlatform platform)
    : m_platform(std::move(platform)), m_clock(*m_platform.clock), m_scheduler(*m_platform.scheduler),
      m_mainToastQueue(std::make_shared<ToastQueue>(m_scheduler)),
      m_popUpToastQueue(std::make_shared<ToastQueue>(m_scheduler)),
      m_globalShortcutSettings(std::make_unique<GlobalShortcutSettings>())
{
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
    UpdateManager::ProviderFactory makeVersionProvider;
    if (auto feed = MacDirectVersionProvider::feedFromBundle())
        makeVersionProvider = [network = m_updateNetwork.get(), feed = std::move(*feed)] {
            return std::make_unique<MacDirectVersionProvider>(feed, *network);
        };
    // A test hands in its own answers.
    m_updateManager = m_platform.updateManager;
    if (!m_updateManager)
        m_updateManager = std::make_shared<UpdateManager>(UpdateManager::Dependencies{
            *m_appState, UpdateManager::lastCheckedUpdateTimeRepository(m_defaults),
            UpdateManager::lastCheckedUpdateAppVersionRepository(m_defaults), m_clock,
            std::move(makeVersionProvider), &VersionChecker::bundleShortVersion,
            [appState = m_appState.get()] { showNewUpdateAlert(*appState); }});
    m_loginItem = m_platform.loginItem;
    if (!m_loginItem)
        m_loginItem = std::make_shared<XdgAutostartLoginItem>(AppConstant::bundleIdentifier(),
                                                              QCoreApplication::applicationFilePath());
    // 14: the HTTP client and the push-token store are made with the account service, their first user.
    if (m_platform.accountSecrets)
        setAccountSecretStore(m_platform.accountSecrets);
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
    m_authMachineService = std::make_shared<AuthMachineService>(
        *m_authenticationRepository, AccountPresenters{*m_appState, *m_appState, *m_mainToastQueue}, *m_instr,
        AccountRepositories{defaultsUserRepository(m_defaults), AppGroup::userRepository(),
                            accessTokenRepository(), refreshTokenRepository()},
        m_clock, m_defaults);
    {
        auto refreshTokenActor =
            makeRefreshTokenActor(*m_authenticationRepository, refreshTokenRepository(),
                                  {[service = m_authMachineService.get()](const QString& token) {
                                       service->accessTokenRefreshed(token);
                                   },
                                   [service = std::weak_ptr<AuthMachineService>(m_authMachineService)] {
                                       if (const auto alive = service.lock())
                                           alive->accessTokenRefreshFailed();
                                   }});
        m_networkManager->setRefreshTokenActor(refreshTokenActor);
        m_authMachineService->setRefreshTokenActor(std::move(refreshTokenActor));
    }
    // 15
    connectCrashReporter(*m_platform.crashReporter);
    // 16: a store that cannot be opened is reported as a usage event before the process stops.
    DataController::setLoadFailureReporter(
        [instr = std::weak_ptr<Instrumentable>(m_instr)](const QString& name, const QVariantMap& properties) {
            const auto event = UsageInstrumentation::EventNameFromString(name);
            if (const auto sink = instr.lock(); sink && event)
                sink->track(*event, properties);
        });
    m_dataController = &DataController::shared();
    // 17
    m_mainActorSessionTaskRepository = std::make_shared<MainActorSessionTaskCoreDataRepository>(
        m_dataController->context(), m_clock, std::make_shared<SessionNameIndex>(*m_dataController));
    m_asyncSessionTaskRepository = std::make_shared<BackgroundSessionTaskCoreDataRepository>(
        m_dataController->backgroundContext(), m_clock);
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
    m_appleScriptHook =
        std::make_shared<ProcessAppleScriptHook>(*m_automationSettings, m_scheduler, *m_hookLauncher);
    // 27
    const auto activeSession = initialActiveSession();
    m_countdownTimer = std::make_shared<CountdownTimer>(m_clock, m_scheduler);
    // 28
    m_presenceTimer =
        std::make_shared<PresenceSoundLoopAndNotification>(*m_appState, *m_platform.soundPlayer, m_scheduler);
    m_overflowSettings = std::make_shared<SettingModelContainerOverflowSettings>(*m_settingModelContainer);
    m_overflowTimer = std::make_shared<OverflowTimer>(*m_overflowSettings, *m_appNotification,
                                                      *m_platform.soundPlayer, m_scheduler);
    m_websiteBlocker = std::make_shared<WebsiteBlocker>(
        m_platform.proxySettings
            ? m_platform.proxySettings
            : [] { return std::make_unique<NullProxySettings>(QStringLiteral("This build sets no proxy.")); },
        qEnvironmentVariable("XDG_STATE_HOME", QDir::homePath() + u"/.local/state"_qs) + u"/kairu"_qs,
        m_scheduler);
    // A run killed in a blocking phase left the desktop's proxy pointed at its file: put it back.
    m_websiteBlocker->start();
    m_storeReviewManager =
        std::make_shared<StoreReviewManager>(m_defaults, StoreReviewManager::bundleAppVersion(),
                                             std::make_shared<NullReviewRequester>(), m_clock, m_scheduler);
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
    m_sessionRunningStateManager = std::make_shared<SessionRunningStateManager>(
        m_runningSessionModelRepository, *m_appState, *m_sessionMachine, *m_projectService,
        m_platform.widgetCenter, m_scheduler);
    // 34
    m_iosDistractionBlockerManager = std::make_shared<NulliOSDistractionBlockerManager>();
    // 35
    m_kairuSyncService = std::make_shared<KairuSyncService>(*m_networkManager);
    m_syncMediator = std::make_shared<EventControllerAndSessionMediator>(
        *m_sessionMachine, *m_sessionMachine, *m_eventControllerRepository, *m_settingModelContainer,
        *m_kairuSyncService,
        EventControllerAndSessionMediator::Sources{*m_overflowTimer, *m_pushTokenStore,
                                                   *m_liveActivityUpdateTokenStore,
                                                   *m_liveActivityStartTokenStore, m_defaults});
    m_accessTokenRepository = accessTokenRepository();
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
    m_asyncSessionTimerService = &m_sessionTimerService->async();
    // 41
    m_userActivityHandler = std::make_shared<UserActivityHandler>(
        *m_appState, *m_userActivityPaginator, *m_sessionTimerService, *m_instr, *m_sessionMachine);
    // 42
    m_savePanel = m_platform.savePanel;
    if (!m_savePanel) {
        const auto mainWindow = [this]() -> QWidget* { return m_mainWindow; };
        m_savePanel = std::make_shared<PortalSavePanel>(
            QDBusConnection::sessionBus(), std::make_shared<FileDialogSavePanel>(mainWindow), mainWindow);
    }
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
    m_viewBuilders = std::make_unique<ViewBuilders>();
    registerViewBuilders(*m_viewBuilders, m_platform.soundSystem);

    // Start-up.
    subscribeToTodoList();
    subscribeToSessionState();
    setupBackgroundNoiseController();
    clearTimerNotifications();
    subscribeToLoggedInState();
    maybeInitializeDefaultPreferences();
    // The menu reads its stored pane and period once, so it comes after the first-run defaults.
    m_analyticsMenu = std::make_shared<AnalyticsMenu>(m_defaults, m_clock, SessionNotification::shared());
    AnalyticsMenu::setShared(m_analyticsMenu.get());
    m_appState->setAnalyticsDateSelector(m_analyticsMenu);
    m_appState->scheduleDailyReminders();
    startMigrationThenConnect();
    m_authMachineService->invalidateUser();
    m_authMachineService->invalidateAccessToken();
    subscribeToDayChange();
    refreshNotificationPermission();
    m_authMachineService->setAppResetHook([this] { return QFuture<void>(resetAppData()); });
}

App::~App() = default;

// The views of later subsystems that are built so far, some in their smallest forms.
void App::registerViewBuilders(ViewBuilders& builders, std::shared_ptr<SoundSystem> sounds)
{
    builders.projectList.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::ProjectList& request) {
            const ViewServices& services = context.services();
            return new ProjectListView(
                {services.projectService,
                 services.eventControllerRepository,
                 {services.eventControllerRepository, services.sessionTaskQueryService, services.instr,
                  services.toastQueue, services.appState, services.appTheme, context.animator()},
                 context.scheduler()},
                {request.action, request.multiAction, request.initialSelection}, parent);
        });
    builders.addSessionForm.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::AddSessionManually& request) {
            return new AddSessionForm(context, QString(), AddSessionFormType::add, request.initialData,
                                      request.formSource, context.services().projectService.activeProject(),
                                      parent);
        });
    builders.editSessionForm.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::EditSession& request) {
            return new EditSessionForm(context, request.task.id, parent);
        });
    builders.addCalendarEvent.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::AddCalendar& request) {
            return new AddOrEditCalendar(context, AddOrEditCalendarModel::Variant::Add(request.initialData),
                                         std::nullopt, parent);
        });
    builders.editCalendarEvent.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                  const SheetType::EditCalendar& request) {
        return new AddOrEditCalendar(context, AddOrEditCalendarModel::Variant::Edit(), request.event, parent);
    });
    builders.taskSuggestionInput.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const TaskSuggestionInputArgs& args) {
            return new TaskSuggestionInputView(context, args, parent);
        });
    builders.reflection.registerBuilder(
        [](const ViewContext& context, QWidget* parent, ReflectionViewModel& model) {
            return new ReflectionView(context, model, parent);
        });
    builders.moodEmojiPicker.registerBuilder(
        [](const ViewContext& context, QWidget* parent, ui::Binding<SessionTaskType> selectedType) {
            return new MoodEmojiPicker(context.animator(), std::move(selectedType), parent);
        });
    builders.iOSDownloadView.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new ShowiOSDownloadView(context.animator(), context.services().appState, parent);
    });
    builders.onboardingNotification.registerBuilder(
        [](const ViewContext& context, QWidget* parent, std::function<void()> onNext) {
            const ViewServices& services = context.services();
            NotificationManager& notifications = services.notificationManager;
            return new OnboardingNotificationView(
                context.animator(), services.appTheme,
                {.permission = notifications,
                 .authorizationStatus = [&notifications] { return notifications.authorizationStatus(); },
                 .alerts = services.appState,
                 .auth = services.authMachineService,
                 .instr = services.instr,
                 .openSettings = &NotificationManager::openOSSystemPreference},
                std::move(onNext), parent);
        });
    builders.onboardingReminder.registerBuilder(
        [](const ViewContext& context, QWidget* parent, std::function<void()> onNext) {
            const ViewServices& services = context.services();
            return new OnboardingReminderView(context.animator(), services.appTheme,
                                              {.appState = services.appState,
                                               .auth = services.authMachineService,
                                               .instr = services.instr,
                                               .clock = context.clock()},
                                              true, std::move(onNext), parent);
        });
    builders.onboardingSurvey.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new OnboardingViewContainer(context, parent);
    });
    // The todo page over a new repository on the app's todo memory, each time it is shown.
    builders.todoList.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        return new TodoListView(context, *m_todoSortableList,
                                std::make_shared<InMemoryTodoRepository>(m_todoMemory), parent);
    });
    builders.settings.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        return new SettingView(context, *m_mainWindowObserver, parent);
    });
    builders.analytics.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        return new AnalyticsView(context, *m_mainWindowObserver, parent);
    });
    builders.tutorial.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        return new TutorialView(context, *m_tutorialViewModel, parent);
    });
    // The calendar page, and the calendar beside the timer screens and in the scratchpad: projected blocks
    // on today.
    builders.calendarDay.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        return new TempCalDay(context, *m_activityMenu, {.flags = {.isDoublePaneMode = false}}, parent);
    });
    builders.tempCalDay.registerBuilder(
        [this](const ViewContext& context, QWidget* parent, bool isDoublePaneMode) {
            return new TempCalDay(context, *m_activityMenu, {.flags = {.isDoublePaneMode = isDoublePaneMode}},
                                  parent);
        });
    // The user page holds the account view; the settings screen's account page shows the account view alone.
    builders.account.registerBuilder(
        [](const ViewContext& context, QWidget* parent) { return new UserView(context, parent); });
    builders.accountSettings.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new LoginViewContainer(context, LoginViewModel::ViewVariant::base(), parent);
    });
    builders.onboardingLogin.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                std::function<void()> onEndOnboarding,
                                                std::function<void()> backToOnboardingView) {
        return new LoginViewContainer(context,
                                      LoginViewModel::ViewVariant::onboarding(
                                          std::move(onEndOnboarding), std::move(backToOnboardingView)),
                                      parent);
    });
    builders.featureFlagManager.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new FeatureFlagManagerView(
            new FeatureFlagManagerViewModel(FeatureFlagManager::featureFlagRepository()), context.animator(),
            parent);
    });
    builders.experimentManager.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new ExperimentManagerView(
            new ExperimentManagerViewModel(ExperimentManager::experimentRepository()), context.animator(),
            parent);
    });
    builders.syncIndicator.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SyncIndicator(context.animator(), context.services().reachable, parent);
    });
    builders.projectTagItemWithKeyboardShortcut.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const ProjectTagItemWithKeyboardShortcutArgs& args) {
            return new ProjectTagItemWithKeyboardShortcut(context.services().appState, context.animator(),
                                                          args, parent);
        });
    builders.activityTaskProvider.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new ActivityTaskProvider(context, parent);
    });
    builders.deadlinePill.registerBuilder(
        [](const ViewContext&, QWidget* parent, const DeadlinePillArgs& args) {
            return new DeadlinePill(args, parent);
        });
    builders.backgroundAudioControl.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                       BackgroundNoise slot) {
        return BackgroundAudioControl::forSlot(context.animator(), context.services().appState, slot, parent);
    });
    // One page for each kind of hook.
    for (const auto& [page, variant] :
         {std::pair{&builders.settingAppleScript, AppleScriptHook::Variant::Applescript},
          std::pair{&builders.settingAppleShortcut, AppleScriptHook::Variant::AppleShortcut}})
        page->registerBuilder([this, variant = variant](const ViewContext& context, QWidget* parent) {
            const ViewServices& services = context.services();
            return new SettingAutomationView(
                context.animator(), services.appTheme, services.automationSettings,
                std::make_unique<SettingAutomationModel>(
                    SettingAutomationModel::Services{services.automationSettings, services.applescriptHook,
                                                     services.instr, m_clock, revealFolder},
                    variant),
                parent);
        });
    builders.settingDisplay.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingDisplayView(context.animator(), services.appTheme, services.appState,
                                      services.instr, parent);
    });
    builders.settingSupport.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SupportListView(context.animator(), supportItems(), parent);
    });
    // The desktop's settings program is looked for each time the page opens: it may have been installed
    // since.
    builders.settingLanguage.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SettingLanguageView(
            {context.animator(),
             NotificationManager::installedSettingsCommand(NotificationManager::SettingsPage::region),
             [](const QStringList& command) { QProcess::startDetached(command.first(), command.mid(1)); },
             translationSiteUrl(), languageContributors()},
            parent);
    });
    builders.settingBackgroundAudio.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingBackgroundAudioView(context.animator(), services.appTheme, services.appState,
                                              services.instr, parent);
    });
    builders.settingGeneral.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingGeneralView({context.animator(), services.appTheme, services.appState,
                                       services.sessionMachine, services.instr, services.toastQueue,
                                       services.loginItem},
                                      parent);
    });
    // Without a tray the taskbar entry is the only way back to the window: it cannot be switched off.
    builders.settingMenubar.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingsMenubarView(context.animator(), services.appTheme, services.appState,
                                       m_mainWindow && m_mainWindow->hasTray(), parent);
    });
    builders.settingCalendar.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        return new SettingCalendarView(context.animator(), context.services().appTheme,
                                       *m_calendarSettingsModel, parent);
    });
    builders.settingKeyboardShortcut.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingKeyboardShortcutView(context.animator(), services.appTheme,
                                               services.globalShortcutSettings, parent);
    });
    builders.settingDeveloperMode.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SettingDeveloperModeView(context, parent);
    });
    // A new page, and so a new composed rule with the active category, each time the page is opened.
    builders.settingWindowTracker.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        ProjectService& projects = services.projectService;
        std::shared_ptr<ApplicationWorkspace> workspace = m_platform.workspace;
        auto model = std::make_unique<SettingWindowTrackerModel>(SettingWindowTrackerModel::Services{
            services.appState, projects, [&projects] { return projects.activeProject(); }, *m_mainToastQueue,
            services.instr});
        return new SettingWindowTracker(
            context,
            {context.animator(), services.appTheme, context.scheduler(), services.appState,
             [workspace] { return workspace ? workspace->unavailableReason() : QString(); }},
            std::move(model), parent);
    });
    builders.settingWindow.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingWindow(context.animator(), services.appTheme, services.appState, services.instr,
                                 parent);
    });
    // The device list's model is made with the page, over the app's one server client.
    // The profile editor's website page, over the editor's working copy of the profile.
    builders.settingWebBlocker.registerBuilder(
        [this](const ViewContext& context, QWidget* parent, const ProfileDetailViewParams& params) {
            return new SettingWebBlockerView({context.animator(), context.services().appTheme,
                                              context.scheduler(), m_websiteBlocker.get()},
                                             params, parent);
        });
    // The profile editor's app-blocker page, over the editor's working copy of the profile: the installed
    // applications as last read, and why blocking cannot work on this desktop when the window list is
    // missing.
    builders.sessionAppBlocker.registerBuilder(
        [this](const ViewContext& context, QWidget* parent, const ProfileDetailViewParams& params) {
            std::shared_ptr<DesktopApplicationCatalog> catalog = m_platform.applicationCatalog;
            std::shared_ptr<ApplicationWorkspace> workspace = m_platform.workspace;
            auto* page = new SessionAppBlockerView(
                {context.animator(), context.services().appTheme,
                 [catalog]() -> std::shared_ptr<const DesktopApplications> {
                     return catalog ? catalog->applications() : nullptr;
                 },
                 AppConstant::bundleIdentifier(),
                 [workspace] { return workspace ? workspace->unavailableReason() : QString(); }},
                params, parent);
            // Opened before the first reading finished, or an application installed meanwhile: the rows
            // take their names from the new reading.
            if (catalog)
                QObject::connect(catalog.get(), &DesktopApplicationCatalog::loaded, page,
                                 [page] { ui::scheduleSync(page); });
            return page;
        });
    // A new page, and so a new model, each time the page is opened.
    builders.settingSlackBlocker.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingSlackBlockerView(
            {context.animator(), services.appTheme, services.appState, services.authMachineService,
             services.instr, services.kairuNetworkManager.baseURL(), [](const QString& url) { openURL(url); },
             [this] { m_slackCallback->registrationOpened(); }},
            [this, &services] {
                return std::make_unique<SettingSlackBlockerViewModel>(SettingSlackBlockerViewModel::Services{
                    *m_slackService, services.reachable, SlackLoadListener::shared(), *m_mainToastQueue});
            },
            parent);
    });
    builders.settingNotification.registerBuilder([this](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        KairuNetworkManager& client = services.kairuNetworkManager;
        return new SettingNotificationView(
            {context.animator(), services.appTheme, services.appState, services.authMachineService,
             services.notificationManager, *m_pushTokenStore, context.clock(),
             &NotificationManager::openOSSystemPreference},
            [&client] {
                return std::make_unique<PushNotificationService>(std::make_shared<KairuTokenService>(client));
            },
            parent);
    });
    builders.settingProfile.registerBuilder([this](const ViewContext& context, QWidget* parent,
                                                   const QStringList& examples) {
        const ViewServices& services = context.services();
        return new SettingProfileView(
            {context.animator(), services.appTheme, services.appState, *m_mainWindowObserver},
            std::make_unique<ProfileListModel>(
                ProfileListModel::Services{services.settingModelContainer, services.eventControllerRepository,
                                           services.appState, services.toastQueue}),
            examples, parent);
    });
    // A request naming no profile edits the default one.
    builders.profileDetail.registerBuilder([this](const ViewContext& context, QWidget* parent,
                                                  const SheetType::ProfileDetail& request) {
        const Profile& profile =
            request.profile ? *request.profile : context.services().settingModelContainer.defaultProfile();
        return new SettingProfileDetailView(context, *m_mainWindowObserver, profile, request.initialMenu,
                                            parent);
    });
    builders.backgroundSoundList.registerBuilder([sounds](const ViewContext& context, QWidget* parent,
                                                          BackgroundNoise slot) {
        const ViewServices& services = context.services();
        return new AudioList(context.animator(), services.appTheme, services.appState, slot, *sounds, parent);
    });
    builders.analyticsFilter.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new AnalyticsFilterPopUp(context.animator(), services.appTheme, services.analyticsMenu,
                                        services.appState, services.projectService, parent);
    });
    builders.overviewPill.registerBuilder(
        [](const ViewContext&, QWidget* parent, const AnalyticsSummary& summary, bool renderMeta) {
            return new OverviewPill(summary, renderMeta, parent);
        });
    builders.totalFocusPill.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const TotalFocusPillArgs& args) {
            return new TotalFocusPill(context.services().analyticsMenu, args.totalFocus, args.totalNeutral,
                                      args.totalDistracted, parent);
        });
    builders.progressChartDistribution.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const QList<ProgressChart>& rows) {
            return new ProgressChartDistribution(context.services().analyticsMenu, rows, parent);
        });
    builders.intentionChart.registerBuilder(
        [](const ViewContext&, QWidget* parent, const QList<IntentionData>& rows) {
            return new IntentionChart(rows, parent);
        });
    builders.pickerItem.registerBuilder([](const ViewContext&, QWidget* parent, const PickerItemArgs& args) {
        return new PickerItem(args, parent);
    });
    builders.scratchpad.registerBuilder([](const ViewContext& context, QWidget* parent,
                                           ActivityMenu& workingMenu, bool isDoublePaneMode) {
        return new ScratchpadView(context, workingMenu, isDoublePaneMode, DebugFlagManager::shared(), parent);
    });
    builders.scratchpadMini.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const ScratchpadMiniArgs& args) {
            return new ScratchpadMiniViewContainer(context, args, parent);
        });
    builders.workingViewQuickSetting.registerBuilder(
        [](const ViewContext& context, QWidget* parent, std::function<void()> onSubmit) {
            return new WorkingViewQuickSetting(context, std::move(onSubmit), parent);
        });
    builders.startDatePicker.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                const ShowStartDatePickerParams& params,
                                                MainModalBinding modalType) {
        return new StartDatePicker(context, params, std::move(modalType), true, parent);
    });
    builders.durationPicker.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const EditDurationiOSParams& params) {
            return new DurationModal(context, params, {}, parent);
        });
    builders.datePicker.registerBuilder(
        [](const ViewContext&, QWidget* parent, const EditDateiOSParams& params) {
            return new DatePickerModal(params, parent);
        });
    builders.todoActiveSessionView.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const TodoActiveSessionArgs& args) {
            return new TodoActiveSessionView(context, args.todo, args.onCheckboxClick, args.onClick,
                                             TodoItemVariant::idle(), parent);
        });
    builders.floatingAddContext.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        AppState& appState = services.appState;
        return new FloatingAddContext(
            context,
            {services.calendarManager, services.sessionMachine, services.projectService,
             services.analyticsMenu.DaySlideShow(), context.clock()},
            {[&appState] { return appState.showFloatingContext(); },
             [&appState](const bool& value) { appState.setShowFloatingContext(value); }},
            std::make_shared<SessionTaskManager>(services.eventControllerRepository, appState, services.instr,
                                                 services.projectService, appState),
            parent);
    });
    // The block menus, each with a session manager of its own over the app's services.
    const auto menuSessionTaskManager = [](const ViewContext& context) {
        const ViewServices& services = context.services();
        return std::make_shared<SessionTaskManager>(services.eventControllerRepository, services.appState,
                                                    services.instr, services.projectService,
                                                    services.appState);
    };
    builders.calendarContextMenu.registerBuilder(
        [menuSessionTaskManager](const ViewContext& context, QWidget* parent,
                                 const CalendarContextMenuModel& model) {
            return new NewCalendarContextMenu(context, model, menuSessionTaskManager(context), parent);
        });
    builders.sessionContextMenu.registerBuilder(
        [menuSessionTaskManager](const ViewContext& context, QWidget* parent,
                                 const SessionContextMenuModel& model) {
            return new NewSessionContextMenu(context, model, menuSessionTaskManager(context), parent);
        });
    builders.exportDataMenu.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const ExportDataParameter& params) {
            const ViewServices& services = context.services();
            return new ExportDataMenu(context, params,
                                      {services.instr, services.sessionExporter, services.appState}, parent);
        });
    builders.miniPlayerProjectTypeahead.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const MiniPlayerProjectTypeaheadArgs& args) {
            return new MiniPlayerProjectTypeahead(context, args, parent);
        });
}

std::unique_ptr<ContentView> App::getContentView()
{
    DatePickerModel::shared();
    if (!m_lastCheckedUpdateTime)
        m_lastCheckedUpdateTime = UpdateManager::lastCheckedUpdateTimeRepository(m_defaults);
    return std::make_unique<ContentView>(
        viewContext(), RootModels{*m_mainWindowObserver, *m_activityMenu, *m_reflectionViewModel,
                                  AlertServices{*m_instr, *m_authMachineService, *m_calendarManager,
                                                *m_appState, *m_notificationManager, *m_mainToastQueue,
                                                &onUpdateAvailableClick, *m_lastCheckedUpdateTime, m_clock}});
}

const ViewContext& App::viewContext()
{
    if (m_viewContext)
        return *m_viewContext;
    m_uiTheme =
        std::make_unique<ui::Theme>(m_platform.systemAppearance ? m_platform.systemAppearance() : nullptr);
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
    return *m_viewContext;
}

void App::setMainWindow(MainWindow* window)
{
    m_mainWindow = window;
}

MainWindow* App::mainWindow() const
{
    return m_mainWindow;
}

App& App::shared()
{
    // Built on first use and kept until the process ends, like the services it owns.
    static App* const app = new App(AppPlatform::system());
    return *app;
}

std::shared_ptr<ActiveSessionRepresentable> App::initialActiveSession() const
{
    const auto& todos = m_todoMemory->todos();
    if (m_featureFlagManager->isTodoEnabled() && !todos.isEmpty())
        return std::make_shared<TodoActiveSession>(todos.first().toTodoStruct(*m_projectService));
    return std::make_shared<FreeActiveSession>(QString(), m_projectService->activeProject());
}

std::shared_ptr<TodoRepositable> App::makeTodoRepository() const
{
    return std::make_shared<InMemoryTodoRepository>(m_todoMemory);
}

void App::runQueued(std::function<void()> task) const
{
    QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
}

void App::subscribeToTodoList()
{
    const auto bindFirstTodo = [this] {
        const auto& items = m_todoSortableList->items();
        if (!items.isEmpty() && m_featureFlagManager->isTodoEnabled())
            m_sessionMachine->updateTodoActiveSession(items.first());
    };
    bindFirstTodo(); // the current value first, as a published value delivers it
    m_cancellables.push_back(QObject::connect(m_todoSortableList.get(), &SortableListSignals::itemsChanged,
                                              m_context.get(), bindFirstTodo));
}

void App::subscribeToSessionState()
{
    const auto resetIdleDial = [this](SessionState state) {
        if (state != SessionState::idle)
            return;
        m_idleViewModel->setTaskName(QString());
        m_idleViewModel->updateTotalSecond(m_settingModelContainer->sessionDurationSecond(),
                                           BaseType::session);
    };
    resetIdleDial(m_sessionMachine->state());
    m_cancellables.push_back(QObject::connect(m_sessionMachine.get(), &SessionMachineObservable::stateChanged,
                                              m_context.get(), resetIdleDial));
}

void App::setupBackgroundNoiseController()
{
    m_backgroundNoiseController->setup();
    // Read when the queued delivery runs, so the machine's values are the new ones.
    const auto play = [this] {
        m_backgroundNoiseController->handlePlayBackgroundSound(
            m_sessionMachine->prevState(), m_sessionMachine->state(),
            m_sessionMachine->originActorId() == m_eventController->actorId());
    };
    runQueued(play);
    QObject::connect(m_sessionMachine.get(), &SessionMachineObservable::stateChanged, m_context.get(), play,
                     Qt::QueuedConnection);
}

void App::clearTimerNotifications()
{
    runQueued([this] { m_appNotification->clearTimerNotifications(); });
}

void App::subscribeToLoggedInState()
{
    const auto gate = [this] { m_networkManager->setIsLoggedIn(m_authMachineService->isLoggedIn()); };
    gate();
    m_cancellables.push_back(QObject::connect(m_authMachineService.get(), &AuthMachineService::stateChanged,
                                              m_context.get(), gate));
}

void App::startMigrationThenConnect()
{
    // The migration writes, so it waits for the store's check.
    runQueued([this] {
        whenFinished(m_dataController->integrityChecked(), m_context.get(), [this] {
            // Sessions of older stores get their stored pause seconds on the worker, a chunk at a time;
            // period totals read those rows the slow way until then, and a stopped fill goes on next start.
            // Nothing waits for it; a failure is logged by the fill itself.
            (void)SessionPauseTotalFill::run(m_dataController->worker());
            whenFinished(startMigration(), m_context.get(), [this] {
                // Received events whose lists an interrupted run did not write apply before any new reply.
                m_eventControllerRepository->applyPendingEvents();
                // Without a server the channel is never readied, so nothing tries to connect.
                if (m_networkManager->hasServer()) {
                    m_websocketManager->send(WebsocketManager::Event::ready());
                    subscribeWebsocketToLoggedInState();
                }
            });
        });
    });
}

void App::subscribeWebsocketToLoggedInState()
{
    // Only a change of sign-in or token reaches the channel: the state is announced on every command, and
    // a forced reconnect each time would drop a live link for nothing.
    auto last = std::make_shared<std::optional<std::pair<bool, QString>>>();
    const auto feed = [this, last] {
        const AuthMachine& account = m_authMachineService->state();
        const std::pair<bool, QString> now{
            account.isLoggedIn(), account.isLoggedIn() ? account.loggedInState().accessToken : QString()};
        if (*last == now)
            return;
        *last = now;
        m_websocketManager->setIsAuthorized(now.first);
        if (now.first)
            m_websocketManager->send(WebsocketManager::Event::tryToConnect(true, now.second));
        else
            m_websocketManager->send(WebsocketManager::Event::userNotAuthorized());
    };
    feed();
    m_cancellables.push_back(QObject::connect(m_authMachineService.get(), &AuthMachineService::stateChanged,
                                              m_context.get(), feed));
}

QFuture<void> App::startMigration()
{
    m_migration = std::make_unique<AppMigration>(
        m_defaults, *m_appState, AppMigration::Operations{*m_appState, *this, *m_sessionMachine, [this] {
                                                              const auto reminders =
                                                                  DailyReminderRepository::make(m_defaults,
                                                                                                m_clock);
                                                              reminders->save(reminders->defaultValue());
                                                          }});
    return m_migration->startMigration();
}

void App::subscribeToDayChange()
{
    const auto checkDay = [this] { m_appState->checkIfDayChanged(); };
    QObject::connect(&SessionNotification::shared(), &SessionNotification::onScreenFocus, m_context.get(),
                     checkDay, Qt::QueuedConnection);
    QObject::connect(m_platform.workspaceEvents.get(), &WorkspaceEvents::didWake, m_context.get(), checkDay,
                     Qt::QueuedConnection);
    QObject::connect(m_platform.workspaceEvents.get(), &WorkspaceEvents::timeZoneChanged, m_context.get(),
                     checkDay, Qt::QueuedConnection);
}

void App::refreshNotificationPermission()
{
    runQueued([this] {
        whenFinished(m_notificationManager->reinvalidate(), m_context.get(),
                     [this] { m_notificationManager->registerForRemoteNotification(); });
    });
}

void App::initializeAfterWindowIsCreated()
{
    m_appState->initializeUIPreference();
}

void App::setNotificationDelegateTo(UserNotificationCenterDelegate* delegate)
{
    m_platform.notificationCenter->setDelegate(delegate);
}

void App::onScreenFocus()
{
    SessionNotification::shared().post(SessionNotificationName::OnScreenFocus);
    runQueued([this] { m_notificationManager->reinvalidate(); });
    m_authMachineService->invalidateUserDataPeriodically();
    m_calendarManager->invalidateCalendarAuthorizationStatus();
    if (m_networkManager->hasServer())
        m_websocketManager->send(WebsocketManager::Event::tryToConnect(true, std::nullopt));
    m_liveActivitiesManager->invalidateLiveActivityAuthorizationStatus();
    m_sessionRunningStateManager->invalidateSessionRunningState();
    m_sessionMachine->maybeShowAbandonedSessionNotification();
}

void App::startKeyboardShortcuts(std::shared_ptr<WindowManagable> windowManager)
{
    auto backend = m_platform.globalShortcutBackend
                       ? m_platform.globalShortcutBackend()
                       : QtFuture::makeReadyFuture<std::shared_ptr<GlobalShortcutBackend>>(
                             std::make_shared<NullGlobalShortcutBackend>());
    whenFinished(backend, m_context.get(),
                 [this, windowManager](const QFuture<std::shared_ptr<GlobalShortcutBackend>>& chosen) {
                     const auto made = chosen.resultCount() > 0 ? chosen.result() : nullptr;
                     m_keyboardShortcutManager = std::make_unique<MacKeyboardShortcutManager>(
                         MacKeyboardShortcutManager::Services{
                             *m_sessionTimerService, *m_instr, windowManager, *m_appState, *m_sessionMachine,
                             *m_idleViewModel, *m_appState, *m_miniPlayerViewModel, *m_featureFlagManager,
                             *m_projectService, *m_appState},
                         made ? made : std::make_shared<NullGlobalShortcutBackend>(), m_defaults);
                     m_globalShortcutSettings->setManager(m_keyboardShortcutManager.get());
                 });
}

void App::maybeInitializeDefaultPreferences()
{
    bool firstLaunch = false;
    DefaultPreferences::maybeInitializeDefaultPreferences(*m_defaults, m_clock, getCurrentVersion(), [&] {
        firstLaunch = true;
        m_instr->track(UsageInstrumentation::EventName::FirstInstall,
                       {{QStringLiteral("source"), AppConstant::instrumentationSource()}});
    });
    // The state read the preferences before the defaults existed.
    if (firstLaunch)
        m_appState->reloadPreferences();
}

void App::resetUserPreferences(const Clock& clock)
{
    DefaultPreferences::resetUserPreferences(*Defaults::standard(), clock, getCurrentVersion());
}

QFuture<MaintenanceOutcome> App::resetAppData()
{
    auto done = std::make_shared<QPromise<MaintenanceOutcome>>();
    done->start();
    whenFinished(m_dataController->resetAllEntity(), m_context.get(),
                 [this, done](const QFuture<tl::expected<void, StoreError>>& emptied) {
                     // The rest of the reset runs whatever became of the store; the caller hears of it.
                     MaintenanceOutcome outcome;
                     if (emptied.resultCount() == 0)
                         outcome = tl::unexpected(QStringLiteral("The stored data could not be erased."));
                     else if (!emptied.result())
                         outcome = tl::unexpected(emptied.result().error().localizedDescription());
                     if (!outcome)
                         qCWarning(lcApp) << "The store could not be emptied; the reset goes on";
                     m_authMachineService->reset();
                     resetUserPreferences(m_clock);
                     maybeInitializeDefaultPreferences();
                     m_projectService->reset();
                     m_eventController->reset();
                     m_settingModelContainer->reset();
                     AppGroup::resetAll();
                     m_reachable->reset();
                     m_appTheme->reset();
                     m_appState->navigateToActiveMenu(MainMenuSelector::Main());
                     m_sessionMachine->event(SessionEvent(SessionEventKind::resetOnboarding));
                     done->addResult(outcome);
                     done->finish();
                 });
    return done->future();
}

QFuture<MaintenanceOutcome> App::rebuildAllData()
{
    m_appState->setRebuildingData(true);
    m_projectService->reset();
    m_settingModelContainer->reset();
    auto done = std::make_shared<QPromise<MaintenanceOutcome>>();
    done->start();
    const auto finish = [this, done](const MaintenanceOutcome& outcome) {
        m_appState->setRebuildingData(false);
        done->addResult(outcome);
        done->finish();
    };
    QObject* context = m_context.get();
    whenFinished(m_dataController->resetBaseEntity(), context, [this, context, finish] {
        whenFinished(m_eventControllerRepository->getEventSources(QString()), context,
                     [this, context, finish](const QFuture<EventControllerRepository::EventLogRead>& read) {
                         if (read.resultCount() == 0 || !read.result()) {
                             qCWarning(lcApp) << "The event log could not be read; nothing was rebuilt";
                             finish(tl::unexpected(
                                 read.resultCount() == 0
                                     ? QStringLiteral("The event log could not be read; nothing was rebuilt.")
                                     : read.result().error()));
                             return;
                         }
                         whenFinished(m_eventControllerRepository->commitEvents(*read.result(), true),
                                      context, [finish] { finish(MaintenanceOutcome()); });
                     });
    });
    return done->future();
}

QFuture<void> App::rebuildProject()
{
    m_projectService->reset();
    const Done done = startedPromise();
    QObject* context = m_context.get();
    whenFinished(m_eventControllerRepository->getEventSourcesOfObject(QStringLiteral("PROJECT")), context,
                 [this, context, done](const QFuture<EventControllerRepository::EventLogRead>& read) {
                     // A log that cannot be read leaves the categories as the reset made them.
                     if (read.resultCount() == 0 || !read.result()) {
                         done->finish();
                         return;
                     }
                     whenFinished(m_eventControllerRepository->commitEvents(*read.result(), true), context,
                                  [done] { done->finish(); });
                 });
    return done->future();
}

QString App::deviceTokenText(const QByteArray& deviceToken)
{
    return QString::fromLatin1(deviceToken.toHex());
}

void App::maybePostDeviceToken(const QByteArray& deviceToken)
{
    const QString token = deviceTokenText(deviceToken);
    runQueued(
        [this, token] { m_pushTokenStore->uploadPushToken(token, m_authMachineService->isLoggedIn()); });
}

QString App::getCurrentVersion()
{
    return AppMigration::getCurrentVersion();
}

void App::connectCrashReporter(CrashReportable& crashReporter)
{
    crashReporter.start({CrashReportable::Service::usageReports, CrashReportable::Service::crashReports});
}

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

IntentionPromptable& App::intentionPrompt() const
{
    // Made at the first question, once the application object exists.
    if (!m_intentionPrompt)
        m_intentionPrompt = std::make_unique<IntentionPromptWindow>(m_scheduler);
    return *m_intentionPrompt;
}

} // namespace kairu
