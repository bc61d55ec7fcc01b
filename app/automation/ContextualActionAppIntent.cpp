#include "app/automation/ContextualActionAppIntent.h"

#include <QLoggingCategory>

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
    qCInfo(lcContextualAction) << "sync with server";
    // The snapshot is read after the sync, which may have brought another device's session.
    return m_steps.syncWithServer()
        .then(m_steps.context(),
              [steps = m_steps]() mutable {
                  qCInfo(lcContextualAction) << "sync with server success";
                  return act(steps);
              })
        .unwrap()
        .then([](IntentOutcome outcome) -> IntentOutcome {
            if (!outcome)
                return outcome;
            return IntentResult{};
        });
}

} // namespace kairu
