#pragma once

#include "app/analytics/types/ComponentPosition.h"
#include "app/calendar/types/EventCalendarDomain.h"

namespace kairu {

// The calendar event whose context menu is open; the main window shows the menu while the app state holds
// one. A snapshot, so it stays valid when the event changes or goes meanwhile. It names the kind of page the
// block sits on; the day calendar's blocks are on the main screens.
struct CalendarContextMenuModel
{
    EventCalendarDomain event;
    ComponentPosition componentPosition = ComponentPosition::GlobalPage;

    // Another id means another event: the menu's content is replaced, not kept.
    const QString& id() const { return event.id; }
};

} // namespace kairu
