/*
 * Serves the project list from one stored value and swaps "$unknown" entries for the default on
 * the way out. The swap happens on each read and is not written back, while saves hand the given
 * list to the storage unchanged.
 */
#include "app/store/ProjectRepository.h"

namespace kairu {

ProjectRepository::ProjectRepository(std::shared_ptr<Repository<QList<Project>>> storage)
    : m_storage(std::move(storage))
{
}

QList<Project> ProjectRepository::normalize(QList<Project> projects)
{
    // Works on the by-value copy, so the caller's list is untouched. Entries are not merged: two
    // "$unknown" projects become two defaults.
    for (Project& project : projects)
        if (project.id == u"$unknown")
            project = Project::makeDefault();
    return projects;
}

QList<Project> ProjectRepository::getAllProjects() const
{
    return normalize(m_storage->get());
}

QList<Project> ProjectRepository::getAllActiveProjects() const
{
    return activeProjects(getAllProjects());
}

std::optional<Project> ProjectRepository::getProjectById(const QString& id) const
{
    for (const Project& project : getAllProjects())
        if (project.id == id)
            return project;
    return std::nullopt;
}

QFuture<SaveResult> ProjectRepository::saveProjects(const QList<Project>& projects)
{
    return m_storage->saveAndWrite(projects);
}

} // namespace kairu
