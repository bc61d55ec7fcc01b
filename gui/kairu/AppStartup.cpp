// The composition root's start-up subscriptions and queued first work, run once at the end of its
// constructor in the order it calls them.
#include "Environment/AppConstant.h"
#include "app/account/AuthMachineService.h"
#include "app/account/KairuNetworkManager.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/UsageInstrumentation.h"
#include "app/main/IdleViewModel.h"
#include "app/notify/BackgroundNoiseController.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/settings/DefaultPreferences.h"
#include "app/settings/SessionNotification.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "app/store/AppMigration.h"
#include "app/store/DataController.h"
#include "app/store/SessionPauseTotalFill.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/WebsocketManager.h"
#include "gui/kairu/App.h"
#include "platform/time/WhenFinished.h"

namespace kairu {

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

} // namespace kairu
