#pragma once

#include "platform/calendarstore/CalendarSnapshot.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace kairu {

// The files this process changed whose writes no snapshot has read yet, each with the events it holds now
// (none once removed). Queries lay them over the worker's snapshot, so a change is seen at once without the
// GUI thread rebuilding the snapshot's index; a snapshot read after a write replaces its entry.
class LocalChanges
{
    struct File
    {
        quint64 write = 0;
        std::shared_ptr<const QList<IndexedEvent>> events;
    };

public:
    // What a drop let go of. After a re-sync's burst that is thousands of events: the store frees them on
    // its worker rather than on the GUI thread.
    struct Released
    {
        QHash<QString, File> files;
        QHash<QString, const IndexedEvent*> events;
        std::vector<std::shared_ptr<const QList<IndexedEvent>>> lists;
    };

    // `file` now holds `events`, as the write numbered `write` makes it.
    void set(const QString& file, quint64 write, std::shared_ptr<const QList<IndexedEvent>> events);
    // After the write numbered `write` failed: the file shows what the snapshot read again, unless a later
    // write changed it since.
    void dropFailed(const QString& file, quint64 write);
    // A snapshot read after every write up to `writesSeen` came in; gives what it let go of.
    Released dropSeen(quint64 writesSeen);
    // The files of a calendar that goes.
    void dropCalendar(const QString& calendarIdentifier);
    void clear();

    bool isEmpty() const { return m_files.isEmpty(); }
    bool contains(const QString& file) const { return m_files.contains(file); }
    // The events `file` holds now; null when it is not changed here.
    const QList<IndexedEvent>* events(const QString& file) const;
    const IndexedEvent* find(const QString& eventIdentifier) const;
    // The changed files' events overlapping the predicate, in the snapshot's order.
    std::vector<const IndexedEvent*> matching(const EventPredicate& predicate) const;

private:
    // `released`, when given, keeps the file's events.
    QHash<QString, File>::iterator erase(QHash<QString, File>::iterator it, Released* released = nullptr);

    QHash<QString, File> m_files;
    QHash<QString, const IndexedEvent*> m_events; // by identifier, into m_files' lists
};

} // namespace kairu
