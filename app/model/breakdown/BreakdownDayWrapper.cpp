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
    for (qint64 i = 0; i <= n; ++i) {
        const QDate day = firstDay.addDays(i);
        const QDateTime dayEnd = day.addDays(1).startOfDay().addSecs(-1);
        pieces.append({i == 0 ? start : day.startOfDay(), i == n ? end : dayEnd});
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
