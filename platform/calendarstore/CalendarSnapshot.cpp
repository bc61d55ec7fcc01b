#include "platform/calendarstore/CalendarSnapshot.h"

#include <QSet>
#include <algorithm>
#include <iterator>
#include <vector>

namespace kairu {

namespace {

bool byStart(const CalendarSnapshot::Entry& a, const CalendarSnapshot::Entry& b)
{
    if (a.startMs != b.startMs)
        return a.startMs < b.startMs;
    if (a.order != b.order)
        return a.order < b.order;
    return a.event->event.eventIdentifier < b.event->event.eventIdentifier;
}

bool byIdentifier(const CalendarSnapshot::Entry& a, const CalendarSnapshot::Entry& b)
{
    if (a.order != b.order)
        return a.order < b.order;
    return a.event->event.eventIdentifier < b.event->event.eventIdentifier;
}

// Keeps the entries of `kept` files from `old` (already ordered) and merges in `fresh` after ordering it.
std::vector<CalendarSnapshot::Entry>
merged(const std::vector<CalendarSnapshot::Entry>& old, const QSet<const QList<IndexedEvent>*>& kept,
       std::vector<CalendarSnapshot::Entry> fresh,
       bool (*less)(const CalendarSnapshot::Entry&, const CalendarSnapshot::Entry&))
{
    std::vector<CalendarSnapshot::Entry> still;
    still.reserve(old.size());
    for (const CalendarSnapshot::Entry& e : old)
        if (kept.contains(e.file))
            still.push_back(e);
    std::sort(fresh.begin(), fresh.end(), less);
    std::vector<CalendarSnapshot::Entry> all;
    all.reserve(still.size() + fresh.size());
    std::merge(still.begin(), still.end(), fresh.begin(), fresh.end(), std::back_inserter(all), less);
    return all;
}

} // namespace

void CalendarSnapshot::finish(const CalendarSnapshot* previous)
{
    QSet<const QList<IndexedEvent>*> before;
    if (previous)
        for (const auto& file : previous->files)
            before.insert(file.get());
    QSet<const QList<IndexedEvent>*> kept;
    std::vector<Entry> fresh;
    for (const auto& file : std::as_const(files)) {
        if (before.contains(file.get())) {
            kept.insert(file.get());
            continue;
        }
        for (const IndexedEvent& e : *file)
            fresh.push_back({e.startMs, e.order, &e, file.get()});
    }
    const std::vector<Entry> none;
    events = merged(previous ? previous->events : none, kept, fresh, byStart);
    byOrder = merged(previous ? previous->byOrder : none, kept, std::move(fresh), byIdentifier);
    longestEventMs = 0;
    for (const Entry& e : events)
        longestEventMs = std::max(longestEventMs, e.event->endMs - e.startMs);
}

void CalendarSnapshot::finishChange(const CalendarSnapshot& previous, const QList<IndexedEvent>* gone,
                                    const QList<IndexedEvent>* added)
{
    std::vector<Entry> fresh;
    qint64 longest = previous.longestEventMs; // an upper bound is all queries need
    if (added) {
        fresh.reserve(size_t(added->size()));
        for (const IndexedEvent& e : *added) {
            fresh.push_back({e.startMs, e.order, &e, added});
            longest = std::max(longest, e.endMs - e.startMs);
        }
    }
    const auto replaced = [gone, &fresh](const std::vector<Entry>& old, auto less) {
        std::vector<Entry> sorted = fresh;
        std::sort(sorted.begin(), sorted.end(), less);
        std::vector<Entry> all;
        all.reserve(old.size() + sorted.size());
        auto next = sorted.begin();
        for (const Entry& e : old) {
            if (e.file == gone)
                continue;
            while (next != sorted.end() && less(*next, e))
                all.push_back(*next++);
            all.push_back(e);
        }
        all.insert(all.end(), next, sorted.end());
        return all;
    };
    events = replaced(previous.events, byStart);
    byOrder = replaced(previous.byOrder, byIdentifier);
    longestEventMs = longest;
}

const IndexedEvent* CalendarSnapshot::find(const QString& eventIdentifier) const
{
    bool ok = false;
    const quint64 order = QStringView(eventIdentifier).left(16).toULongLong(&ok, 16);
    if (!ok)
        return nullptr;
    auto it = std::lower_bound(byOrder.begin(), byOrder.end(), order,
                               [](const Entry& e, quint64 o) { return e.order < o; });
    for (; it != byOrder.end() && it->order == order; ++it)
        if (it->event->event.eventIdentifier == eventIdentifier)
            return it->event;
    return nullptr;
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
                               [](const Entry& e, qint64 ms) { return e.startMs < ms; });
    for (; it != events.end() && it->startMs < end; ++it) {
        const IndexedEvent& e = *it->event;
        const bool overlaps = e.endMs > start || (e.startMs == e.endMs && e.startMs >= start);
        if (!overlaps)
            continue;
        if (!predicate.calendarIdentifiers.isEmpty() &&
            !predicate.calendarIdentifiers.contains(e.event.calendarIdentifier))
            continue;
        found.append(e.event);
    }
    return found;
}

} // namespace kairu
