#include "gui/calendar/ContextMenuServicesOf.h"

#include "app/engine/machine/SessionMachineService.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

ContextMenuServices contextMenuServices(const ViewContext& context, SessionTaskManager& sessionTaskManager)
{
    const ViewServices& services = context.services();
    return {services.sessionMachine,      services.appState,  services.projectService, services.instr,
            services.sessionTimerService, sessionTaskManager, context.clock()};
}

} // namespace kairu
