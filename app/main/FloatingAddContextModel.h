#pragma once

#include "app/model/date/StartAndEndDate.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QString>

namespace kairu {

// What the floating add menu's two entries prefill: one focus-session length on the day the calendar shows,
// starting (an event) or ending (a session) at the present time of day.
struct FloatingAddContextModel
{
    // The selected day's date with now's time of day, in now's zone, moved on to the clock change where the
    // clocks skip that time on that day; now itself when no day is selected yet.
    static QDateTime referenceDate(const QDateTime& selectedDate, const QDateTime& now);
    // From the reference date on, `sessionMinutes` long.
    static StartAndEndDate calendarEventRange(const QDateTime& referenceDate, qint64 sessionMinutes);
    // A focus session of the active category ending at the reference date, with no id, intention or notes:
    // the add form assigns the id and takes the rest from its fields.
    static SessionTaskStruct sessionRecord(const QDateTime& referenceDate, qint64 sessionMinutes,
                                           const QString& activeProjectId);
};

} // namespace kairu
