#pragma once

#include "platform/time/Scheduler.h"

#include <functional>
#include <optional>

namespace kairu {

// Hands on the last value of a burst: each value restarts the quiet period, and only when `delay` passes
// without a new one is the latest delivered, on the scheduler's thread. Dropping the debouncer drops a
// pending value.
template <typename T> class Debouncer
{
public:
    Debouncer(Scheduler& scheduler, Scheduler::Duration delay, std::function<void(const T&)> deliver)
        : m_scheduler(scheduler), m_delay(delay), m_deliver(std::move(deliver))
    {
    }

    void send(T value)
    {
        m_latest = std::move(value);
        m_pending = m_scheduler.after(m_delay, [this] {
            if (auto value = std::exchange(m_latest, std::nullopt))
                m_deliver(*value);
        });
    }

    bool isPending() const { return m_latest.has_value(); }

    // Delivers a waiting value now instead of at the end of its quiet period.
    void flush()
    {
        m_pending.cancel();
        if (auto value = std::exchange(m_latest, std::nullopt))
            m_deliver(*value);
    }

    // Drops a waiting value: it is never delivered.
    void cancel()
    {
        m_pending.cancel();
        m_latest.reset();
    }

private:
    Scheduler& m_scheduler;
    Scheduler::Duration m_delay;
    std::function<void(const T&)> m_deliver;
    std::optional<T> m_latest;
    Cancellable m_pending;
};

} // namespace kairu
