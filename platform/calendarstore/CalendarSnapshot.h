#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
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
    // The events of each file, shared with the worker's cache so a rescan copies none of them.
    QList<std::shared_ptr<const QList<IndexedEvent>>> files;
    std::vector<const IndexedEvent*> events; // by start, then identifier
    QHash<QString, const IndexedEvent*> eventIndex;
    qint64 longestEventMs = 0;
    QList<StoreProblem> problems;
    QStringList folders; // the root, the sources and the calendars: what is watched
    QDateTime windowStart;
    QDateTime windowEnd;

    // Orders the files' events and builds the index.
    void finish();
    QList<StoreEvent> matching(const EventPredicate& predicate) const;
};

} // namespace kairu
