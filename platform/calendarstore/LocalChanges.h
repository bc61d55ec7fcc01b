#pragma once

#include "platform/calendarstore/CalendarSnapshot.h"

#include <QHash>
#include <QList>
#include <QString>
#include <deque>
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
    struct Written
    {
        quint64 write = 0;
        QString file;
    };

public:
    // What a drop let go of. After a re-sync's burst that is thousands of events, made on the GUI thread: the
    // store frees them there, a slice per turn. Freed on the worker, their small blocks went back to the GUI
    // thread's heap all at once, and its next large allocation sorted out every one of them, 10-20 ms in one go.
    struct Released
    {
        // Frees for about `budgetNs` (at least one item); true once nothing is left.
        bool letGo(qint64 budgetNs);
        bool isEmpty() const;

        QHash<QString, File> files;
        QHash<QString, const IndexedEvent*> events;
        // In blocks, never one large buffer: an allocation that large makes the allocator first sort out
        // every small block freed since the last one, thousands after a burst's answers, 10-20 ms in one go.
        std::deque<std::shared_ptr<const QList<IndexedEvent>>> lists;
        std::deque<Written> written;
    };

    // `file` now holds `events`, as the write numbered `write` makes it. Writes are numbered in the order
    // they are handed over.
    void set(const QString& file, quint64 write, std::shared_ptr<const QList<IndexedEvent>> events);
    // After the write numbered `write` failed: the file shows what the snapshot read again, unless a later
    // write changed it since.
    void dropFailed(const QString& file, quint64 write);
    // A snapshot read after every write up to `writesSeen` came in: their changes no longer count, whether or
    // not they have been let go of yet.
    void markSeen(quint64 writesSeen);
    // Lets go of changes that no longer count for about `budgetNs` (at least one), or all of them when every
    // change is seen; gives what it let go of. A snapshot read in the middle of a re-sync leaves thousands
    // seen beside thousands not: taking them out one by one held the GUI thread for 5-20 ms at once.
    Released releaseSeen(qint64 budgetNs);
    // Whether changes that no longer count are still held.
    bool holdsSeen() const;
    // Both at once, all of it.
    Released dropSeen(quint64 writesSeen);
    // The files of a calendar that goes.
    void dropCalendar(const QString& calendarIdentifier);
    void clear();
    // Room for `files` more changed files, each with one event. A table grows by rebuilding itself whole: a
    // re-sync's thousands of writes, each adding a file, held the GUI thread for 10 ms in the write that
    // passed 8,192. Made once before the burst, while the tables are small, the room is kept until clear().
    void reserve(qsizetype files);

    bool isEmpty() const;
    bool contains(const QString& file) const { return counted(file) != m_files.cend(); }
    // The events `file` holds now; null when it is not changed here.
    const QList<IndexedEvent>* events(const QString& file) const;
    const IndexedEvent* find(const QString& eventIdentifier) const;
    // The changed files' events overlapping the predicate, in the snapshot's order.
    std::vector<const IndexedEvent*> matching(const EventPredicate& predicate) const;

private:
    // The file's entry when its change still counts, else the end.
    QHash<QString, File>::const_iterator counted(const QString& file) const;
    // `released`, when given, keeps the file's events.
    QHash<QString, File>::iterator erase(QHash<QString, File>::iterator it, Released* released = nullptr);

    QHash<QString, File> m_files;
    QHash<QString, const IndexedEvent*> m_events; // by identifier, into m_files' lists
    quint64 m_seen = 0;                           // writes up to this one no longer count
    // Each set() by write number, so the seen are found without walking every file; an entry whose file has
    // since been written again or dropped stands for nothing.
    std::deque<Written> m_byWrite;
};

} // namespace kairu
