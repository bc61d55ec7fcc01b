/*
 * Gathers the services a block menu works with: most come from the view context, the clock too,
 * while the session manager is the caller's own.
 */
#include "gui/calendar/ContextMenuServicesOf.h"

#include "app/design/types/ToastQueue.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

ContextMenuServices contextMenuServices(const ViewContext& context, SessionTaskManager& sessionTaskManager)
{
    const ViewServices& services = context.services();
    // The values are matched by position, so their order must follow ContextMenuServices.
    return {services.sessionMachine,      services.appState,  services.projectService, services.instr,
            services.sessionTimerService, sessionTaskManager, context.clock()};
}

} // namespace kairu
