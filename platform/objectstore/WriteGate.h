#pragma once

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace kairu {

// Hands the store's one write transaction to the contexts of this process in the order they asked.
// SQLite's busy handler polls with growing sleeps, so a writer that commits in chunks would win the
// lock again and again while the other thread sleeps; with this queue a writer waits for at most the
// transaction in progress. Other processes are still held off by SQLite's busy timeout.
class WriteGate
{
public:
    using Ticket = quint64;

    // Waits up to `timeout` for the gate; gives no ticket when the time ran out.
    std::optional<Ticket> acquire(std::chrono::milliseconds timeout);
    void release(Ticket ticket);
    // How many contexts are waiting (tests look at it).
    int waiting() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Ticket> m_queue; // front holds the gate
    Ticket m_next = 1;
};

} // namespace kairu
