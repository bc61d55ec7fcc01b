/*
 * Wraps the new project in an AddProject event and hands it to the dispatcher, returning no
 * outcome.
 */
#include "app/store/ProjectCommandService.h"

#include "app/sync/types/EventDispatchable.h"

namespace kairu {

void ProjectCommandService::add(const Project& project)
{
    m_dispatcher.dispatch(EventObject::Project(ProjectType::AddProject{project}));
}

} // namespace kairu
