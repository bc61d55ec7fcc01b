#pragma once

#include "platform/time/Scheduler.h"

#include <functional>
#include <optional>

namespace kairu {

// Hands on at most one value per interval, the latest of it: the first value after a quiet spell opens an
// interval, and when it closes the newest value sent in it is delivered on the scheduler's thread. Dropping
// the throttler drops a value still held.
template <typename T> class Throttler
{
public:
    Throttler(Scheduler& scheduler, Scheduler::Duration interval, std::function<void(const T&)> deliver)
        : m_scheduler(scheduler), m_interval(interval), m_deliver(std::move(deliver))
    {
    }

    void send(T value)
    {
        m_latest = std::move(value);
        if (m_pending.isActive())
            return;
        m_pending = m_scheduler.after(m_interval, [this] {
            // The handle is spent once this runs; the next value opens a new interval.
            m_pending.cancel();
            if (auto value = std::exchange(m_latest, std::nullopt))
                m_deliver(*value);
        });
    }

    bool isPending() const { return m_latest.has_value(); }

private:
    Scheduler& m_scheduler;
    Scheduler::Duration m_interval;
    std::function<void(const T&)> m_deliver;
    std::optional<T> m_latest;
    Cancellable m_pending;
};

} // namespace kairu
