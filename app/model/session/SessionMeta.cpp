/*
 * Filters and sums the pause entries of a session, with time differences taken in milliseconds and
 * returned as fractional seconds.
 */
#include "app/model/session/SessionMeta.h"

namespace kairu {

QList<SessionMeta> pauses(const QList<SessionMeta>& meta)
{
    QList<SessionMeta> out;
    out.reserve(meta.size());
    for (const SessionMeta& m : meta)
        if (m.type == SessionMetaType::PAUSE)
            out.append(m);
    return out;
}

double secondsBetween(const QDateTime& start, const QDateTime& end)
{
    // Dividing by 1000.0 keeps the fraction: 1500 ms gives 1.5, and swapped instants give -1.5.
    return double(end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch()) / 1000.0;
}

double totalPausesSecond(const QList<SessionMeta>& meta)
{
    double total = 0;
    for (const SessionMeta& m : meta)
        if (m.type == SessionMetaType::PAUSE)
            total += secondsBetween(m.startDate, m.endDate);
    return total;
}

} // namespace kairu
