/*
 * Turns a stored category list into the id-and-title pairs outside callers see, in the same order.
 */
#include "app/automation/ProjectEntity.h"

namespace kairu {

QList<ProjectEntity> toProjectEntities(const QList<Project>& projects)
{
    QList<ProjectEntity> entities;
    entities.reserve(projects.size());
    for (const Project& project : projects)
        entities.append(toProjectEntity(project));
    return entities;
}

} // namespace kairu
