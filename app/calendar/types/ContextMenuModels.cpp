// The context-menu models are header-only so far; this unit gives the library something to build.
#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/SessionContextMenuModel.h"
