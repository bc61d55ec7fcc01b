#include "app/model/date/ExistingDateTime.h"

namespace kairu {

QDateTime existingDateTime(QDate day, QTime time, const QTimeZone& zone)
{
    const QDateTime wanted(day, time, zone);
    if (wanted.isValid() && wanted.date() == day && wanted.time() == time)
        return wanted;
    // In a gap. Its clock times, read as if they were UTC, lie between the transition plus the offset before
    // it and the transition plus the offset after it. The search starts days early: a change at midnight is
    // the day's start itself, which a search from that start would pass over.
    const QDateTime naive(day, time, Qt::UTC);
    const auto transitions = zone.transitions(naive.addDays(-2), naive.addDays(2));
    for (const QTimeZone::OffsetData& change : transitions) {
        const int before = zone.offsetFromUtc(change.atUtc.addSecs(-1));
        if (change.offsetFromUtc <= before)
            continue;
        const QDateTime gapStart = change.atUtc.addSecs(before);
        const QDateTime gapEnd = change.atUtc.addSecs(change.offsetFromUtc);
        if (gapStart <= naive && naive < gapEnd)
            return change.atUtc.toTimeZone(zone);
    }
    return wanted.isValid() ? wanted : QDateTime();
}

} // namespace kairu
