/*
 * Builds a question from the running session's main task, puts it to the user and passes the
 * answer to the shared session steps, while a timer stands ready to dismiss the prompt. The answer
 * comes after perform has returned, so the continuation carries its own copy of the steps and a
 * share of the timer's handle.
 */
#include "app/automation/UpdateCurrentIntentionAppIntent.h"

#include "app/automation/IntentionPromptable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "platform/time/Scheduler.h"
#include "platform/time/WhenFinished.h"

#include <memory>

namespace kairu {

UpdateCurrentIntentionAppIntent::UpdateCurrentIntentionAppIntent(SessionIntentSteps steps)
    : m_steps(std::move(steps))
{
}

QFuture<IntentOutcome> UpdateCurrentIntentionAppIntent::perform()
{
    AppIntentServices services = m_steps.services()();
    const QString current = services.sessionMachine.mainTask();
    const QString text =
        LocalizedKey{QStringLiteral("$whats_the_new_intention_current_one_is %1"), {current}}.text();
    // The answer goes on through the intents service; once that is gone the call ends cancelled.
    QObject* context = m_steps.context();
    if (!context)
        return SessionIntentSteps::cancelled();
    IntentionPromptable& prompt = services.intentionPrompt;
    auto timeout = std::make_shared<Cancellable>(
        services.scheduler.after(answerTimeout, [&prompt] { prompt.dismiss(); }));
    // The continuation itself returns a future, so the result is a future within a future; unwrap
    // flattens it for the caller.
    return whenAnswered(prompt.ask(text, current), context,
                        [steps = m_steps, timeout](const std::optional<QString>& answer) mutable {
                            // Stopped first, whatever the answer, so that a late timeout cannot
                            // dismiss a prompt opened afterwards.
                            timeout->cancel();
                            if (!answer)
                                return SessionIntentSteps::cancelled();
                            return steps.updateActiveSession(
                                UpdateActiveSessionParams{*answer, std::nullopt, std::nullopt},
                                LocalizedKey{QStringLiteral("$intention_updated"), {}});
                        })
        .unwrap();
}

} // namespace kairu
