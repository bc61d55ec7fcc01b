#include "app/analytics/types/GenerateTaskName.h"

#include "app/model/project/ProjectServicable.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/TaskNormalizer.h"

namespace kairu {

QString generateTaskName(const SessionTaskStruct& task, const ProjectServicable& projectService)
{
    const Project project = projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(task.projectId);
    return TaskNormalizer::normalizeTaskNameAndProjectName(task.name, std::nullopt, project.title);
}

} // namespace kairu
