/*
 * Answers the steps of a request to start a session without starting one here. The two resolve
 * steps accept whatever the request holds, the options step lists category titles, and handle()
 * passes the request on.
 */
#include "app/automation/StartSessionIntentHandler.h"

#include "app/store/AppGroupProjectService.h"

namespace kairu {

StartSessionIntentHandler::StartSessionIntentHandler(
    std::shared_ptr<Repository<QList<Project>>> projectsRepository)
    : m_projectsRepository(std::move(projectsRepository))
{
}

StartSessionIntentResponse StartSessionIntentHandler::handle(const StartSessionIntent&)
{
    return StartSessionIntentResponse(IntentResponseCode::continueInApp, nullptr);
}

StringResolutionResult StartSessionIntentHandler::resolveIntention(const StartSessionIntent& intent)
{
    // Success is given even for a missing intention, so the request is never held up by a question
    // about it.
    return StringResolutionResult::success(intent.intention.value_or(QString()));
}

StringResolutionResult StartSessionIntentHandler::resolveCategoryName(const StartSessionIntent& intent)
{
    return StringResolutionResult::success(intent.categoryName.value_or(QString()));
}

QFuture<QStringList>
StartSessionIntentHandler::provideCategoryNameOptionsCollection(const StartSessionIntent&)
{
    // Read afresh for each request: the app rewrites the list at every change.
    const AppGroupProjectService projects(m_projectsRepository);
    // Titles keep the order of activeProjects(), and two categories with the same title are listed
    // twice. The list is complete before the future is returned.
    QStringList titles;
    for (const Project& project : projects.activeProjects())
        titles.append(project.title);
    return QtFuture::makeReadyFuture(titles);
}

} // namespace kairu
