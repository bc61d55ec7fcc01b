#pragma once

#include "app/engine/SessionMachineServiceable.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/shell/types/WindowManagerSettable.h"
#include "platform/time/Scheduler.h"

#include <chrono>
#include <concepts>
#include <map>
#include <memory>

namespace kairu {

class AppStateable;
class FeatureFlagManagable;
class MainActorSessionTaskRepositable;
class ProjectServicable;
class SettingModelContainable;
class TodoProvidable;
class WindowManagable;

// The one door through which screens, the menu bar, shortcuts, notification actions and automation drive
// the timer: each command becomes one machine event, sent only when the machine's state accepts it.
// Commands whose event the machine would accept and then ignore are refused as well, so no command reports
// success while nothing happens. GUI thread only; `async()` is the same service for callers that await.
class SessionTimerService final : public SessionTimerServicable, public WindowManagerSettable
{
public:
    // The machine's event reaches it this long after `startSession` returned, so the caller's screen can
    // settle first.
    static constexpr std::chrono::milliseconds startDelay{200};

    // `store` is the session machine: its events and its state come from the same object.
    template <typename Machine>
    requires std::derived_from<Machine, SessionMachineServiceable> &&
        std::derived_from<Machine, SessionStateProvidable>
        SessionTimerService(std::shared_ptr<Machine> store, std::shared_ptr<ProjectServicable> projectService,
                            std::shared_ptr<MainActorSessionTaskRepositable> sessionTaskRepository,
                            std::shared_ptr<TodoProvidable> todoList,
                            std::shared_ptr<FeatureFlagManagable> featureFlagManager,
                            std::shared_ptr<SettingModelContainable> settingModelContainer,
                            std::shared_ptr<AppStateable> appState,
                            std::shared_ptr<WindowManagable> windowManager, Scheduler& scheduler)
        : SessionTimerService(std::shared_ptr<SessionMachineServiceable>(store),
                              std::shared_ptr<SessionStateProvidable>(store), std::move(projectService),
                              std::move(sessionTaskRepository), std::move(todoList),
                              std::move(featureFlagManager), std::move(settingModelContainer),
                              std::move(appState), std::move(windowManager), scheduler)
    {
    }
    ~SessionTimerService() override;

    void setWindowManager(std::shared_ptr<WindowManagable> windowManager) override;

    using SessionTimerServicable::startBreak;
    using SessionTimerServicable::stopWorking;

    SessionCommandResult startSession(const StartSessionParams& params) override;
    SessionCommandResult startPreviousSession() override;
    SessionCommandResult stopWorking(const StopWorkingParams& payload) override;
    SessionCommandResult abandonSession() override;
    SessionCommandResult incrementBy5() override;
    SessionCommandResult decrementBy5() override;
    SessionCommandResult repeatSession() override;
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams& payload) override;
    SessionCommandResult skipBreathe() override;
    SessionCommandResult startBreak(const TakeRestParams& payload) override;
    SessionCommandResult togglePause() override;

    // The same commands for callers that await: each runs on the GUI thread. Lives as long as this service.
    AsyncSessionTimerServicable& async();

    // The refusal of a command in `state`: "$invalid_action_current_status " and the state's name.
    static SessionTransitionError invalidActionError(SessionState state);

private:
    class Async;

    SessionTimerService(std::shared_ptr<SessionMachineServiceable> store,
                        std::shared_ptr<SessionStateProvidable> stateProvider,
                        std::shared_ptr<ProjectServicable> projectService,
                        std::shared_ptr<MainActorSessionTaskRepositable> sessionTaskRepository,
                        std::shared_ptr<TodoProvidable> todoList,
                        std::shared_ptr<FeatureFlagManagable> featureFlagManager,
                        std::shared_ptr<SettingModelContainable> settingModelContainer,
                        std::shared_ptr<AppStateable> appState,
                        std::shared_ptr<WindowManagable> windowManager, Scheduler& scheduler);

    SessionCommandResult validate(SessionEventKind probe) const;
    // Validates with the event's own case, then sends it.
    SessionCommandResult send(const SessionEvent& event);
    void deliverStart(const StartSessionParams& params);
    bool hasBreathing() const;

    std::shared_ptr<SessionMachineServiceable> m_store;
    std::shared_ptr<SessionStateProvidable> m_stateProvider;
    std::shared_ptr<MainActorSessionTaskRepositable> m_sessionTaskRepository;
    std::shared_ptr<ProjectServicable> m_projectService;
    std::shared_ptr<TodoProvidable> m_todoList;
    std::shared_ptr<FeatureFlagManagable> m_featureFlagManager;
    std::shared_ptr<SettingModelContainable> m_settingModelContainer;
    std::shared_ptr<AppStateable> m_appState;
    std::shared_ptr<WindowManagable> m_windowManager;
    Scheduler& m_scheduler;

    // Start events not delivered yet; dropping the service drops them.
    std::map<quint64, Cancellable> m_pendingStarts;
    quint64 m_nextStartId = 0;
    // Queued async commands check it, so none runs on a destroyed service.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    std::unique_ptr<Async> m_async;
};

} // namespace kairu
