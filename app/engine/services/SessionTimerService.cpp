/*
 * Turns timer commands into events for the session machine and refuses those its current state
 * cannot use. Starts take their own path: `startSession()` validates, parks a scheduled call in
 * `m_pendingStarts`, and `deliverStart()` posts the event once the delay is over. The remaining
 * commands go through `send()`, which validates and posts in one call. The settings, the app state
 * and the window manager only decide whether the window comes forward, and `Async` offers the same
 * commands as futures by running them on the main thread.
 */
#include "app/engine/services/SessionTimerService.h"

#include "app/engine/services/MainThreadCommand.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/model/project/ProjectServicable.h"
#include "app/settings/appstate/AppStateable.h"
#include "app/settings/profile/SettingModelContainable.h"
#include "app/shell/types/WindowManagable.h"
#include "app/store/MainActorSessionTaskRepositable.h"
#include "app/todo/types/TodoProvidable.h"

namespace kairu {

namespace {

// Pairs the validity table accepts although the machine has nothing to do for them: the breathing screen
// ignores a second start and a stop, and a finished focus cannot be paused.
bool machineIgnores(SessionState state, SessionEventKind event)
{
    using E = SessionEventKind;
    using S = SessionState;
    // A pair listed here is refused by `validate()` even though the table lets it through; pairs
    // not listed are left to the table alone.
    return (state == S::breathe && (event == E::initFocus || event == E::stopWorking)) ||
           (state == S::session_end && event == E::togglePauseTimer);
}

} // namespace

// Each override packs its command into a closure and hands it to `run()`. Parameters are captured
// by value because the closure may run after the caller's reference has gone.
class SessionTimerService::Async final : public AsyncSessionTimerServicable
{
public:
    explicit Async(SessionTimerService& service) : m_service(service) {}

    QFuture<SessionCommandResult> startSession(const StartSessionParams& params) override
    {
        return run([params](SessionTimerService& s) { return s.startSession(params); });
    }
    QFuture<SessionCommandResult> startPreviousSession() override
    {
        return run([](SessionTimerService& s) { return s.startPreviousSession(); });
    }
    QFuture<SessionCommandResult> stopWorking(const StopWorkingParams& payload) override
    {
        return run([payload](SessionTimerService& s) { return s.stopWorking(payload); });
    }
    QFuture<SessionCommandResult> abandonSession() override
    {
        return run([](SessionTimerService& s) { return s.abandonSession(); });
    }
    QFuture<SessionCommandResult> incrementBy5() override
    {
        return run([](SessionTimerService& s) { return s.incrementBy5(); });
    }
    QFuture<SessionCommandResult> decrementBy5() override
    {
        return run([](SessionTimerService& s) { return s.decrementBy5(); });
    }
    QFuture<SessionCommandResult> repeatSession() override
    {
        return run([](SessionTimerService& s) { return s.repeatSession(); });
    }
    QFuture<SessionCommandResult> updateActiveSession(const UpdateActiveSessionParams& payload) override
    {
        return run([payload](SessionTimerService& s) { return s.updateActiveSession(payload); });
    }
    QFuture<SessionCommandResult> skipBreathe() override
    {
        return run([](SessionTimerService& s) { return s.skipBreathe(); });
    }
    QFuture<SessionCommandResult> startBreak(const TakeRestParams& payload) override
    {
        return run([payload](SessionTimerService& s) { return s.startBreak(payload); });
    }
    QFuture<SessionCommandResult> togglePause() override
    {
        return run([](SessionTimerService& s) { return s.togglePause(); });
    }

private:
    QFuture<SessionCommandResult> run(std::function<SessionCommandResult(SessionTimerService&)> command)
    {
        // The closure holds a plain pointer, which does not keep the service alive. `m_lifetime`
        // is therefore passed along with it, as the token to check before the pointer is used.
        SessionTimerService* service = &m_service;
        return runCommandOnMainThread(service->m_lifetime,
                                      [service, command = std::move(command)] { return command(*service); });
    }

    SessionTimerService& m_service;
};

// The public constructor passes one machine as both `store` and `stateProvider`, so the state that
// `validate()` reads belongs to the object that receives the events. `Async` is given `*this`
// before construction has ended, which works because it only stores the reference.
SessionTimerService::SessionTimerService(
    std::shared_ptr<SessionMachineServiceable> store, std::shared_ptr<SessionStateProvidable> stateProvider,
    std::shared_ptr<ProjectServicable> projectService,
    std::shared_ptr<MainActorSessionTaskRepositable> sessionTaskRepository,
    std::shared_ptr<TodoProvidable> todoList, std::shared_ptr<FeatureFlagManagable> featureFlagManager,
    std::shared_ptr<SettingModelContainable> settingModelContainer, std::shared_ptr<AppStateable> appState,
    std::shared_ptr<WindowManagable> windowManager, Scheduler& scheduler)
    : m_store(std::move(store)), m_stateProvider(std::move(stateProvider)),
      m_sessionTaskRepository(std::move(sessionTaskRepository)), m_projectService(std::move(projectService)),
      m_todoList(std::move(todoList)), m_featureFlagManager(std::move(featureFlagManager)),
      m_settingModelContainer(std::move(settingModelContainer)), m_appState(std::move(appState)),
      m_windowManager(std::move(windowManager)), m_scheduler(scheduler),
      m_async(std::make_unique<Async>(*this))
{
}

// Defined here because destroying the `unique_ptr` needs the complete `Async`, which the header
// only declares.
SessionTimerService::~SessionTimerService() = default;

AsyncSessionTimerServicable& SessionTimerService::async()
{
    return *m_async;
}

void SessionTimerService::setWindowManager(std::shared_ptr<WindowManagable> windowManager)
{
    // Commands call `activateWindow()` through this pointer directly, so it has to be non-null by
    // the time one of them brings the window forward.
    m_windowManager = std::move(windowManager);
}

SessionTransitionError SessionTimerService::invalidActionError(SessionState state)
{
    return SessionTransitionError::message(
        LocalizedKey{QStringLiteral("$invalid_action_current_status %1"), {localizedString(state)}});
}

// Both tests must pass. In `breathe`, for example, the table accepts `initFocus`, but
// `machineIgnores()` returns true, so the caller gets the error that names the breathing state.
SessionCommandResult SessionTimerService::validate(SessionEventKind probe) const
{
    // Only the case counts in the check, so a neutral probe stands for the caller's event.
    const SessionState state = m_stateProvider->state();
    if (m_stateProvider->isValidTransition(state, SessionEvent(probe)) && !machineIgnores(state, probe))
        return {};
    return tl::unexpected(invalidActionError(state));
}

// The check and the post happen in one call on the GUI thread, with nothing queued between them.
// An empty result says that the event was handed over, not what the machine made of it.
SessionCommandResult SessionTimerService::send(const SessionEvent& event)
{
    if (auto valid = validate(event.kind()); !valid)
        return valid;
    m_store->event(event);
    return {};
}

bool SessionTimerService::hasBreathing() const
{
    // Read anew on each call, so a changed setting counts from the next command; 0 means no
    // breathing screen.
    return (*m_settingModelContainer)[&UserSettingOptional::totalBreath] > 0;
}

// Success means the start was accepted, not that the session runs: the event follows after
// `startDelay`. The state is checked here, and `deliverStart()` does not check it again.
SessionCommandResult SessionTimerService::startSession(const StartSessionParams& params)
{
    if (auto valid = validate(SessionEventKind::initFocus); !valid)
        return valid;
    // A start accepted moments ago has not reached the machine yet; a second one would pass the check here
    // and then be ignored by the breathing screen, so it is refused now.
    if (!m_pendingStarts.empty())
        return tl::unexpected(invalidActionError(m_stateProvider->state()));
    // The id lets the callback remove its own entry. If the first start gets id 0, a second call
    // 100 ms later finds the map filled and is refused; at 200 ms entry 0 is erased and the map no
    // longer blocks a start.
    const quint64 id = m_nextStartId++;
    m_pendingStarts.emplace(id, m_scheduler.after(startDelay, [this, id, params] {
        // Held until it ran; destroying the service cancels the ones still waiting.
        m_pendingStarts.erase(id);
        deliverStart(params);
    }));
    // The breathing screen is what the user sees next, even when this start skips it.
    if (hasBreathing())
        m_windowManager->activateWindow();
    return {};
}

void SessionTimerService::deliverStart(const StartSessionParams& params)
{
    InitFocusParams init;
    init.totalSecond = params.durationSecond;
    init.notes = params.notes;
    init.skipBreathe = params.skipBreathe;

    if (params.variant == StartSessionParams::Variant::todo && m_featureFlagManager->isTodoEnabled()) {
        if (std::optional<TodoStruct> todo = m_todoList->getActiveTodo()) {
            init.variant = std::move(*todo);
            m_store->event(SessionEvent::initFocus(std::move(init)));
            return;
        }
    }

    // A typed name wins over the id; a name that matches no category leaves the id as given.
    std::optional<QString> projectId = params.projectId;
    // With id "a" and a name that belongs to project "b", the session gets "b"; with an unknown
    // name it keeps "a"; with neither given it has no project.
    if (params.projectName) {
        if (std::optional<Project> project = m_projectService->getProjectFromProjectName(*params.projectName))
            projectId = project->id;
    }
    init.variant = InitFocusParams::Free{params.title, projectId, std::nullopt};
    m_store->event(SessionEvent::initFocus(std::move(init)));
}

// Takes over only the name and project of the last session; the other parameters keep their
// defaults. Without a last session it still starts, with default parameters throughout. Validating
// first spares the repository lookup for a refused command, and `startSession()` then adds the
// check for a pending start.
SessionCommandResult SessionTimerService::startPreviousSession()
{
    if (auto valid = validate(SessionEventKind::initFocus); !valid)
        return valid;
    StartSessionParams params;
    if (std::optional<SessionTaskStruct> last = m_sessionTaskRepository->getLastSession()) {
        params.title = last->name;
        params.projectId = last->projectId;
    }
    if (auto started = startSession(params); !started)
        return started;
    if (hasBreathing())
        m_windowManager->activateWindow();
    return {};
}

SessionCommandResult SessionTimerService::stopWorking(const StopWorkingParams& payload)
{
    // Sent before the window is touched, so a refused stop leaves the window where it is.
    if (auto sent = send(SessionEvent::stopWorking(payload)); !sent)
        return sent;
    // The reflection form comes next.
    if (m_appState->showReflectionOnTaskEnd())
        m_windowManager->activateWindow();
    return {};
}

SessionCommandResult SessionTimerService::abandonSession()
{
    return send(SessionEvent(SessionEventKind::abandonSession));
}

SessionCommandResult SessionTimerService::incrementBy5()
{
    return send(SessionEvent(SessionEventKind::incrementTimerByFive));
}

SessionCommandResult SessionTimerService::decrementBy5()
{
    return send(SessionEvent(SessionEventKind::decrementTimerByFive));
}

// A single event covers both recording and restarting, so it goes out at once, without the delay
// and the pending-start check of `startSession()`.
SessionCommandResult SessionTimerService::repeatSession()
{
    return send(SessionEvent(SessionEventKind::recordCurrentAndStartNewSession));
}

SessionCommandResult SessionTimerService::updateActiveSession(const UpdateActiveSessionParams& payload)
{
    return send(SessionEvent::updateActiveSession(payload));
}

// Posts `startFocus`, not the `initFocus` that `startSession()` uses, so it is validated as a
// different event and is not caught by the `breathe` rule in `machineIgnores()`.
SessionCommandResult SessionTimerService::skipBreathe()
{
    return send(SessionEvent(SessionEventKind::startFocus));
}

SessionCommandResult SessionTimerService::startBreak(const TakeRestParams& payload)
{
    // Before the check: even a refused break brings the reflection form forward.
    if (m_stateProvider->state() != SessionState::idle && m_appState->showReflectionOnTaskEnd())
        m_windowManager->activateWindow();
    // The result reflects this check alone; a window already brought forward stays there when the
    // break is refused.
    return send(SessionEvent::takeRest(payload));
}

// The same event is posted whichever way the toggle goes. In `session_end` the command is refused
// through `machineIgnores()`.
SessionCommandResult SessionTimerService::togglePause()
{
    return send(SessionEvent(SessionEventKind::togglePauseTimer));
}

} // namespace kairu
