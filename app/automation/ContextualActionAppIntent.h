#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/SessionIntentSteps.h"

namespace kairu {

// The one-button next step: after a sync with the server, by the snapshot the widgets show, starts the
// recent session again (idle, break, break ended), resumes a paused session, or starts a break (session,
// session ended). Answers the empty dialog; the step it delegates to records the usage event.
class ContextualActionAppIntent final : public AppIntent
{
public:
    explicit ContextualActionAppIntent(SessionIntentSteps steps);

    QString title() const override { return QStringLiteral("$contextual_action"); }
    QFuture<IntentOutcome> perform() override;

private:
    SessionIntentSteps m_steps;
};

} // namespace kairu
