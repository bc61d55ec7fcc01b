#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/SessionIntentSteps.h"

#include <functional>

namespace kairu {

// A timer intent without parameters whose whole work is one shared step (toggle pause, stop working,
// abandon, take a break, start the recent session): the type name picks the title and the step.
class ParameterlessAppIntent final : public AppIntent
{
public:
    using Step = std::function<QFuture<IntentOutcome>(SessionIntentSteps&)>;

    ParameterlessAppIntent(QString title, Step step, SessionIntentSteps steps);

    QString title() const override { return m_title; }
    QFuture<IntentOutcome> perform() override { return m_step(m_steps); }

private:
    QString m_title;
    Step m_step;
    SessionIntentSteps m_steps;
};

} // namespace kairu
