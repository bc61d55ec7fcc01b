/*
 * Builds the states other than idle; a given edit variant is set only together with the editing
 * kind, which editVariant checks.
 */
#include "app/calendar/CalendarState.h"

#include <utility>

namespace kairu {

CalendarState CalendarState::editing(EditVariant variant)
{
    CalendarState state;
    state.m_kind = Kind::editing;
    state.m_edit = std::move(variant);
    return state;
}

CalendarState CalendarState::magnifyDailyCalendar()
{
    CalendarState state;
    state.m_kind = Kind::magnifyDailyCalendar;
    return state;
}

} // namespace kairu
