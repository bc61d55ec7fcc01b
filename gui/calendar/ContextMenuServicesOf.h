#pragma once

#include "app/calendar/ContextMenuServices.h"

namespace kairu {

class ViewContext;

// The app's own services for a block's menu, with the menu's session manager.
ContextMenuServices contextMenuServices(const ViewContext& context, SessionTaskManager& sessionTaskManager);

} // namespace kairu
