/*
 * Cuts time spans at local midnights, in two ways that must give equal pieces. splitIntoDays
 * handles any span and looks up each midnight as it goes; LocalDays works out the midnights of a
 * window once and then cuts by binary search. toBreakdownDayWrapper tries LocalDays first and
 * otherwise filters the pieces of splitIntoDays through insideWindow.
 */
#include "app/model/breakdown/BreakdownDayWrapper.h"

#include <algorithm>

namespace kairu::breakdown::detail {

QList<std::pair<QDateTime, QDateTime>> splitIntoDays(const QDateTime& start, const QDateTime& end)
{
    if (end < start)
        return {};
    const QDate firstDay = start.toLocalTime().date();
    const QDate lastDay = end.toLocalTime().date();
    if (firstDay == lastDay)
        return {{start, end}};
    // Monday 22:00 to Wednesday 01:00 gives n = 2 and three pieces: Monday 22:00 to midnight, all
    // of Tuesday, and Wednesday 00:00 to 01:00.
    const qint64 n = firstDay.daysTo(lastDay);
    QList<std::pair<QDateTime, QDateTime>> pieces;
    pieces.reserve(n + 1);
    // Each local time costs a time zone look-up: a day starts where the one before it ended.
    QDateTime dayStart = start;
    for (qint64 i = 0; i <= n; ++i) {
        if (i == n) {
            // An item ending exactly at a midnight has nothing of the day that midnight starts.
            if (dayStart < end)
                pieces.append({dayStart, end});
            break;
        }
        // Taken from the calendar instead of adding 24 hours, because a day on which the clocks
        // change is shorter or longer.
        const QDateTime nextStart = firstDay.addDays(i + 1).startOfDay();
        pieces.append({dayStart, nextStart});
        dayStart = nextStart;
    }
    return pieces;
}

bool insideWindow(const QDateTime& start, const QDateTime& end, const QDateTime& lower,
                  const QDateTime& upper)
{
    // The test against the upper bound matters for an empty piece lying exactly on it, which the
    // other two tests would let in.
    return start >= lower && start < upper && end <= upper;
}

std::pair<QDateTime, QDateTime> window(const QDateTime& startDate, const QDateTime& endDate,
                                       bool byStartOfDay)
{
    if (!byStartOfDay)
        return {startDate, endDate};
    // The upper bound is the midnight that opens the end date's day, so that day itself is
    // outside: the 3rd at 10:00 to the 5th at 10:00 covers the 3rd and the 4th.
    return {startDate.toLocalTime().date().startOfDay(), endDate.toLocalTime().date().startOfDay()};
}

LocalDays::LocalDays(const QDateTime& lower, const QDateTime& upper, qsizetype enough)
{
    const QDate first = lower.date();
    const qint64 count = first.daysTo(upper.date());
    // Returning here leaves both lists empty, which split takes as having no answer, so the caller
    // falls back to splitIntoDays.
    if (!lower.isValid() || !upper.isValid() || count < 1 || count > enough)
        return;
    // One more midnight than days, because the closing one is stored too.
    m_midnights.reserve(count + 1);
    m_instants.reserve(count + 1);
    for (qint64 day = 0; day <= count; ++day) {
        // As the split makes them, so that the pieces are the same values.
        m_midnights.append(first.addDays(day).startOfDay());
        m_instants.push_back(m_midnights.back().toMSecsSinceEpoch());
    }
}

std::optional<QList<std::pair<QDateTime, QDateTime>>> LocalDays::split(const QDateTime& start,
                                                                       const QDateTime& end) const
{
    if (m_instants.empty() || !start.isValid() || !end.isValid())
        return std::nullopt;
    const qint64 from = start.toMSecsSinceEpoch();
    const qint64 to = end.toMSecsSinceEpoch();
    // The closing midnight is refused as well: an empty item lying on it would otherwise give a
    // piece that insideWindow rejects.
    if (to < from || from < m_instants.front() || to >= m_instants.back())
        return std::nullopt;
    const auto dayOf = [this](qint64 at) {
        // The day is the last midnight not after the instant, so an instant exactly on a midnight
        // belongs to the day it opens.
        return std::upper_bound(m_instants.cbegin(), m_instants.cend(), at) - m_instants.cbegin() - 1;
    };
    const qsizetype firstDay = dayOf(from);
    const qsizetype lastDay = dayOf(to);
    if (firstDay == lastDay)
        return QList<std::pair<QDateTime, QDateTime>>{{start, end}};
    QList<std::pair<QDateTime, QDateTime>> pieces;
    pieces.reserve(lastDay - firstDay + 1);
    pieces.append({start, m_midnights[firstDay + 1]});
    for (qsizetype day = firstDay + 1; day < lastDay; ++day)
        pieces.append({m_midnights[day], m_midnights[day + 1]});
    // As in splitIntoDays, an item ending exactly on a midnight gets no empty piece there.
    if (to > m_instants[size_t(lastDay)])
        pieces.append({m_midnights[lastDay], end});
    return pieces;
}

double overlapSeconds(const QDateTime& start, const QDateTime& end, const QDateTime& pieceStart,
                      const QDateTime& pieceEnd)
{
    // A pause from 23:50 to 00:20 against a piece starting at midnight leaves 00:00 to 00:20,
    // which is 1200 seconds.
    const QDateTime from = std::max(start, pieceStart);
    const QDateTime to = std::min(end, pieceEnd);
    return to > from ? secondsBetween(from, to) : 0.0;
}

} // namespace kairu::breakdown::detail
