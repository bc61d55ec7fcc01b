/*
 * Chooses one step by the state in the shared snapshot and runs it once a sync with the server has
 * finished. The step is not known when `perform` returns, so it answers with a future built over a
 * promise, which the sync's callback fills with the future of the chosen step. The two layers are
 * then flattened, and a successful answer is replaced by an empty one.
 */
#include "app/automation/ContextualActionAppIntent.h"

#include "platform/time/WhenFinished.h"

#include <QLoggingCategory>
#include <QPromise>
#include <memory>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcContextualAction, "kairu.automation.ContextualActionAppIntent")

QFuture<IntentOutcome> act(SessionIntentSteps& steps)
{
    const RunningSessionModelState state = steps.services()().runningSessionModelRepository.get().state;
    qCInfo(lcContextualAction).noquote() << "currentState:" << toString(state);
    switch (state) {
    case RunningSessionModelState::pause:
        return steps.togglePause();
    case RunningSessionModelState::session:
    case RunningSessionModelState::session_end:
        return steps.stopBreak(false);
    case RunningSessionModelState::idle:
    case RunningSessionModelState::rest:
    case RunningSessionModelState::rest_end:
        break;
    }
    return steps.startRecentSession(false);
}

} // namespace

ContextualActionAppIntent::ContextualActionAppIntent(SessionIntentSteps steps) : m_steps(std::move(steps)) {}

QFuture<IntentOutcome> ContextualActionAppIntent::perform()
{
    QObject* context = m_steps.context();
    if (!context)
        return SessionIntentSteps::cancelled();
    qCInfo(lcContextualAction) << "sync with server";
    // Shared, because the callback runs after this call may have returned and must keep the
    // promise alive until it is filled.
    auto next = std::make_shared<QPromise<QFuture<IntentOutcome>>>();
    next->start();
    QFuture<QFuture<IntentOutcome>> acting = next->future();
    // The snapshot is read after the sync, which may have brought another device's session.
    whenFinished(m_steps.syncWithServer(), context, [steps = m_steps, next]() mutable {
        qCInfo(lcContextualAction) << "sync with server success";
        next->addResult(act(steps));
        next->finish();
    });
    return acting.unwrap().then([](IntentOutcome outcome) -> IntentOutcome {
        // An error passes through untouched; a success loses the step's own answer, whichever step
        // ran.
        if (!outcome)
            return outcome;
        return IntentResult{};
    });
}

} // namespace kairu
