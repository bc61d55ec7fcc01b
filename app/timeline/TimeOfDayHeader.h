#pragma once

#include "app/analytics/types/DayOfTime.h"
#include "app/model/LocalizedKey.h"

#include <QString>

namespace kairu {

// The pill over a part of the day's group: its translated label and the hour it starts at, as the two
// arguments of one key so a translation may reorder them ("Morning - 04:00 AM"), and the part's icon.
struct TimeOfDayHeader
{
    LocalizedKey text;
    QString icon;

    static TimeOfDayHeader of(DayOfTime part);
};

} // namespace kairu
