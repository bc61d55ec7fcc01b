/*
 * Keeps a stored snapshot of the running session up to date for readers such as widgets. Changes
 * of the project, the session state or the live activity setting all feed one debounced trigger,
 * whose callback saves the snapshot and reloads the widget timelines. The snapshot is built when
 * the write happens, so a burst of changes ends in one write of the latest values.
 */
#include "app/engine/services/SessionRunningStateManager.h"

#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/EngineLog.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"

namespace kairu {

SessionRunningStateManager::SessionRunningStateManager(
    std::shared_ptr<Repository<RunningSessionModel>> runningSessionModelRepository, AppState& appState,
    SessionMachineObservable& sessionMachineService, ProjectService& projectService,
    std::shared_ptr<WidgetTimelineReloadable> widgetCenter, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_sessionMachineService(sessionMachineService), m_projectService(projectService),
      m_runningSessionModelRepository(std::move(runningSessionModelRepository)),
      m_widgetCenter(std::move(widgetCenter)),
      m_changes(scheduler, debounceDelay, [this](bool) { setSessionRunningState(); })
{
    connect(&projectService, &ProjectService::activeProjectChanged, this,
            &SessionRunningStateManager::scheduleWrite);
    connect(&sessionMachineService, &SessionMachineObservable::stateChanged, this,
            &SessionRunningStateManager::scheduleWrite);
    connect(&appState, &AppState::alwaysShowLiveActivitiesChanged, this,
            &SessionRunningStateManager::scheduleWrite);
    // Each source counts as changed when subscribed to.
    scheduleWrite();
}

SessionRunningStateManager::~SessionRunningStateManager() = default;

void SessionRunningStateManager::scheduleWrite()
{
    // The value is only a trigger; the callback ignores it and reads the current state itself.
    m_changes.send(true);
}

// Writes at once, without the debounce delay. A write already scheduled is not cancelled and may
// follow.
void SessionRunningStateManager::invalidateSessionRunningState()
{
    setSessionRunningState();
}

RunningSessionModel SessionRunningStateManager::currentSnapshot() const
{
    const CountdownTimer& countdown = m_sessionMachineService.countdownTimer();
    return RunningSessionModel{m_projectService.activeProject(),
                               toRunningSessionModelState(m_sessionMachineService.state()),
                               m_sessionMachineService.displayedMainTaskName(),
                               countdown.startDate(),
                               countdown.pauseDate(),
                               countdown.pauseBuffer(),
                               countdown.totalSecond()};
}

void SessionRunningStateManager::setSessionRunningState()
{
    // A snapshot that cannot be stored leaves the readers with the last one stored. A failure that repeats on
    // every change is logged once, until a save works again.
    const SaveResult saved = m_runningSessionModelRepository->save(currentSnapshot());
    // The flag still holds the previous save's outcome here, so it must be updated after this
    // check: fail, fail, success, fail logs the first and the last failure.
    if (!saved && !m_saveFailing)
        qCWarning(lcEngine).noquote() << saved.error().localizedDescription();
    m_saveFailing = !saved;
    // The widget center may be null. When present it reloads even after a failed save.
    if (m_widgetCenter)
        m_widgetCenter->reloadAllTimelines();
}

} // namespace kairu
