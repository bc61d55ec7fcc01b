#include "platform/calendarstore/CalendarSnapshot.h"

#include <algorithm>
#include <vector>

namespace kairu {

void CalendarSnapshot::finish()
{
    struct Key
    {
        qint64 startMs;
        quint64 id;
        const IndexedEvent* event;
    };
    std::vector<Key> keys;
    longestEventMs = 0;
    for (const auto& file : std::as_const(files))
        for (const IndexedEvent& e : *file) {
            keys.push_back({e.startMs, e.order, &e});
            longestEventMs = std::max(longestEventMs, e.endMs - e.startMs);
        }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.startMs != b.startMs)
            return a.startMs < b.startMs;
        if (a.id != b.id)
            return a.id < b.id;
        return a.event->event.eventIdentifier < b.event->event.eventIdentifier;
    });
    events.clear();
    events.reserve(keys.size());
    eventIndex.clear();
    eventIndex.reserve(qsizetype(keys.size()));
    for (const Key& key : keys) {
        events.push_back(key.event);
        eventIndex.insert(key.event->event.eventIdentifier, key.event);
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
                               [](const IndexedEvent* e, qint64 ms) { return e->startMs < ms; });
    for (; it != events.end() && (*it)->startMs < end; ++it) {
        const IndexedEvent& e = **it;
        const bool overlaps = e.endMs > start || (e.startMs == e.endMs && e.startMs >= start);
        if (!overlaps)
            continue;
        if (!predicate.calendarIdentifiers.isEmpty()
            && !predicate.calendarIdentifiers.contains(e.event.calendarIdentifier))
            continue;
        found.append(e.event);
    }
    return found;
}

} // namespace kairu
