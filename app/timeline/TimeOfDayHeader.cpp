/*
 * Builds the pill's key with the translated label as first argument and the clock text as second,
 * and looks up the icon for the same part.
 */
#include "app/timeline/TimeOfDayHeader.h"

#include "app/model/Localization.h"

namespace kairu {

TimeOfDayHeader TimeOfDayHeader::of(DayOfTime part)
{
    return {LocalizedKey{QStringLiteral("$time_of_day_pill"),
                         {localizedString(toString(part)), DayOfTimes::toClockDuration(part)}},
            DayOfTimes::toIconName(part)};
}

} // namespace kairu
