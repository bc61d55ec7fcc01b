#pragma once

#include "app/analytics/types/ComponentPosition.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/session/SessionTaskStruct.h"

namespace kairu {

// The stored session or break whose context menu is open; the main window shows the menu while the app state
// holds one. A copy, so it stays valid when the session changes or goes meanwhile. It names the kind of page
// the item sits on and where the click came from, which the menu's usage events carry.
struct SessionContextMenuModel
{
    ComponentPosition componentPosition = ComponentPosition::AnalyticsPage;
    SessionTaskStruct task;
    UsageInstrumentation::Source source = UsageInstrumentation::Source::TimelineItem;

    // Another id means another item: the menu's content is replaced, not kept.
    const QString& id() const { return task.id; }
};

} // namespace kairu
