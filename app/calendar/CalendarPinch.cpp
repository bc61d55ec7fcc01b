/*
 * Passes trackpad and wheel zoom on to the calendar as one kind of pinch. Both go through changed,
 * which refuses while a block is edited, and finish in ended, which completes the zoom and tracks
 * its direction.
 */
#include "app/calendar/CalendarPinch.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/growth/types/Instrumentable.h"

#include <utility>

namespace kairu {

CalendarPinch::CalendarPinch(CalendarStateManager& calendarStateManager, Instrumentable& instr,
                             Scheduler& scheduler)
    : m_calendarStateManager(calendarStateManager), m_instr(instr), m_scheduler(scheduler)
{
}

bool CalendarPinch::isAvailable() const
{
    return !m_calendarStateManager.state().isEditing();
}

bool CalendarPinch::changed(double value)
{
    if (!isAvailable())
        return false;
    m_pinching = true;
    m_value = value;
    m_calendarStateManager.onMagnifyChange(value);
    return true;
}

void CalendarPinch::ended()
{
    m_wheelEnd.cancel();
    // A second end, or one without a pinch, records nothing.
    if (!std::exchange(m_pinching, false))
        return;
    // Back to 1, so the next wheel pinch starts afresh; a scale of exactly 1 counts as
    // demagnified.
    const double value = std::exchange(m_value, 1);
    m_calendarStateManager.onMagnifyComplete();
    using namespace UsageInstrumentation;
    const bool magnified = value > 1;
    m_instr.track(magnified ? EventName::MagnifyCalendar : EventName::DemagnifyCalendar,
                  {{QStringLiteral("source"), toString(magnified ? Source::TrackPadMagnifyCalendar
                                                                 : Source::TrackPadDemagnifyCalendar)}});
}

bool CalendarPinch::wheel(double notches)
{
    // Notches add up: three from 1 give 1.3.
    if (!changed((m_pinching ? m_value : 1) + notches * wheelStep))
        return false;
    m_wheelEnd = m_scheduler.after(wheelEndDelay, [this] { ended(); });
    return true;
}

} // namespace kairu
