/*
 * Serves categories from a list held in memory, for tests that need a category service. Lookups by
 * id fall back to the category given at construction, which setProjects leaves unchanged and which
 * need not be in the list.
 */
#pragma once

#include "app/model/project/ProjectServicable.h"

namespace kairu::testing {

// A category service over a fixed list; the selected category answers every unknown id.
class FixedProjectService final : public ProjectServicable
{
public:
    FixedProjectService(QList<Project> projects, Project active)
        : m_projects(std::move(projects)), m_active(std::move(active))
    {
    }

    QList<Project> projects() const override { return m_projects; }
    void setProjects(const QList<Project>& projects) override { m_projects = projects; }
    // The qualified name calls the free function; unqualified, it would find this member.
    QList<Project> activeProjects() const override { return kairu::activeProjects(m_projects); }
    void setActiveProjects(const QList<Project>&) override {}
    Project getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const override
    {
        // The first match wins if ids repeat.
        for (const Project& p : m_projects)
            if (p.id == id)
                return p;
        return m_active;
    }
    std::optional<Project> getProjectFromProjectName(const QString&) const override { return std::nullopt; }

private:
    QList<Project> m_projects;
    Project m_active;
};

} // namespace kairu::testing
