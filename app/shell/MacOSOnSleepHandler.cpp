/*
 * Turns a sleep signal into at most one timer command and then lets the sleep go on. Launch
 * connects and starts the sleep source; systemWillSleep only queues reactToSleep, which reads the
 * setting, sends the command and leaves allowSleep to the completion handler. A non-empty
 * m_observers marks that the handler is watching, so a repeated launch or termination call does
 * nothing.
 */
#include "app/shell/MacOSOnSleepHandler.h"

#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "app/sync/WebsocketManager.h"
#include "platform/time/WhenFinished.h"
#include "platform/workspace/SleepSource.h"

namespace kairu {

using UsageInstrumentation::EventName;

MacOSOnSleepHandler::MacOSOnSleepHandler(AppState& state, SessionMachineService& store,
                                         AsyncSessionTimerServicable& sessionTimerServiceWithRESTApi,
                                         WebsocketManager& websocketManager, Instrumentable& instr,
                                         SleepSource& sleepSource, WorkspaceEvents& workspaceEvents,
                                         QObject* parent)
    : QObject(parent), m_state(state), m_store(store),
      m_sessionTimerServiceWithRESTApi(sessionTimerServiceWithRESTApi), m_websocketManager(websocketManager),
      m_instr(instr), m_sleepSource(sleepSource), m_workspaceEvents(workspaceEvents)
{
}

// Covers a handler destroyed without a forwarded termination. It may still call the sleep source,
// which therefore has to outlive the handler.
MacOSOnSleepHandler::~MacOSOnSleepHandler()
{
    applicationWillTerminate();
}

void MacOSOnSleepHandler::applicationDidFinishLaunching()
{
    if (!m_observers.empty())
        return;
    m_observers.push_back(
        connect(&m_sleepSource, &SleepSource::willSleep, this, &MacOSOnSleepHandler::systemWillSleep));
    // The receiver is the workspace events object, so Qt would not break this connection when the
    // handler goes; the kept handle lets termination do it.
    m_observers.push_back(
        connect(&m_sleepSource, &SleepSource::didWake, &m_workspaceEvents, &WorkspaceEvents::didWake));
    // Started after both connections, so no early signal is missed.
    m_sleepSource.start();
}

void MacOSOnSleepHandler::applicationWillTerminate()
{
    if (m_observers.empty())
        return;
    for (const auto& observer : m_observers)
        disconnect(observer);
    m_observers.clear();
    m_sleepSource.stop();
}

void MacOSOnSleepHandler::systemWillSleep()
{
    // Answered at once; the reaction runs as its own step on the GUI thread, and not at all once the handler
    // is gone.
    QMetaObject::invokeMethod(this, &MacOSOnSleepHandler::reactToSleep, Qt::QueuedConnection);
}

void MacOSOnSleepHandler::reactToSleep()
{
    using Variant = WhenMacGoesToSleepVariant;
    const Variant variant = m_state.whenMacGoesToSleepVariant();
    if (variant == Variant::DoNothing) {
        m_sleepSource.allowSleep();
        return;
    }
    // The state is not looked at here: the timer service refuses what does not fit it.
    m_websocketManager.send(WebsocketManager::Event::disconnect());
    // A choice other than DoNothing and AbandonSession finishes the session. One flag picks both
    // event and command, which keeps them matched.
    const bool abandon = variant == Variant::AbandonSession;
    const EventName event = abandon ? EventName::AbandonSession : EventName::StopWorking;
    const auto command = abandon ? m_sessionTimerServiceWithRESTApi.abandonSession()
                                 : m_sessionTimerServiceWithRESTApi.stopWorking(StopWorkingParams{true});
    // A future can finish without a result, for instance when cancelled, and result() must not be
    // called then. A missing or refused result skips only the event; allowSleep still runs, or the
    // sleep would stay held back.
    whenFinished(command, this, [this, event](const QFuture<SessionCommandResult>& done) {
        if (done.resultCount() > 0 && done.result())
            m_instr.track(event, {{QStringLiteral("source"),
                                   toString(UsageInstrumentation::Source::MacOSGoesToSleep)}});
        m_sleepSource.allowSleep();
    });
}

} // namespace kairu
