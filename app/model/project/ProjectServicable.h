#pragma once

#include "app/model/project/Project.h"

#include <QList>
#include <optional>

namespace kairu {

// The category lookups that components resolving a stored category id or a typed name need.
class ProjectServicable
{
public:
    virtual ~ProjectServicable() = default;

    virtual QList<Project> projects() const = 0;
    virtual void setProjects(const QList<Project>& projects) = 0;
    virtual QList<Project> activeProjects() const = 0;
    virtual void setActiveProjects(const QList<Project>& projects) = 0;
    // The category with that id (archived ones included), else the selected category: never nothing.
    virtual Project getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const = 0;
    virtual std::optional<Project> getProjectFromProjectName(const QString& name) const = 0;

    // Shared by every implementation.
    QList<Project> getActiveProjects(std::optional<int> limit = std::nullopt) const;
    // Active categories whose lower-cased title contains the lower-cased query; an empty query matches none.
    QList<Project> getActiveProjectWith(const QString& titleContains,
                                        std::optional<int> limit = std::nullopt) const;
};

} // namespace kairu
