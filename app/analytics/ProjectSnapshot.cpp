/*
 * Copies a category service's lists and look-up answers into members, which later calls read
 * without going back to the service. Ids outside the list share one answer, obtained once by
 * asking for an id made up to match no listed category.
 */
#include "app/analytics/ProjectSnapshot.h"

#include "app/store/ProjectLookup.h"

#include <algorithm>

namespace kairu {

namespace {

// An id no listed category has, to learn what the service answers for an unknown one.
QString unlistedId(const QList<Project>& projects)
{
    QString id = QStringLiteral("\u0001");
    const auto listed = [&projects](const QString& candidate) {
        return std::any_of(projects.cbegin(), projects.cend(),
                           [&candidate](const Project& p) { return p.id == candidate; });
    };
    // Each turn makes the id one character longer, so it can meet each listed id at most once and
    // the loop ends.
    while (listed(id))
        id += QChar(0x0001);
    return id;
}

} // namespace

// Members are initialised in the order they are declared, so `m_projects` is filled before
// `unlistedId` reads it for `m_fallback`.
ProjectSnapshot::ProjectSnapshot(const ProjectServicable& service)
    : m_projects(service.projects()), m_activeProjects(service.activeProjects()),
      m_fallback(service.getProjectFromProjectIdFallbackToActiveIfNotExists(unlistedId(m_projects)))
{
    for (const Project& p : m_projects)
        if (!m_byId.contains(p.id))
            m_byId.insert(p.id, service.getProjectFromProjectIdFallbackToActiveIfNotExists(p.id));
}

ProjectSnapshot::ProjectSnapshot(const QList<Project>& projects, Project fallback)
    : m_projects(projects), m_activeProjects(kairu::activeProjects(projects)), m_fallback(std::move(fallback))
{
    for (const Project& p : m_projects)
        if (!m_byId.contains(p.id))
            m_byId.insert(p.id, p);
}

Project ProjectSnapshot::getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const
{
    return m_byId.value(id, m_fallback);
}

std::optional<Project> ProjectSnapshot::getProjectFromProjectName(const QString& name) const
{
    return firstProjectNamed(m_activeProjects, name);
}

} // namespace kairu
