#include "app/model/breakdown/BreakdownDayWrapper.h"

namespace kairu::breakdown::detail {

QList<std::pair<QDateTime, QDateTime>> splitIntoDays(const QDateTime& start, const QDateTime& end)
{
    if (end < start)
        return {};
    const QDate firstDay = start.toLocalTime().date();
    const QDate lastDay = end.toLocalTime().date();
    if (firstDay == lastDay)
        return {{start, end}};
    const qint64 n = firstDay.daysTo(lastDay);
    QList<std::pair<QDateTime, QDateTime>> pieces;
    pieces.reserve(n + 1);
    // Each local time costs a time zone look-up: a day starts where the one before it ended.
    QDateTime dayStart = start;
    for (qint64 i = 0; i <= n; ++i) {
        if (i == n) {
            pieces.append({dayStart, end});
            break;
        }
        const QDateTime nextStart = firstDay.addDays(i + 1).startOfDay();
        pieces.append({dayStart, nextStart.addSecs(-1)});
        dayStart = nextStart;
    }
    return pieces;
}

std::pair<QDateTime, QDateTime> window(const QDateTime& startDate, const QDateTime& endDate,
                                       bool byStartOfDay)
{
    if (!byStartOfDay)
        return {startDate, endDate};
    return {startDate.toLocalTime().date().startOfDay(), endDate.toLocalTime().date().startOfDay()};
}

double overlapSeconds(const QDateTime& start, const QDateTime& end, const QDateTime& pieceStart,
                      const QDateTime& pieceEnd)
{
    const QDateTime from = std::max(start, pieceStart);
    const QDateTime to = std::min(end, pieceEnd);
    return to > from ? secondsBetween(from, to) : 0.0;
}

} // namespace kairu::breakdown::detail
