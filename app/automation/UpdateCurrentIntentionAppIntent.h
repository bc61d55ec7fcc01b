#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/SessionIntentSteps.h"

#include <chrono>

namespace kairu {

// Asks the user for a new intention in Kairu's own prompt, every time, and puts the answer on the running
// session. A prompt closed, or left unanswered for `answerTimeout`, ends the call cancelled with nothing
// changed.
class UpdateCurrentIntentionAppIntent final : public AppIntent
{
public:
    // The interface tells callers to wait this long for the reply.
    static constexpr std::chrono::seconds answerTimeout{120};

    explicit UpdateCurrentIntentionAppIntent(SessionIntentSteps steps);

    QString title() const override { return QStringLiteral("$set_current_intention"); }
    QFuture<IntentOutcome> perform() override;

private:
    SessionIntentSteps m_steps;
};

} // namespace kairu
