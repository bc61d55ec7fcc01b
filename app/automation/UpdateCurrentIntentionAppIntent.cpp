#include "app/automation/UpdateCurrentIntentionAppIntent.h"

#include "app/automation/IntentionPromptable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "platform/time/Scheduler.h"

#include <QPromise>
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
    IntentionPromptable& prompt = services.intentionPrompt;
    auto timeout = std::make_shared<Cancellable>(
        services.scheduler.after(answerTimeout, [&prompt] { prompt.dismiss(); }));
    auto promise = std::make_shared<QPromise<IntentOutcome>>();
    promise->start();
    const QFuture<IntentOutcome> outcome = promise->future();
    prompt.ask(text, current)
        .then(m_steps.context(), [steps = m_steps, promise, timeout](std::optional<QString> answer) mutable {
            timeout->cancel();
            if (!answer) {
                promise->future().cancel();
                promise->finish();
                return;
            }
            steps
                .updateActiveSession(UpdateActiveSessionParams{*answer, std::nullopt, std::nullopt},
                                     LocalizedKey{QStringLiteral("$intention_updated"), {}})
                .then(steps.context(), [promise](const IntentOutcome& result) {
                    promise->addResult(result);
                    promise->finish();
                });
        });
    return outcome;
}

} // namespace kairu
