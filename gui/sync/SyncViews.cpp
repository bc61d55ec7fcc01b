/*
 * Registers a builder that makes each SyncIndicator with the animator and reachable service of the
 * context it is given at that moment.
 */
#include "gui/sync/SyncViews.h"
#include "app/sync/Reachable.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/sync/SyncIndicator.h"

namespace kairu {

void registerSyncViews(ViewBuilders& builders)
{
    builders.syncIndicator.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SyncIndicator(context.animator(), context.services().reachable, parent);
    });
}

} // namespace kairu
