#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QString>
#include <libical/ical.h>
#include <optional>

namespace kairu {

// A VALARM as the store shows it; nothing when it has no trigger.
std::optional<StoreAlarm> icsAlarm(icalcomponent* valarm);

// A new VALARM for `alarm` of an event titled `title`.
icalcomponent* newIcsAlarm(const StoreAlarm& alarm, const QString& title);

} // namespace kairu
