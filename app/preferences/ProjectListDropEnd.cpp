#include "app/preferences/ProjectListDropEnd.h"

#include "app/sync/EventControllerRepository.h"

namespace kairu {

QList<OptionalProject> reorderedProjects(const QList<UpdateOrder>& updates)
{
    QList<OptionalProject> projects;
    projects.reserve(updates.size());
    for (const UpdateOrder& update : updates)
        projects.append(OptionalProject{update.id, std::nullopt, update.order, std::nullopt, std::nullopt});
    return projects;
}

SortableList<Project>::DropEnd projectListDropEnd(EventControllerRepository& eventControllerRepository)
{
    return [&eventControllerRepository](int, int, const QList<UpdateOrder>& updates) {
        // A failed commit is logged by the repository; the list stays as it was.
        (void)eventControllerRepository.handleEvent(
            EventObject::Project(ProjectType::EditProjects{reorderedProjects(updates)}));
    };
}

} // namespace kairu
