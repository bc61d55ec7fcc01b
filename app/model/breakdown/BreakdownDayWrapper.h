#pragma once

#include "app/model/breakdown/HasStartDateAndEndDate.h"
#include "app/model/session/SessionMeta.h"

#include <QDateTime>
#include <QList>
#include <optional>
#include <utility>
#include <vector>

namespace kairu {

// One piece of an item that lies within one local day; `data` is the whole item it was cut from.
template <typename T> struct BreakdownDayWrapper
{
    QDateTime startDate;
    QDateTime endDate;
    T data;

    double totalSecond() const { return secondsBetween(startDate, endDate); }
    friend bool operator==(const BreakdownDayWrapper&, const BreakdownDayWrapper&) = default;
};

namespace breakdown::detail {

// The day pieces of [start, end] on the local calendar: the first from the start, later ones from their
// midnight, every piece but the last ending at the next midnight, so that the pieces add up to the item. An
// item ending exactly at a midnight has no piece on the day that midnight starts, unless it also starts
// there. None when the end precedes the start.
QList<std::pair<QDateTime, QDateTime>> splitIntoDays(const QDateTime& start, const QDateTime& end);

// Whether a piece belongs to the window [lower, upper): it starts inside it and ends by its upper bound, so a
// piece ending at the midnight that closes the window is in and one starting there is not.
bool insideWindow(const QDateTime& start, const QDateTime& end, const QDateTime& lower,
                  const QDateTime& upper);

// Lower and upper bound of a window, as whole local days when `byStartOfDay` is set.
std::pair<QDateTime, QDateTime> window(const QDateTime& startDate, const QDateTime& endDate,
                                       bool byStartOfDay);

// Seconds of [start, end] that lie inside [pieceStart, pieceEnd]; 0 when they do not meet or are inverted.
double overlapSeconds(const QDateTime& start, const QDateTime& end, const QDateTime& pieceStart,
                      const QDateTime& pieceEnd);

// The local midnights of a window of whole days with their instants, so that an item lying inside the
// window is cut into days without a time zone look-up of its own: each look-up reads the zone file's status
// from disk.
class LocalDays
{
public:
    LocalDays() = default;
    // From the window's first midnight to its last; holds none when they are not in order or the window has
    // more than `enough` days, where working the midnights out would cost more than it saves.
    LocalDays(const QDateTime& lower, const QDateTime& upper, qsizetype enough);

    // The pieces `splitIntoDays` gives for [start, end] when it lies inside the window; nothing otherwise.
    std::optional<QList<std::pair<QDateTime, QDateTime>>> split(const QDateTime& start,
                                                                const QDateTime& end) const;

private:
    QList<QDateTime> m_midnights;
    std::vector<qint64> m_instants;
};

} // namespace breakdown::detail

// Splits every item into day pieces (item after item, day after day) and keeps the pieces inside the window
// (`insideWindow`); a piece crossing a bound is dropped.
template <HasStartDateAndEndDate T>
QList<BreakdownDayWrapper<T>> toBreakdownDayWrapper(const QList<T>& items, const QDateTime& startDate,
                                                    const QDateTime& endDate, bool byStartOfDay)
{
    const auto [localLower, localUpper] = breakdown::detail::window(startDate, endDate, byStartOfDay);
    // Compared as instants: a local time is looked up in the time zone at every comparison.
    const QDateTime lower = localLower.toUTC();
    const QDateTime upper = localUpper.toUTC();
    const breakdown::detail::LocalDays days =
        byStartOfDay ? breakdown::detail::LocalDays(localLower, localUpper, items.size())
                     : breakdown::detail::LocalDays();
    QList<BreakdownDayWrapper<T>> out;
    for (const T& item : items) {
        if (const auto inside = days.split(item.startDate, item.endDate)) {
            for (const auto& [s, e] : *inside)
                out.append(BreakdownDayWrapper<T>{s, e, item});
            continue;
        }
        for (const auto& [s, e] : breakdown::detail::splitIntoDays(item.startDate, item.endDate))
            if (breakdown::detail::insideWindow(s, e, lower, upper))
                out.append(BreakdownDayWrapper<T>{s, e, item});
    }
    return out;
}

// A session piece's length minus the part of each of the session's pauses that lies inside the piece. Every
// pause is subtracted by its overlap, so one that ends with the session or crosses midnight still counts.
// Overlapping pauses are each subtracted; the result is not clamped.
template <typename Task> double totalBreakdownDurationMinusPauseSecond(const BreakdownDayWrapper<Task>& piece)
{
    double pause = 0;
    for (const SessionMeta& m : piece.data.meta)
        if (m.type == SessionMetaType::PAUSE)
            pause +=
                breakdown::detail::overlapSeconds(m.startDate, m.endDate, piece.startDate, piece.endDate);
    return piece.totalSecond() - pause;
}

template <typename Task>
double cumulativetotalBreakdownDurationMinusPauseSecond(const QList<BreakdownDayWrapper<Task>>& pieces)
{
    double total = 0;
    for (const auto& piece : pieces)
        total += totalBreakdownDurationMinusPauseSecond(piece);
    return total;
}

} // namespace kairu
