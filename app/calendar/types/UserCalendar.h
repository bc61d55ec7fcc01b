#pragma once

#include "platform/calendarstore/StoreRecords.h"

namespace kairu {

// A calendar of the user's calendar store: the store's own record, so one calendar type runs from the store
// to the screens.
using UserCalendar = StoreCalendar;

} // namespace kairu
