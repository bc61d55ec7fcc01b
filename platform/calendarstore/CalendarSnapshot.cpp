#include "platform/calendarstore/CalendarSnapshot.h"

#include <algorithm>

namespace kairu {

void CalendarSnapshot::finish()
{
    std::sort(events.begin(), events.end(), [](const IndexedEvent& a, const IndexedEvent& b) {
        if (a.startMs != b.startMs)
            return a.startMs < b.startMs;
        return a.event.eventIdentifier < b.event.eventIdentifier;
    });
    eventIndex.clear();
    eventIndex.reserve(events.size());
    longestEventMs = 0;
    for (qsizetype i = 0; i < events.size(); ++i) {
        eventIndex.insert(events[i].event.eventIdentifier, i);
        longestEventMs = std::max(longestEventMs, events[i].endMs - events[i].startMs);
    }
}

QList<StoreEvent> CalendarSnapshot::matching(const EventPredicate& predicate) const
{
    QList<StoreEvent> found;
    if (!predicate.start.isValid() || !predicate.end.isValid())
        return found;
    const qint64 start = predicate.start.toMSecsSinceEpoch();
    const qint64 end = predicate.end.toMSecsSinceEpoch();
    // Nothing that starts earlier than the longest event before the range can reach into it.
    const qint64 earliest = start - longestEventMs;
    auto it = std::lower_bound(events.begin(), events.end(), earliest,
                               [](const IndexedEvent& e, qint64 ms) { return e.startMs < ms; });
    for (; it != events.end() && it->startMs < end; ++it) {
        const bool overlaps = it->endMs > start || (it->startMs == it->endMs && it->startMs >= start);
        if (!overlaps)
            continue;
        if (!predicate.calendarIdentifiers.isEmpty()
            && !predicate.calendarIdentifiers.contains(it->event.calendarIdentifier))
            continue;
        found.append(it->event);
    }
    return found;
}

} // namespace kairu
