/*
 * Builds a session's display name from category title and intention; the session overload looks up
 * the category and passes on to the other, so both share one normalizer call.
 */
#include "app/analytics/types/GenerateTaskName.h"

#include "app/model/project/ProjectServicable.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/TaskNormalizer.h"

namespace kairu {

QString generateTaskName(const SessionTaskStruct& task, const ProjectServicable& projectService)
{
    return generateTaskName(
        task.name, projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(task.projectId));
}

QString generateTaskName(const QString& name, const Project& project)
{
    return TaskNormalizer::normalizeTaskNameAndProjectName(name, std::nullopt, project.title);
}

} // namespace kairu
