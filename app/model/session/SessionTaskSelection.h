#pragma once

#include "app/model/session/SessionTaskStruct.h"

#include <QList>
#include <cstddef>
#include <initializer_list>
#include <iterator>

namespace kairu {

// Sessions picked out of a shared list, in the list's order. A copy shares the list and the picks, so
// handing a year's sessions on, narrowing them or letting them go copies and frees no session.
class SessionTaskSelection
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SessionTaskStruct;
        using difference_type = std::ptrdiff_t;
        using pointer = const SessionTaskStruct*;
        using reference = const SessionTaskStruct&;

        const_iterator() = default;
        const_iterator(const SessionTaskStruct* sessions, const qint32* picks, qsizetype position)
            : m_sessions(sessions), m_picks(picks), m_position(position)
        {
        }

        reference operator*() const { return m_sessions[m_picks ? m_picks[m_position] : m_position]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            ++m_position;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_position;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_position == b.m_position;
        }

    private:
        const SessionTaskStruct* m_sessions = nullptr;
        const qint32* m_picks = nullptr; // none when every session is picked
        qsizetype m_position = 0;
    };

    SessionTaskSelection() = default;
    // Every session of the list, sharing it.
    SessionTaskSelection(QList<SessionTaskStruct> sessions); // NOLINT(google-explicit-constructor)
    SessionTaskSelection(std::initializer_list<SessionTaskStruct> sessions);
    // The sessions at `picks`, rising indices into `sessions`; every session when they are all picked.
    SessionTaskSelection(QList<SessionTaskStruct> sessions, QList<qint32> picks);

    qsizetype size() const { return m_every ? m_sessions.size() : m_picks.size(); }
    bool isEmpty() const { return size() == 0; }
    const SessionTaskStruct& at(qsizetype i) const { return m_sessions.at(indexInList(i)); }
    const SessionTaskStruct& operator[](qsizetype i) const { return at(i); }
    const_iterator begin() const;
    const_iterator end() const;

    // The shared list the sessions are picked from, and where the i-th picked one lies in it.
    const QList<SessionTaskStruct>& list() const { return m_sessions; }
    qsizetype indexInList(qsizetype i) const { return m_every ? i : qsizetype(m_picks.at(i)); }

    // The picked sessions as a list of their own: shared, not copied, when every session is picked.
    QList<SessionTaskStruct> toList() const;
    // Whether both pick the same places of one shared list: then they are equal without a walk.
    bool sharesSelection(const SessionTaskSelection& other) const;

    // Session by session, in order.
    friend bool operator==(const SessionTaskSelection& a, const SessionTaskSelection& b);

private:
    QList<SessionTaskStruct> m_sessions;
    QList<qint32> m_picks; // rising; unused when every session is picked. No list reaches two billion.
    bool m_every = true;
};

} // namespace kairu
