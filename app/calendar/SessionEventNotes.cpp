/*
 * Puts focus and pause totals ahead of a paused session's notes. A session 1500 s long with 300 s
 * of pauses begins "total focus: 1200.0, total pause: 300.0".
 */
#include "app/calendar/SessionEventNotes.h"

#include "app/model/session/SessionTaskViewStruct.h"

#include <QLocale>

namespace kairu {

QString shortestDecimal(double seconds)
{
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString sessionEventNotes(const SessionTaskViewStruct& task)
{
    const double pauses = task.totalPausesSecond();
    // Written as a negation so that a NaN total also yields the bare notes.
    if (!(pauses > 0))
        return task.notes;
    const double focus = double(task.startDate.msecsTo(task.endDate)) / 1000.0 - pauses;
    return QStringLiteral("total focus: ") + shortestDecimal(focus) + QStringLiteral(", total pause: ") +
           shortestDecimal(pauses) + QStringLiteral(" \n \n ") + task.notes;
}

} // namespace kairu
