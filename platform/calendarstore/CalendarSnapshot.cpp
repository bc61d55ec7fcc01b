/*
 * Builds the sorted indexes of a snapshot and answers lookups and range queries from them.
 * finish() has to run once `files` is filled: it fills `events` for matching() and `byOrder` for
 * findEntry(), and measures the longest event, which bounds how far back a range query looks. The
 * entries point into the lists that `files` shares, so they and the pointers handed out hold as
 * long as those lists are kept.
 */
#include "platform/calendarstore/CalendarSnapshot.h"

#include <QSet>
#include <algorithm>
#include <iterator>
#include <vector>

namespace kairu {

namespace {

// The same order as earlier(), which is used to merge query results with other events; the two
// have to change together.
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
    // What is left of a sorted list is still sorted, so the fresh entries alone need sorting
    // before the merge. This holds only if `old` was ordered by the same `less`.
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
    // Files are compared by the address of their list: the same list in both snapshots means an
    // unchanged file. A file read anew has a new list and is sorted in.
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
    // Measured from nothing each time, so it shrinks again when the longest event is gone.
    longestEventMs = 0;
    for (const Entry& e : events)
        longestEventMs = std::max(longestEventMs, e.event->endMs - e.startMs);
}

const CalendarSnapshot::Entry* CalendarSnapshot::findEntry(const QString& eventIdentifier) const
{
    bool ok = false;
    // Has to give the same number as IndexedEvent::order. Text that does not begin as a
    // hexadecimal number, the empty one included, finds nothing.
    const quint64 order = QStringView(eventIdentifier).left(16).toULongLong(&ok, 16);
    if (!ok)
        return nullptr;
    auto it = std::lower_bound(byOrder.begin(), byOrder.end(), order,
                               [](const Entry& e, quint64 o) { return e.order < o; });
    // Several identifiers can share their first 16 digits, so the full text decides among them.
    for (; it != byOrder.end() && it->order == order; ++it)
        if (it->event->event.eventIdentifier == eventIdentifier)
            return &*it;
    return nullptr;
}

const IndexedEvent* CalendarSnapshot::find(const QString& eventIdentifier) const
{
    const Entry* entry = findEntry(eventIdentifier);
    return entry ? entry->event : nullptr;
}

bool CalendarSnapshot::matches(const IndexedEvent& e, qint64 start, qint64 end, const QStringList& calendars)
{
    // For the range 100 to 200, an event from 50 to 100 is out, an instant at 100 is in, and an
    // event starting at 200 is out.
    const bool overlaps =
        e.startMs < end && (e.endMs > start || (e.startMs == e.endMs && e.startMs >= start));
    return overlaps && (calendars.isEmpty() || calendars.contains(e.event.calendarIdentifier));
}

bool CalendarSnapshot::earlier(const IndexedEvent& a, const IndexedEvent& b)
{
    if (a.startMs != b.startMs)
        return a.startMs < b.startMs;
    if (a.order != b.order)
        return a.order < b.order;
    return a.event.eventIdentifier < b.event.eventIdentifier;
}

std::vector<const IndexedEvent*>
CalendarSnapshot::matching(const EventPredicate& predicate,
                           const std::function<bool(const QList<IndexedEvent>& file)>& skip) const
{
    std::vector<const IndexedEvent*> found;
    // A range with an invalid end matches nothing rather than being read as open.
    if (!predicate.start.isValid() || !predicate.end.isValid())
        return found;
    const qint64 start = predicate.start.toMSecsSinceEpoch();
    const qint64 end = predicate.end.toMSecsSinceEpoch();
    // Nothing that starts earlier than the longest event before the range can reach into it.
    const qint64 earliest = start - longestEventMs;
    // With a range from 1000 and a longest event of 300 the search begins at 700: an event
    // starting at 650 ends by 950 at the latest. The loop stops at the first start at or past the
    // range's end, so the result keeps the order of `events`.
    auto it = std::lower_bound(events.begin(), events.end(), earliest,
                               [](const Entry& e, qint64 ms) { return e.startMs < ms; });
    for (; it != events.end() && it->startMs < end; ++it)
        if (matches(*it->event, start, end, predicate.calendarIdentifiers) && !(skip && skip(*it->file)))
            found.push_back(it->event);
    return found;
}

} // namespace kairu
