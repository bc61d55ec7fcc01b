#pragma once

#include "app/calendar/types/EventCalendarDomain.h"

namespace kairu {

// The calendar event whose context menu is open; the main window shows the menu while the app state holds
// one. A snapshot, so it stays valid when the event changes or goes meanwhile. The page the block sits on
// comes with the menus themselves.
struct CalendarContextMenuModel
{
    EventCalendarDomain event;

    const QString& id() const { return event.id; }
};

} // namespace kairu
