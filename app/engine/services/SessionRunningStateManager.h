#pragma once

#include "app/engine/RunningSessionModel.h"
#include "platform/defaults/Repository.h"
#include "platform/time/Debouncer.h"

#include <QObject>
#include <memory>

namespace kairu {

class AppState;
class ProjectService;
class SessionMachineObservable;
class WidgetTimelineReloadable;

// Keeps the running-session snapshot that the widgets read ("RunningSession" in the app-group suite) in
// step with the app: written 50 ms after the last change of the active category, the machine's state or
// `alwaysShowLiveActivities`, and at once on `invalidateSessionRunningState()`. Every write asks the
// widgets to reload. GUI thread only.
class SessionRunningStateManager : public QObject
{
    Q_OBJECT

public:
    // A category and a state that change together when a session starts give one write.
    static constexpr Scheduler::Duration debounceDelay{50};

    // Subscribes at once; the first write follows 50 ms later.
    SessionRunningStateManager(std::shared_ptr<Repository<RunningSessionModel>> runningSessionModelRepository,
                               AppState& appState, SessionMachineObservable& sessionMachineService,
                               ProjectService& projectService,
                               std::shared_ptr<WidgetTimelineReloadable> widgetCenter, Scheduler& scheduler,
                               QObject* parent = nullptr);
    ~SessionRunningStateManager() override;

    // Writes the snapshot and reloads the widgets now, even when nothing changed.
    void invalidateSessionRunningState();
    // The snapshot of the collaborators' values now.
    RunningSessionModel currentSnapshot() const;

private:
    void setSessionRunningState();
    void scheduleWrite();

    SessionMachineObservable& m_sessionMachineService;
    ProjectService& m_projectService;
    std::shared_ptr<Repository<RunningSessionModel>> m_runningSessionModelRepository;
    std::shared_ptr<WidgetTimelineReloadable> m_widgetCenter;
    // Only the quiet period counts; the values are read again when the write runs.
    Debouncer<bool> m_changes;
    bool m_saveFailing = false;
};

} // namespace kairu
