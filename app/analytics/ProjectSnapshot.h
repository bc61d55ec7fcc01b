#pragma once

#include "app/model/project/ProjectServicable.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kairu {

// The category service's answers frozen at one moment, made on the GUI thread from the live service and
// then read from any thread: the store's worker reduces a period with it while the user edits categories.
// Its setters change nothing, so every reader sees the moment it was made.
class ProjectSnapshot final : public ProjectServicable
{
public:
    // Asks `service` for every category it lists and for the category an unknown id gets.
    explicit ProjectSnapshot(const ProjectServicable& service);
    // Categories looked up by id (the first of a repeated id), `fallback` for every other id.
    ProjectSnapshot(const QList<Project>& projects, Project fallback);

    QList<Project> projects() const override { return m_projects; }
    void setProjects(const QList<Project>&) override {}
    QList<Project> activeProjects() const override { return m_activeProjects; }
    void setActiveProjects(const QList<Project>&) override {}
    Project getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const override;
    std::optional<Project> getProjectFromProjectName(const QString& name) const override;

private:
    QList<Project> m_projects;
    QList<Project> m_activeProjects;
    QHash<QString, Project> m_byId;
    Project m_fallback;
};

} // namespace kairu
