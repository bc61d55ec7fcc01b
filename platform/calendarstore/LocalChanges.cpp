/*
 * Keeps the newest event list of each changed file under its write number, and answers queries
 * from those whose number is above the highest write a snapshot has seen. Marking writes as seen
 * only raises that number; the memory goes later, in slices or in one move, through a released
 * bundle the caller frees. The identifier table points into the lists the file table shares
 * ownership of, so a list may go only after its pointers do. The queue of writes stays sorted and
 * may name entries already replaced, which are skipped when their turn comes.
 */
#include "platform/calendarstore/LocalChanges.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace kairu {

void LocalChanges::set(const QString& file, quint64 write, std::shared_ptr<const QList<IndexedEvent>> events)
{
    // The old list's pointers leave the identifier table before the new ones enter, and the list
    // they point into is freed here unless someone else shares it.
    if (auto it = m_files.find(file); it != m_files.end())
        erase(it);
    for (const IndexedEvent& e : *events)
        m_events.insert(e.event.eventIdentifier, &e);
    m_files.insert(file, File{write, std::move(events)});
    // The queue stays sorted even if numbers arrive out of turn: 6 set after 5 and 7 lands between
    // them.
    const auto at = std::upper_bound(m_byWrite.cbegin(), m_byWrite.cend(), write,
                                     [](quint64 w, const Written& written) { return w < written.write; });
    m_byWrite.insert(at, Written{write, file});
}

QHash<QString, LocalChanges::File>::iterator LocalChanges::erase(QHash<QString, File>::iterator it,
                                                                 Released* released)
{
    // An identifier that another file's list has since taken over points elsewhere, so it is left
    // alone.
    for (const IndexedEvent& e : *it->events)
        if (auto known = m_events.find(e.event.eventIdentifier); known != m_events.end() && *known == &e)
            m_events.erase(known);
    if (released)
        released->lists.push_back(std::move(it->events));
    return m_files.erase(it);
}

void LocalChanges::dropFailed(const QString& file, quint64 write)
{
    if (auto it = m_files.find(file); it != m_files.end() && it->write == write)
        erase(it);
}

void LocalChanges::markSeen(quint64 writesSeen)
{
    // A snapshot that reports late cannot bring changes back: after 9, a 7 leaves the mark at 9.
    m_seen = std::max(m_seen, writesSeen);
}

bool LocalChanges::holdsSeen() const
{
    return !m_byWrite.empty() && m_byWrite.front().write <= m_seen;
}

LocalChanges::Released LocalChanges::releaseSeen(qint64 budgetNs)
{
    Released released;
    if (!holdsSeen())
        return released;
    // Every change seen (a burst the worker has caught up with): the whole lot goes in one move. The room
    // made for the burst stays.
    if (m_byWrite.back().write <= m_seen) {
        // The exchange leaves tables with no capacity, so it is read first and reserved again.
        const qsizetype files = m_files.capacity();
        const qsizetype events = m_events.capacity();
        released.files = std::exchange(m_files, {});
        released.events = std::exchange(m_events, {});
        m_files.reserve(files);
        m_events.reserve(events);
        released.written = std::exchange(m_byWrite, {});
        return released;
    }
    QElapsedTimer spent;
    spent.start();
    do {
        // A file written as 3 and again as 8, with writes seen up to 5, loses only its queue entry
        // for 3; its newer list stays.
        const Written& written = m_byWrite.front();
        if (auto it = m_files.find(written.file); it != m_files.end() && it->write == written.write)
            erase(it, &released);
        m_byWrite.pop_front();
    } while (holdsSeen() && spent.nsecsElapsed() < budgetNs);
    return released;
}

bool LocalChanges::Released::isEmpty() const
{
    return files.isEmpty() && events.isEmpty() && lists.empty() && written.empty();
}

bool LocalChanges::Released::letGo(qint64 budgetNs)
{
    if (!files.isEmpty() || !events.isEmpty()) {
        // The tables go first and whole: their events only move to the lists, which go a few at a time.
        for (File& file : files)
            lists.push_back(std::move(file.events));
        files = {};
        events = {};
    }
    QElapsedTimer spent;
    spent.start();
    do {
        if (!written.empty())
            written.pop_front();
        else if (!lists.empty())
            lists.pop_front();
        else
            return true;
    } while (spent.nsecsElapsed() < budgetNs);
    // True at once when the last item went just as the budget ran out, sparing the caller an empty
    // turn.
    return isEmpty();
}

LocalChanges::Released LocalChanges::dropSeen(quint64 writesSeen)
{
    markSeen(writesSeen);
    Released released;
    while (holdsSeen()) {
        Released more = releaseSeen(std::numeric_limits<qint64>::max());
        if (released.files.isEmpty())
            released.files = std::move(more.files);
        if (released.events.isEmpty())
            released.events = std::move(more.events);
        std::move(more.lists.begin(), more.lists.end(), std::back_inserter(released.lists));
    }
    return released;
}

void LocalChanges::dropCalendar(const QString& calendarIdentifier)
{
    // The slash keeps calendar "work" from matching files of "work2".
    const QString folder = calendarIdentifier + u'/';
    for (auto it = m_files.begin(); it != m_files.end();)
        it = it.key().startsWith(folder) ? erase(it) : std::next(it);
}

void LocalChanges::reserve(qsizetype files)
{
    // QHash takes a total, not an addition: 200 files held and 3000 expected ask for 3200.
    m_files.reserve(m_files.size() + files);
    m_events.reserve(m_events.size() + files);
}

void LocalChanges::clear()
{
    m_files.clear();
    m_events.clear();
    m_byWrite.clear();
}

bool LocalChanges::isEmpty() const
{
    // Written in order: when the last write is seen, so is every other.
    return m_files.isEmpty() || m_byWrite.empty() || m_byWrite.back().write <= m_seen;
}

QHash<QString, LocalChanges::File>::const_iterator LocalChanges::counted(const QString& file) const
{
    const auto it = m_files.constFind(file);
    return it != m_files.cend() && it->write > m_seen ? it : m_files.cend();
}

const QList<IndexedEvent>* LocalChanges::events(const QString& file) const
{
    const auto it = counted(file);
    // A removed file gives an empty list, not null, so callers can tell it from an unchanged one.
    return it == m_files.cend() ? nullptr : it->events.get();
}

const IndexedEvent* LocalChanges::find(const QString& eventIdentifier) const
{
    const IndexedEvent* found = m_events.value(eventIdentifier, nullptr);
    // The identifier table still holds seen events until they are released, so the file's write
    // number decides.
    return found && contains(found->file) ? found : nullptr;
}

std::vector<const IndexedEvent*> LocalChanges::matching(const EventPredicate& predicate) const
{
    std::vector<const IndexedEvent*> found;
    if (!predicate.start.isValid() || !predicate.end.isValid())
        return found;
    const qint64 start = predicate.start.toMSecsSinceEpoch();
    const qint64 end = predicate.end.toMSecsSinceEpoch();
    for (const File& file : m_files) {
        if (file.write <= m_seen)
            continue;
        for (const IndexedEvent& e : *file.events)
            if (CalendarSnapshot::matches(e, start, end, predicate.calendarIdentifiers))
                found.push_back(&e);
    }
    // The hash yields files in no fixed order.
    std::sort(found.begin(), found.end(),
              [](const IndexedEvent* a, const IndexedEvent* b) { return CalendarSnapshot::earlier(*a, *b); });
    return found;
}

} // namespace kairu
