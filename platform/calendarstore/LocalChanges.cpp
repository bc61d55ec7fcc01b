#include "platform/calendarstore/LocalChanges.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kairu {

void LocalChanges::set(const QString& file, quint64 write, std::shared_ptr<const QList<IndexedEvent>> events)
{
    if (auto it = m_files.find(file); it != m_files.end())
        erase(it);
    for (const IndexedEvent& e : *events)
        m_events.insert(e.event.eventIdentifier, &e);
    m_files.insert(file, File{write, std::move(events)});
}

QHash<QString, LocalChanges::File>::iterator LocalChanges::erase(QHash<QString, File>::iterator it,
                                                                 Released* released)
{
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

LocalChanges::Released LocalChanges::dropSeen(quint64 writesSeen)
{
    Released released;
    const auto seen = [writesSeen](const File& f) { return f.write <= writesSeen; };
    const qsizetype seenCount = std::count_if(m_files.cbegin(), m_files.cend(), seen);
    if (seenCount == 0)
        return released;
    // The GUI thread does as little as the smaller part asks: when most changes are seen (a burst of
    // thousands the worker is catching up on), the whole lot goes in one move and the few unseen come
    // back, rather than thousands taken out one by one.
    if (seenCount * 2 >= m_files.size()) {
        released.files = std::exchange(m_files, {});
        released.events = std::exchange(m_events, {});
        for (auto it = released.files.cbegin(); it != released.files.cend(); ++it) {
            if (seen(*it))
                continue;
            for (const IndexedEvent& e : *it->events)
                m_events.insert(e.event.eventIdentifier, &e);
            m_files.insert(it.key(), *it);
        }
        return released;
    }
    released.lists.reserve(size_t(seenCount));
    for (auto it = m_files.begin(); it != m_files.end();)
        it = seen(*it) ? erase(it, &released) : std::next(it);
    return released;
}

void LocalChanges::dropCalendar(const QString& calendarIdentifier)
{
    const QString folder = calendarIdentifier + u'/';
    for (auto it = m_files.begin(); it != m_files.end();)
        it = it.key().startsWith(folder) ? erase(it) : std::next(it);
}

void LocalChanges::clear()
{
    m_files.clear();
    m_events.clear();
}

const QList<IndexedEvent>* LocalChanges::events(const QString& file) const
{
    const auto it = m_files.constFind(file);
    return it == m_files.constEnd() ? nullptr : it->events.get();
}

const IndexedEvent* LocalChanges::find(const QString& eventIdentifier) const
{
    return m_events.value(eventIdentifier, nullptr);
}

std::vector<const IndexedEvent*> LocalChanges::matching(const EventPredicate& predicate) const
{
    std::vector<const IndexedEvent*> found;
    if (!predicate.start.isValid() || !predicate.end.isValid())
        return found;
    const qint64 start = predicate.start.toMSecsSinceEpoch();
    const qint64 end = predicate.end.toMSecsSinceEpoch();
    for (const File& file : m_files)
        for (const IndexedEvent& e : *file.events)
            if (CalendarSnapshot::matches(e, start, end, predicate.calendarIdentifiers))
                found.push_back(&e);
    std::sort(found.begin(), found.end(),
              [](const IndexedEvent* a, const IndexedEvent* b) { return CalendarSnapshot::earlier(*a, *b); });
    return found;
}

} // namespace kairu
