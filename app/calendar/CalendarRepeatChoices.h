#pragma once

#include "platform/codable/EnumText.h"

#include <QList>
#include <QString>

namespace kairu {

// How often an event repeats, as a list of labels only: nothing turns a choice into a recurrence rule yet,
// and the event editor writes none. The stored text is the display key, which is also the identity.
enum class CalendarRepeatChoices { none, day, week, month, year };
KAIRU_ENUM_TEXT(CalendarRepeatChoices, {CalendarRepeatChoices::none, "$none"},
                {CalendarRepeatChoices::day, "$every_day"}, {CalendarRepeatChoices::week, "$every_week"},
                {CalendarRepeatChoices::month, "$every_month"}, {CalendarRepeatChoices::year, "$every_year"})

namespace CalendarRepeatChoice {
// The five choices in declared order.
const QList<CalendarRepeatChoices>& allCases();
inline QString localizedDescription(CalendarRepeatChoices choice)
{
    return toString(choice);
}
inline QString id(CalendarRepeatChoices choice)
{
    return toString(choice);
}
} // namespace CalendarRepeatChoice

} // namespace kairu
