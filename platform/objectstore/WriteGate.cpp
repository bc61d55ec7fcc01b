/*
 * A queue of numbered tickets: the caller whose ticket is at the front holds the gate until
 * release() removes it and wakes the waiters, which each look at the front again.
 */
#include "platform/objectstore/WriteGate.h"

#include <algorithm>

namespace kairu {

std::optional<WriteGate::Ticket> WriteGate::acquire(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    const Ticket ticket = m_next++;
    m_queue.push_back(ticket);
    if (m_changed.wait_for(lock, timeout, [&] { return m_queue.front() == ticket; }))
        return ticket;
    // A ticket left behind would reach the front with nobody to release it, and block everyone
    // after it.
    m_queue.erase(std::find(m_queue.begin(), m_queue.end(), ticket));
    m_changed.notify_all();
    return std::nullopt;
}

void WriteGate::release(Ticket ticket)
{
    {
        std::lock_guard lock(m_mutex);
        Q_ASSERT(!m_queue.empty() && m_queue.front() == ticket);
        m_queue.erase(std::find(m_queue.begin(), m_queue.end(), ticket));
    }
    m_changed.notify_all();
}

int WriteGate::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.empty() ? 0 : static_cast<int>(m_queue.size()) - 1;
}

} // namespace kairu
