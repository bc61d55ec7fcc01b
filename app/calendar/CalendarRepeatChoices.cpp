/*
 * Builds the list of repeat choices once, on the first call, and shares it by reference.
 */
#include "app/calendar/CalendarRepeatChoices.h"

namespace kairu::CalendarRepeatChoice {

const QList<CalendarRepeatChoices>& allCases()
{
    static const QList<CalendarRepeatChoices> cases = enumAllCases<CalendarRepeatChoices>();
    return cases;
}

} // namespace kairu::CalendarRepeatChoice
