/*
 * Turns a selected day into a moment carrying the current clock time, then builds an interval
 * around it. A calendar event runs forward from that moment, while a session record ends at it:
 * with 14:05 and 25 minutes, 14:05 to 14:30 against 13:40 to 14:05.
 */
#include "app/main/FloatingAddContextModel.h"

#include "app/model/date/ExistingDateTime.h"

#include <QTimeZone>

namespace kairu {

QDateTime FloatingAddContextModel::referenceDate(const QDateTime& selectedDate, const QDateTime& now)
{
    if (!selectedDate.isValid())
        return now;
    // The day is read in the zone of now, since the same instant can fall on another date
    // elsewhere.
    const QDate day = selectedDate.toTimeZone(now.timeZone()).date();
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    // A time the clocks skip on that day becomes the moment they change, also at a change at midnight.
    const QDateTime reference = existingDateTime(day, time, now.timeZone());
    return reference.isValid() ? reference : now;
}

StartAndEndDate FloatingAddContextModel::calendarEventRange(const QDateTime& referenceDate,
                                                            qint64 sessionMinutes)
{
    return {referenceDate, referenceDate.addSecs(sessionMinutes * 60)};
}

// Fields not assigned here keep the defaults of the struct.
SessionTaskStruct FloatingAddContextModel::sessionRecord(const QDateTime& referenceDate,
                                                         qint64 sessionMinutes,
                                                         const QString& activeProjectId)
{
    SessionTaskStruct record;
    record.startDate = referenceDate.addSecs(-sessionMinutes * 60);
    record.endDate = referenceDate;
    record.type = SessionTaskType::fullFocus;
    record.projectId = activeProjectId;
    return record;
}

} // namespace kairu
