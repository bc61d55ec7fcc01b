/*
 * Builds, walks and compares selections over a shared session list. A selection is either the
 * whole list, with no picks stored, or a list of indices, and each operation branches on that.
 */
#include "app/model/session/SessionTaskSelection.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace kairu {

SessionTaskSelection::SessionTaskSelection(QList<SessionTaskStruct> sessions)
    : m_sessions(std::move(sessions))
{
}

SessionTaskSelection::SessionTaskSelection(std::initializer_list<SessionTaskStruct> sessions)
    : m_sessions(sessions)
{
}

SessionTaskSelection::SessionTaskSelection(QList<SessionTaskStruct> sessions, QList<qint32> picks)
    : m_sessions(std::move(sessions))
{
    // The search finds a neighbour that is not larger than the one before, so {3, 1} and the
    // duplicate {2, 2} both trip the assertion in debug builds.
    Q_ASSERT(std::adjacent_find(picks.cbegin(), picks.cend(), std::greater_equal<>()) == picks.cend());
    Q_ASSERT(picks.isEmpty() || (picks.first() >= 0 && picks.last() < m_sessions.size()));
    // Rising picks as many as the sessions are all of them.
    if (picks.size() != m_sessions.size()) {
        // With three sessions, {0, 1, 2} is dropped and the whole-list form kept.
        m_picks = std::move(picks);
        m_every = false;
    }
}

SessionTaskSelection::const_iterator SessionTaskSelection::begin() const
{
    // Null picks make the iterator use its position as the index. It holds raw pointers, so the
    // selection must outlive it unchanged.
    return {m_sessions.constData(), m_every ? nullptr : m_picks.constData(), 0};
}

SessionTaskSelection::const_iterator SessionTaskSelection::end() const
{
    return {m_sessions.constData(), m_every ? nullptr : m_picks.constData(), size()};
}

QList<SessionTaskStruct> SessionTaskSelection::toList() const
{
    if (m_every)
        return m_sessions;
    QList<SessionTaskStruct> out;
    out.reserve(m_picks.size());
    for (const qint32 pick : m_picks)
        out.append(m_sessions.at(pick));
    return out;
}

bool SessionTaskSelection::sharesSelection(const SessionTaskSelection& other) const
{
    // Equal data pointers mean one shared buffer; false does not prove the contents differ.
    return m_sessions.constData() == other.m_sessions.constData() &&
           m_sessions.size() == other.m_sessions.size() && m_every == other.m_every &&
           (m_every || m_picks == other.m_picks);
}

bool operator==(const SessionTaskSelection& a, const SessionTaskSelection& b)
{
    return a.sharesSelection(b) || std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace kairu
