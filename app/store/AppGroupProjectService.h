#pragma once

#include "app/model/project/ProjectServicable.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// Category lookups over the app-group copy, for the extensions and the automation requests. It reads the
// list once when made and never again, so it can be made, used and dropped on any thread.
class AppGroupProjectService final : public ProjectServicable
{
public:
    // Over AppGroup::projectsRepository() when no repository is given.
    explicit AppGroupProjectService(std::shared_ptr<Repository<QList<Project>>> repository = nullptr);

    QList<Project> projects() const override { return m_projects; }
    void setProjects(const QList<Project>& projects) override { m_projects = projects; }
    // The active categories in stored order (not sorted).
    QList<Project> activeProjects() const override { return m_activeProjects; }
    void setActiveProjects(const QList<Project>& projects) override { m_activeProjects = projects; }

    // The first category with that id; otherwise a new default category titled "General".
    Project getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const override;
    std::optional<Project> getProjectFromProjectName(const QString& name) const override;

    // The list under "KairuProjects" in the app-group suite; empty when absent or not a JSON list.
    static QList<Project> loadProjects();

private:
    std::shared_ptr<Repository<QList<Project>>> m_repository;
    QList<Project> m_projects;
    QList<Project> m_activeProjects;
};

} // namespace kairu
