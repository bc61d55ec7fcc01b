#pragma once

#include "platform/calendarstore/StoreRecords.h"

namespace kairu {

// An event of the user's calendar store as the event editor, the alerts and the gateway see it: the store's
// own record, so one event type runs from the store to the screens. A new event has no identifier until it
// is saved.
using CalendarEvent = StoreEvent;

} // namespace kairu
