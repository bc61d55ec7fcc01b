/*
 * Moves the title, the step and its steps object into the intent.
 */
#include "app/automation/ParameterlessAppIntent.h"

namespace kairu {

ParameterlessAppIntent::ParameterlessAppIntent(QString title, Step step, SessionIntentSteps steps)
    : m_title(std::move(title)), m_step(std::move(step)), m_steps(std::move(steps))
{
}

} // namespace kairu
