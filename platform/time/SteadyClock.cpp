/*
 * Supplies elapsed milliseconds from the system's monotonic clock, or from the forward steps of a
 * wall clock.
 */
#include "platform/time/SteadyClock.h"

#include "platform/time/Clock.h"

#include <algorithm>

#include <chrono>

namespace kairu {

qint64 SystemSteadyClock::steadyMSecs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 ForwardSteadyClock::steadyMSecs() const
{
    const qint64 now = m_clock.nowMSecsSinceEpoch();
    // Readings of 1000, 1500, 1200 and 1300 return 0, 500, 500 and 600.
    if (m_read)
        m_steady += std::max<qint64>(0, now - m_last);
    m_last = now;
    m_read = true;
    return m_steady;
}

} // namespace kairu
