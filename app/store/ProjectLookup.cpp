/*
 * Scans the list in its given order, so when several titles fold to the same text the earliest
 * project wins.
 */
#include "app/store/ProjectLookup.h"

namespace kairu {

std::optional<Project> firstProjectNamed(const QList<Project>& projects, const QString& name)
{
    const QString wanted = name.toLower().trimmed();
    for (const Project& project : projects)
        if (project.title.toLower().trimmed() == wanted)
            return project;
    return std::nullopt;
}

} // namespace kairu
