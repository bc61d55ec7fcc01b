#pragma once

#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"

#include <QFuture>

#include <optional>

namespace kairu {

// Where the category list is kept.
class ProjectRepositable
{
public:
    virtual ~ProjectRepositable() = default;

    // The stored list, with every "$unknown" category read as the default category.
    virtual QList<Project> getAllProjects() const = 0;
    // The active ones of getAllProjects(), in stored order.
    virtual QList<Project> getAllActiveProjects() const = 0;
    virtual std::optional<Project> getProjectById(const QString& id) const = 0;
    // Replaces the stored list. The future ends once the list is written, or with why it was not; the list
    // reads back at once either way.
    virtual QFuture<SaveResult> saveProjects(const QList<Project>& projects) = 0;
};

} // namespace kairu
