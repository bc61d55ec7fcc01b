/*
 * Turns the optional category id into a project and hands it, with the optional intention, to the
 * shared step that updates the session and words the reply.
 */
#include "app/automation/UpdateCurrentSessionAppIntent.h"

#include "app/store/ProjectService.h"

namespace kairu {

UpdateCurrentSessionAppIntent::UpdateCurrentSessionAppIntent(std::optional<QString> intention,
                                                             std::optional<QString> category,
                                                             SessionIntentSteps steps)
    : m_intention(std::move(intention)), m_category(std::move(category)), m_steps(std::move(steps))
{
}

QFuture<IntentOutcome> UpdateCurrentSessionAppIntent::perform()
{
    std::optional<Project> project;
    // Looked up only when a category was given: the lookup falls back to the active project, which
    // would otherwise replace the session's own.
    if (m_category)
        project = m_steps.services()().projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(
            *m_category);
    return m_steps.updateActiveSession(UpdateActiveSessionParams{m_intention, project, std::nullopt},
                                       LocalizedKey{QStringLiteral("$session_updated"), {}});
}

} // namespace kairu
