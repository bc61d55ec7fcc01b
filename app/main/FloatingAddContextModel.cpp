#include "app/main/FloatingAddContextModel.h"

#include <QTimeZone>

namespace kairu {

QDateTime FloatingAddContextModel::referenceDate(const QDateTime& selectedDate, const QDateTime& now)
{
    if (!selectedDate.isValid())
        return now;
    const QDate day = selectedDate.toTimeZone(now.timeZone()).date();
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    const QDateTime reference(day, time, now.timeZone());
    // Qt moves a skipped time past the gap; the calendar would form no date there.
    if (!reference.isValid() || reference.date() != day || reference.time() != time)
        return now;
    return reference;
}

StartAndEndDate FloatingAddContextModel::calendarEventRange(const QDateTime& referenceDate,
                                                            qint64 sessionMinutes)
{
    return {referenceDate, referenceDate.addSecs(sessionMinutes * 60)};
}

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
