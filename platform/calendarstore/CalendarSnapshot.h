#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kairu {

// An event of a snapshot with where it was read from, for the store's own use.
struct IndexedEvent
{
    StoreEvent event;
    QString file; // path of its .ics file under the calendar folder
    qint64 startMs = 0;
    qint64 endMs = 0;
    // The identifier's first 16 hex digits: identifiers are digests of one length, so this orders them as
    // their text does, and ties (practically never) fall back to the text.
    quint64 order = 0;
};

// Everything the store answers from, made whole on the worker and swapped in on the GUI thread.
struct CalendarSnapshot
{
    QList<StoreSource> sources;
    QList<StoreCalendar> calendars;
    struct Entry
    {
        qint64 startMs;
        quint64 order;
        const IndexedEvent* event;
        const QList<IndexedEvent>* file;
    };

    // The events of each file, shared with the worker's cache so a rescan copies none of them.
    QList<std::shared_ptr<const QList<IndexedEvent>>> files;
    std::vector<Entry> events;  // by start, then identifier
    std::vector<Entry> byOrder; // by identifier: the index behind event()
    qint64 longestEventMs = 0;
    QList<StoreProblem> problems;
    QStringList folders; // the root, the sources and the calendars: what is watched
    QDateTime windowStart;
    QDateTime windowEnd;

    // Every write handed to the worker before this snapshot was read: their files are in it as written.
    quint64 writesSeen = 0;

    // Orders the files' events and builds the index, reusing the order of `previous` for the files both share
    // so that a rescan after one changed file sorts only that file's events.
    void finish(const CalendarSnapshot* previous);
    const Entry* findEntry(const QString& eventIdentifier) const;
    const IndexedEvent* find(const QString& eventIdentifier) const;
    // Occurrences overlapping the range, by start then identifier, leaving out the files `skip` names.
    std::vector<const IndexedEvent*>
    matching(const EventPredicate& predicate,
             const std::function<bool(const QList<IndexedEvent>& file)>& skip = {}) const;

    // Whether `event` overlaps [start, end) (an instant at the start counts) in one of `calendars` (any, when
    // empty).
    static bool matches(const IndexedEvent& event, qint64 start, qint64 end, const QStringList& calendars);
    // The order of `events` and of every query: by start, then identifier.
    static bool earlier(const IndexedEvent& a, const IndexedEvent& b);
};

} // namespace kairu
