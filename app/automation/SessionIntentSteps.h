#pragma once

#include "app/automation/AppIntentServices.h"
#include "app/automation/IntentResult.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/UsageCatalogue.h"

#include <QFuture>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class QObject;

namespace kairu {

// The work the timer intents share, each step on the GUI thread: one command of the timer service, awaited;
// on success one usage event with "source" "AppShortcut"; a refusal passed on unchanged with nothing
// recorded. Intents that need the same step (the contextual action) call the same function. A step whose
// `context` is gone before it continues ends cancelled.
class SessionIntentSteps
{
public:
    SessionIntentSteps(AppIntentServicesProvider services, QObject* context);

    using Command = std::function<QFuture<SessionCommandResult>(AsyncSessionTimerServicable&)>;

    // Runs `command`; on success records `event` with the properties `properties` adds to "source", then
    // answers `dialog`. Both read the services after the command.
    QFuture<IntentOutcome> run(Command command, UsageInstrumentation::EventName event,
                               std::function<QVariantMap(AppIntentServices&)> properties,
                               std::function<LocalizedKey(AppIntentServices&)> dialog);
    // The same with the event chosen after the command; none records nothing.
    using EventAfter = std::function<std::optional<UsageInstrumentation::EventName>(AppIntentServices&)>;
    QFuture<IntentOutcome> run(Command command, EventAfter event,
                               std::function<QVariantMap(AppIntentServices&)> properties,
                               std::function<LocalizedKey(AppIntentServices&)> dialog);

    // "$started " with `name`, after the start was accepted.
    QFuture<IntentOutcome> startSession(const StartSessionParams& params,
                                        std::function<QString(AppIntentServices&)> name);
    // The most recent stored focus session again, or a start with nothing given.
    QFuture<IntentOutcome> startRecentSession(bool skipBreathe);
    // "$session_paused" or "$session_resumed", by the state after the command.
    QFuture<IntentOutcome> togglePause();
    QFuture<IntentOutcome> stopWorking(bool skipReflection);
    QFuture<IntentOutcome> abandonSession();
    // Starts a break, despite the name the protocol gave it.
    QFuture<IntentOutcome> stopBreak(bool skipReflection);
    // Changes the running session's fields that `payload` holds; records nothing.
    QFuture<IntentOutcome> updateActiveSession(const UpdateActiveSessionParams& payload, LocalizedKey dialog);
    // Five minutes more (or less) of the running session or break; the event follows the state the command
    // left: a session's, a break's, or none.
    QFuture<IntentOutcome> adjustBy5(bool increment);
    // One exchange with the server; never fails.
    QFuture<void> syncWithServer();
    // An outcome that is already over, cancelled.
    static QFuture<IntentOutcome> cancelled();

    const AppIntentServicesProvider& services() const { return m_services; }
    QObject* context() const { return m_context; }

private:
    AppIntentServicesProvider m_services;
    QPointer<QObject> m_context;
};

} // namespace kairu
