/*
 * Answers project lookups from two lists taken at construction: the full list and the active
 * subset derived from it. Setting one list does not recompute the other.
 */
#include "app/store/AppGroupProjectService.h"

#include "app/store/AppGroup.h"
#include "app/store/ProjectListDecoding.h"
#include "app/store/ProjectLookup.h"

namespace kairu {

// Members initialise in declaration order, and each initialiser reads the one before it, so the
// repository, full list and active list must stay declared in that order.
AppGroupProjectService::AppGroupProjectService(std::shared_ptr<Repository<QList<Project>>> repository)
    : m_repository(repository ? std::move(repository) : AppGroup::projectsRepository()),
      m_projects(m_repository->get()), m_activeProjects(kairu::activeProjects(m_projects))
{
}

Project AppGroupProjectService::getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const
{
    for (const Project& project : m_projects)
        if (project.id == id)
            return project;
    return Project::makeDefault();
}

std::optional<Project> AppGroupProjectService::getProjectFromProjectName(const QString& name) const
{
    return firstProjectNamed(m_activeProjects, name);
}

QList<Project> AppGroupProjectService::loadProjects()
{
    const auto data = AppGroup::groupUserDefault()->dataForKey(toString(AppGroup::DefaultKey::KairuProjects));
    if (!data)
        return {};
    return decodeProjectList(*data).projects;
}

} // namespace kairu
